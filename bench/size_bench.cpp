// brevanto-size over a generated batch of 1,000,000 cases: rows per second file to file (the
// program itself, --csv FILE > FILE, its CPU time) for cases in the window's units and for
// varied cases (units, gases, Peng-Robinson), with each method; then in process (CSV in, CSV
// out, the window's exact texts); then the equations alone, numbers in and number out, per call.
// Times are the thread's CPU time. A timing program, run by `make bench`; never a test.
//
//   brevanto_size_bench [rows]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SizingMethod.h"
#include "engine/UnitMath.h"
#include "engine/commonUnit.h"
#include "sizecli/Cli.h"
#include "sizecli/Sizer.h"
#include "standards/Iec60534Gas.h"

namespace {

// CPU time of this thread: on a shared machine the time spent waiting for a core is left out.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec));
  }
};

// Counts what is written and keeps nothing: the output's cost without a disk.
class CountingBuf : public std::streambuf {
 public:
  size_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<size_t>(n);
    return n;
  }
  int overflow(int c) override {
    ++bytes;
    return c;
  }
};

// Cases in the window's units, the three modes mixed, a few choked and a few failing checks.
std::string Generate(size_t rows) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> flow(5, 5000), cv(0.2, 200), sg(0.1, 2.5), inlet(5, 1500),
      frac(0.01, 0.7), temp(-40, 600);
  std::string csv = "tag,mode,flow,cv,sg,inlet,drop,temp\n";
  csv.reserve(rows * 48);
  char line[160];
  for (size_t i = 0; i < rows; ++i) {
    const double p = inlet(rng), d = frac(rng) * (p + 14.696);
    const double q = flow(rng), c = cv(rng), g = sg(rng), t = temp(rng);
    switch (i % 3) {
      case 0:
        std::snprintf(line, sizeof line, "V%zu,cv,%.2f,,%.2f,%.2f,%.2f,%.2f\n", i, q, g, p,
                      d < p ? d : p / 2, t);
        break;
      case 1:
        std::snprintf(line, sizeof line, "V%zu,flow,,%.2f,%.2f,%.2f,%.2f,%.2f\n", i, c, g, p,
                      d < p ? d : p / 2, t);
        break;
      default:
        std::snprintf(line, sizeof line, "V%zu,drop,%.2f,%.2f,%.2f,%.2f,,%.2f\n", i, q, c, g, p, t);
        break;
    }
    csv += line;
  }
  return csv;
}

// Varied cases: every unit form, table gases (Peng-Robinson), sg, outlet pressures, styles and
// xT, the three modes.
std::string GenerateVaried(size_t rows) {
  std::mt19937_64 rng(12);
  std::uniform_real_distribution<double> u(0, 1);
  static const char* const kGases[] = {"air", "methane",  "nitrogen", "natural gas",
                                       "co2", "hydrogen", "ethane",   ""};
  static const char* const kFlowUnits[] = {"scfm", "Nm3/h", "lpm",    "Sm3/h",
                                           "kg/h", "Am3/h", "MMSCFD", "lb/h"};
  static const char* const kStyles[] = {"globe", "ball", "butterfly", ""};
  std::string csv = "tag,mode,flow,cv,gas,sg,inlet,drop,outlet,temp,xt,style\n";
  csv.reserve(rows * 90);
  char line[256];
  for (size_t i = 0; i < rows; ++i) {
    const char* gas = kGases[i % 8];
    const double bar = 2 + 60 * u(rng), frac = 0.02 + 0.6 * u(rng), kelvin = 280 + 150 * u(rng);
    char flow[48] = "", cv[24] = "", drop[32] = "", outlet[32] = "", temp[24], inlet[32];
    const int mode = static_cast<int>(i % 3);
    if (mode != 1)
      std::snprintf(flow, sizeof flow, "%.3f%s", 10 + 2000 * u(rng), kFlowUnits[(i / 3) % 8]);
    if (mode != 0) std::snprintf(cv, sizeof cv, "%.2f", 1 + 100 * u(rng));
    if (i % 4 == 0) {
      std::snprintf(inlet, sizeof inlet, "%.3fbarg", bar);
    } else {
      std::snprintf(inlet, sizeof inlet, "%.2fkPa", bar * 100);
    }
    if (mode != 2) {
      if (i % 5 == 0) {
        std::snprintf(outlet, sizeof outlet, "%.3fbara", bar * (1 - frac));
      } else if (i % 5 == 1) {
        std::snprintf(drop, sizeof drop, "%.2f%%", frac * 100);
      } else {
        std::snprintf(drop, sizeof drop, "%.3fkPa", bar * 100 * frac * 0.9);
      }
    }
    std::snprintf(temp, sizeof temp, i % 2 ? "%.2fC" : "%.2fK", i % 2 ? kelvin - 273.15 : kelvin);
    const char* style = kStyles[(i / 7) % 4];
    std::snprintf(line, sizeof line, "V%zu,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", i,
                  mode == 0   ? "cv"
                  : mode == 1 ? "flow"
                              : "drop",
                  flow, cv, gas, *gas ? "" : "0.75", inlet, drop, outlet, temp, *style ? "" : "0.6",
                  style);
    csv += line;
  }
  return csv;
}

// brevanto-size --csv FILE > FILE as its own process: rows per second of its CPU time (user
// and system, one core).
struct FileRun {
  double rowsPerSecond;
  double cpuSeconds;
  long maxRssKb;  // the child's peak resident memory
};

FileRun FileToFile(const std::string& input, size_t rows, const char* method,
                   double* share = nullptr) {
  const std::string out = input + ".out";
  pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
    execl(BREVANTO_SIZE_PATH, BREVANTO_SIZE_PATH, "--csv", input.c_str(), "--method", method,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) > 1) {
    std::fprintf(stderr, "brevanto-size failed on %s\n", input.c_str());
    std::exit(1);
  }
  if (share) {  // the share of rows with a result: a batch of refusals would be fast and useless
    std::ifstream written(out);
    size_t all = 0, sized = 0;
    for (std::string row; std::getline(written, row); ++all)
      sized += row.find(",ok,") != std::string::npos || row.find(",caution,") != std::string::npos;
    *share = all > 1 ? static_cast<double>(sized) / static_cast<double>(all - 1) : 0;
  }
  std::remove(out.c_str());
  const double seconds =
      static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return {static_cast<double>(rows) / seconds, seconds, usage.ru_maxrss};
}

// The batch is written to a file and dropped before the program runs: a child starts as a copy
// of this process, and its peak memory would count ours.
void FileToFileFigures(const std::string& name, std::string csv, size_t rows) {
  const std::string path = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           std::string("/brevanto-size-bench-") + name + ".csv";
  {
    std::ofstream file(path, std::ios::binary);
    file << csv;
  }
  std::string().swap(csv);
  for (const char* method : {"design", "iec", "both"}) {
    double share = 0;
    FileRun best = FileToFile(path, rows, method, &share);
    for (int run = 0; run < 2; ++run) {
      const FileRun r = FileToFile(path, rows, method);
      if (r.rowsPerSecond > best.rowsPerSecond) best = r;
    }
    std::printf(
        "file to file, %-14s --method %-6s %9.0f rows/s  (%.2f us/row, CPU %.2f s for %zu rows, "
        "peak %ld MB, %.0f %% sized)\n",
        name.c_str(), method, best.rowsPerSecond, 1e6 / best.rowsPerSecond, best.cpuSeconds, rows,
        best.maxRssKb / 1024, share * 100);
  }
  std::remove(path.c_str());
}

double EndToEnd(const std::string& csv, size_t rows, const char* method, size_t& bytesOut) {
  std::istringstream in(csv);
  CountingBuf buf;
  std::ostream out(&buf);
  std::ostringstream err;
  const std::vector<std::string_view> args = {"--csv", "-", "--method", method};
  const auto start = Clock::now();
  const int status = sizecli::Run(args, in, out, err);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (status == 2) {
    std::fprintf(stderr, "batch failed: %s\n", err.str().c_str());
    std::exit(1);
  }
  bytesOut = buf.bytes;
  return static_cast<double>(rows) / seconds;
}

template <typename Fn>
double NanosecondsPerCall(size_t calls, Fn fn) {
  const auto start = Clock::now();
  double sink = 0;
  for (size_t i = 0; i < calls; ++i) sink += fn(i);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (sink == 0.123456789) std::puts("");  // keeps the loop
  return seconds * 1e9 / static_cast<double>(calls);
}

}  // namespace

int main(int argc, char** argv) {
  const size_t rows = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
  std::printf("generating %zu cases...\n", rows);
  // File to file, as a user runs it: the window's units, then varied rows.
  FileToFileFigures("window-units", Generate(rows), rows);
  FileToFileFigures("varied", GenerateVaried(rows), rows);
  const std::string csv = Generate(rows);
  std::printf("input %.1f MB\n", static_cast<double>(csv.size()) / 1e6);

  for (const char* method : {"design", "both"}) {
    size_t bytes = 0;
    EndToEnd(csv, rows / 10, method, bytes);  // warm up
    double best = 0;
    for (int run = 0; run < 3; ++run) best = std::max(best, EndToEnd(csv, rows, method, bytes));
    std::printf("end to end, --method %-6s  %9.0f rows/s  (%.2f us/row, output %.1f MB)\n", method,
                best, 1e6 / best, static_cast<double>(bytes) / 1e6);
  }

  // The equations alone, numbers in and number out, on the cases above as the window holds
  // them (no text at all).
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<engine::SizingValues> values(1 << 16);
  for (auto& v : values) {
    v.InletPsia = 20 + 1500 * u(rng);
    v.DropPsi = (v.InletPsia - 14.696) * (0.01 + 0.6 * u(rng));
    v.DropPercent = v.DropPsi * 100 / v.InletPsia;
    v.FlowScfh = 60 * (5 + 5000 * u(rng));
    v.Cv = 0.2 + 200 * u(rng);
    v.Sg = 0.1 + 2.4 * u(rng);
    v.TemperatureF = -40 + 640 * u(rng);
  }
  const size_t mask = values.size() - 1, calls = 20000000;
  const double cvNs =
      NanosecondsPerCall(calls, [&](size_t i) { return engine::ValveCv(values[i & mask]); });
  const double flowNs =
      NanosecondsPerCall(calls, [&](size_t i) { return engine::FlowScfm(values[i & mask]); });
  standards::iec60534::Conditions c{
      .p1Kpa = 700, .kelvin = 293.15, .molarMass = 28.96, .gamma = 1.4, .z = 1, .xt = 0.7};
  const double iecNs = NanosecondsPerCall(calls, [&](size_t i) {
    return standards::iec60534::Kv(c, 100 + static_cast<double>(i & 1023), 1 + (i & 511)).value;
  });
  sizecli::PrepareEngine();
  const double textNs = NanosecondsPerCall(2000000, [&](size_t i) {
    return engine::FormatDecimalsText(engine::NumberToText(values[i & mask].Cv)).size() * 1.0;
  });
  const std::vector<std::string> texts = {"20", "100.00", "70.00", "1.00", "1234.56", "8.72"};
  const double readNs = NanosecondsPerCall(
      2000000, [&](size_t i) { return engine::TextToNumber(texts[i % texts.size()]); });
  std::printf("reading a number (TextToNumber) %7.1f ns/call\n", readNs);
  const double fastNs = NanosecondsPerCall(2000000, [&](size_t i) {
    std::string text;
    engine::AppendRounded(text, values[i & mask].Cv, 2);
    return text.size() * 1.0;
  });
  std::printf("window's CV equation        %7.1f ns/call\n", cvNs);
  std::printf("window's flow equation      %7.1f ns/call\n", flowNs);
  std::printf("IEC 60534-2-1 Kv            %7.1f ns/call\n", iecNs);
  std::printf("result text through NumberToText and FormatDecimalsText %7.1f ns/call\n", textNs);
  std::printf("the same text by AppendRounded (every result)          %7.1f ns/call\n", fastNs);
  return 0;
}
