#include "sizecli/Cli.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "sizecli/Csv.h"
#include "sizecli/Sizer.h"
#include "sizecli/Text.h"
#include "standards/Gases.h"
#include "standards/ValveStyles.h"
#include "util/Notice.h"

#ifndef BREVANTO_VERSION
#define BREVANTO_VERSION "unknown"
#endif

namespace sizecli {
namespace {

constexpr const char* kProgram = "brevanto-size";
constexpr int kExitTrouble = 2;

// The errno of the first failed write of this run, 0 when there was none or it is unknown.
int writeErrno = 0;

// Whether everything written to out so far has gone out; notes the reason of the first failure.
bool OutputIntact(std::ostream& out) {
  if (out) return true;
  if (writeErrno == 0) writeErrno = errno;
  return false;
}

struct Options {
  std::optional<engine::CalcType> mode;
  CaseText text;
  Method method = Method::Both;
  bool json = false;
  std::string csv;
  bool batch = false;
  bool help = false, version = false;
};

struct UsageError {
  std::string message;
};

const std::array<std::string_view, 10> kValueOptions = {"flow", "cv",   "sg", "gas", "inlet",
                                                        "drop", "temp", "xt", "z",   "style"};

std::string_view* Slot(CaseText& t, std::string_view name) {
  if (name == "flow") return &t.flow;
  if (name == "cv") return &t.cv;
  if (name == "sg") return &t.sg;
  if (name == "gas") return &t.gas;
  if (name == "inlet") return &t.inlet;
  if (name == "drop") return &t.drop;
  if (name == "temp") return &t.temp;
  if (name == "xt") return &t.xt;
  if (name == "z") return &t.z;
  if (name == "style") return &t.style;
  return nullptr;
}

Options Parse(std::span<const std::string_view> args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (a.size() > 2 && a.substr(0, 2) == "--") {
      std::string_view name = a.substr(2), value;
      bool inlineValue = false;
      if (size_t eq = name.find('='); eq != std::string_view::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        inlineValue = true;
      }
      auto take = [&]() -> std::string_view {
        if (inlineValue) return value;
        if (i + 1 >= args.size())
          throw UsageError{"option '--" + std::string(name) + "' requires an argument"};
        return args[++i];
      };
      auto flag = [&]() {
        if (inlineValue)
          throw UsageError{"option '--" + std::string(name) + "' doesn't allow an argument"};
      };
      if (name == "help") {
        flag();
        o.help = true;
      } else if (name == "version") {
        flag();
        o.version = true;
      } else if (name == "json") {
        flag();
        o.json = true;
      } else if (name == "csv") {
        o.csv = std::string(take());
        o.batch = true;
      } else if (name == "method") {
        const std::string_view m = take();
        if (m == "design")
          o.method = Method::Design;
        else if (m == "iec")
          o.method = Method::Iec;
        else if (m == "both")
          o.method = Method::Both;
        else
          throw UsageError{"invalid argument '" + std::string(m) +
                           "' for '--method' (valid arguments: design, iec, both)"};
      } else if (std::string_view* slot = Slot(o.text, name)) {
        *slot = take();
      } else {
        throw UsageError{"unrecognized option '" + std::string(a) + "'"};
      }
    } else if (a == "-") {
      throw UsageError{"unexpected argument '-' (standard input is read with --csv -)"};
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError{"invalid option -- '" + std::string(a.substr(1)) + "'"};
    } else if (!o.mode) {
      o.mode = ParseMode(a);
      if (!o.mode)
        throw UsageError{"unknown mode '" + std::string(a) + "' (modes: flow, cv, drop)"};
    } else {
      throw UsageError{"unexpected argument '" + std::string(a) + "'"};
    }
  }
  return o;
}

void Help(std::ostream& out) {
  out << "Usage: " << kProgram << " MODE [OPTION]...\n"
      << "  or:  " << kProgram << " [MODE] --csv FILE [OPTION]...\n"
      << "Size a gas valve with Brevanto's method, digit for digit as the window shows it,\n"
         "with the IEC 60534-2-1 gas sizing beside it as a cross-check.\n\n"
         "MODE is what to compute: flow (the flow through a valve of known CV), cv (the CV\n"
         "that passes a flow) or drop (the pressure drop of a flow through a CV).\n\n"
         "Case inputs (a number without a unit is in the first unit listed):\n"
         "      --flow=Q     scfm, scfh, m3/min, lpm, lps, Nm3/h\n"
         "      --cv=CV      valve flow coefficient (Kv = 0.865 CV)\n"
         "      --sg=G       specific gravity, air = 1\n"
         "      --gas=NAME   instead of --sg: air, nitrogen, oxygen, carbon dioxide, methane,\n"
         "                   natural gas, hydrogen, helium, argon, propane\n"
         "      --inlet=P1   psig, kPag, barg (gauge), psia, kPa, bara (absolute)\n"
         "      --drop=DP    psi, kPa, bar, or % of the absolute inlet pressure\n"
         "      --temp=T     F, C, K\n\n"
         "IEC 60534-2-1 cross-check:\n"
         "      --method=M   design, iec or both (default both)\n"
         "      --xt=XT      pressure differential ratio factor (default 0.70)\n"
         "      --style=S    a valve style's typical xT instead of --xt:\n";
  for (const standards::ValveStyle& s : standards::ValveStyles()) {
    char line[128];
    std::snprintf(line, sizeof line, "                     %-20s %.2f  %s\n", s.name, s.xt,
                  s.description);
    out << line;
  }
  out << "      --z=Z        compressibility at the inlet; default 1 with --sg, and with --gas\n"
         "                   the Peng-Robinson equation of state at the inlet conditions\n\n"
         "Batches:\n"
         "      --csv=FILE   one case per row of FILE ('-' for standard input); the header\n"
         "                   names the columns mode, flow, cv, sg or gas, inlet, drop, temp\n"
         "                   and optionally xt, z, style, tag; a unit may follow a column\n"
         "                   name, as in 'flow [lpm]'; MODE, when given, fills an absent\n"
         "                   mode column\n"
         "      --json       one JSON object per case instead of text or CSV\n\n"
         "      --help       display this help and exit\n"
         "      --version    output version information and exit\n\n"
         "Units. A value in the window's unit (scfm, psig, psi, F, or a drop in %) reaches the\n"
         "method exactly as the window reads its box. Other units are converted with exact\n"
         "definitions (1 psi = 6.894757293168 kPa, 1 ft3 = 0.028316846592 m3), not with the\n"
         "window's rounded factors and two-decimal boxes. Gauge and absolute pressures differ\n"
         "by 14.696 psi in every unit. scf, and so scfm, scfh, m3/min, lpm and lps, are\n"
         "counted at 60 F and 14.696 psia; Nm3/h at 0 C and 1.01325 bar. Results are given in\n"
         "scfm, CV (and Kv) and psi. A drop in % becomes psi as the window's percentage box\n"
         "makes it: % of the absolute inlet pressure, to two decimals.\n\n"
         "Gas data: molar mass, critical constants and acentric factor from Poling, Prausnitz\n"
         "and O'Connell, The Properties of Gases and Liquids, 5th ed., Appendix A; ratios of\n"
         "specific heats are ideal-gas values near 20 C (NIST Chemistry WebBook); air's molar\n"
         "mass is ISO 2533's; natural gas is a typical lean gas of SG 0.60 with pseudo-critical\n"
         "constants. With --sg the cross-check takes M = 28.96442 G and a ratio of 1.4.\n";
  out << "  gas               M g/mol   gamma   Tc K   Pc bar  omega\n";
  for (const standards::Gas& g : standards::GasTable()) {
    char line[128];
    std::snprintf(line, sizeof line, "  %-16s %8.3f %7.3f %7.2f %7.2f %6.3f\n", g.name,
                  g.molarMass * 1e3, g.gamma, g.critical.kelvin, g.critical.pascal / 1e5,
                  g.critical.acentric);
    out << line;
  }
  out << "\n"
         "Exit status: 0 when every case has a result, 1 when a case has none, 2 when the\n"
         "command line or the batch file's header is wrong, or the output cannot be written.\n";
}

// --- writing numbers and cells -----------------------------------------------------------

void AppendShortest(std::string& s, double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}

void AppendFixed(std::string& s, double v, int decimals) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return AppendShortest(s, v);
  s.append(buf, r.ptr);
}

std::string Significant(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

// --- one case, as text --------------------------------------------------------------------

const char* Caption(Status s) {
  return s == Status::Error ? "Error" : "Warning";
}

std::string WithLineFeeds(const std::string& text) {
  std::string s;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    s.push_back(text[i]);
  }
  return s;
}

void PrintCase(const CaseText& in, const CaseOutcome& r, Method method, std::ostream& out) {
  const engine::CalcType mode = in.mode;
  if (r.hasResult) {
    switch (mode) {
      case engine::CalcType::ctFlow:
        out << "Flow: " << r.text << " scfm\n";
        break;
      case engine::CalcType::ctCV:
        out << "CV: " << r.text << "  Kv: " << r.kvText << "\n";
        break;
      case engine::CalcType::ctPd:
        out << "Pressure drop: " << r.text << " psi\n";
        break;
    }
  }
  if (!r.message.empty()) out << Caption(r.status) << ": " << WithLineFeeds(r.message) << "\n";
  if (method == Method::Design) return;
  const IecOutcome& i = r.iec;
  const standards::GasSizingResult& s = i.sizing;
  if (!i.done) {
    if (!i.message.empty() && method == Method::Both) out << i.message << "\n";
    return;
  }
  out << "IEC 60534-2-1: ";
  switch (mode) {
    case engine::CalcType::ctFlow:
      out << "flow " << Significant(i.value, 6) << " scfm";
      break;
    case engine::CalcType::ctCV:
      out << "CV " << Significant(i.value, 6) << "  Kv " << Significant(s.kv, 6);
      break;
    case engine::CalcType::ctPd:
      out << "pressure drop " << Significant(i.value, 6) << " psi";
      break;
  }
  out << (s.choked ? ", choked" : ", not choked") << " (xT " << Significant(s.xt, 4) << ", Fgamma "
      << Significant(s.fgamma, 4) << ", Z " << Significant(s.z, 5)
      << (s.zSource == standards::ZSource::PengRobinson ? " Peng-Robinson" : "") << ", M "
      << Significant(s.molarMass * 1e3, 6) << " g/mol)\n";
  if (i.hasDifference) {
    std::string d;
    AppendFixed(d, i.differencePercent, 2);
    out << "Brevanto's method differs from IEC 60534-2-1 by "
        << (i.differencePercent > 0 ? "+" : "") << d << " %\n";
  }
}

// --- batches --------------------------------------------------------------------------------

enum Column { kMode, kFlow, kCv, kSg, kGas, kInlet, kDrop, kTemp, kXt, kZ, kStyle, kTag, kColumns };
constexpr std::array<std::string_view, kColumns> kColumnNames = {
    "mode", "flow", "cv", "sg", "gas", "inlet", "drop", "temp", "xt", "z", "style", "tag"};

std::string Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Header {
  std::array<int, kColumns> index;  // cell index of each column, -1 when absent
  DefaultUnits units;
  size_t cells = 0;
};

Header ReadHeader(const CsvReader& csv) {
  Header h;
  h.index.fill(-1);
  h.cells = csv.CellCount();
  for (size_t i = 0; i < csv.CellCount(); ++i) {
    const std::string where =
        "line " + std::to_string(csv.Line()) + ", column " + std::to_string(i + 1) + ": ";
    std::string cell = Trim(csv.Cell(i)), unit;
    for (auto [open, close] : {std::pair{'[', ']'}, std::pair{'(', ')'}}) {
      const size_t a = cell.find(open);
      if (a != std::string::npos && !cell.empty() && cell.back() == close) {
        unit = Trim(std::string_view(cell).substr(a + 1, cell.size() - a - 2));
        cell = Trim(std::string_view(cell).substr(0, a));
        break;
      }
    }
    const std::string name = Lower(cell);
    int column = -1;
    for (int c = 0; c < kColumns; ++c) {
      if (kColumnNames[c] == name) column = c;
    }
    if (column < 0) {
      std::string names;
      for (auto n : kColumnNames) names += (names.empty() ? "" : ", ") + std::string(n);
      throw UsageError{where + "unknown column '" + cell + "' (columns: " + names + ")"};
    }
    if (h.index[column] >= 0) throw UsageError{where + "column '" + name + "' appears twice"};
    h.index[column] = static_cast<int>(i);
    if (unit.empty()) continue;
    std::optional<Quantity> q;
    Unit* slot = nullptr;
    if (column == kFlow) q = Quantity::Flow, slot = &h.units.flow;
    if (column == kInlet) q = Quantity::Inlet, slot = &h.units.inlet;
    if (column == kDrop) q = Quantity::Drop, slot = &h.units.drop;
    if (column == kTemp) q = Quantity::Temperature, slot = &h.units.temp;
    if (!q) throw UsageError{where + "column '" + name + "' takes no unit"};
    std::optional<Unit> u = FindUnit(*q, unit);
    if (!u)
      throw UsageError{where + "unknown unit '" + unit + "' for " + name +
                       " (units: " + UnitList(*q) + ")"};
    *slot = *u;
  }
  return h;
}

class RowWriter {
 public:
  RowWriter(std::ostream& out, Method method, bool json) : out_(out), method_(method), json_(json) {
    buf_.reserve(kFlushBytes * 2);
    if (json_) return;
    buf_ += "line,tag,mode,result,unit,kv,status,message,input";
    if (method_ != Method::Design)
      buf_ += ",iec_result,iec_choked,iec_difference_percent,iec_message";
    buf_ += '\n';
  }
  ~RowWriter() { Flush(); }

  void Row(long line, std::string_view tag, const char* mode, const CaseOutcome& r) {
    if (json_) {
      JsonRow(line, tag, mode, r);
    } else {
      CsvRow(line, tag, mode, r);
    }
    if (buf_.size() >= kFlushBytes) Flush();
  }
  // Writes what is buffered; false once the output has failed.
  bool Flush() {
    out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
    return OutputIntact(out_);
  }

 private:
  static constexpr size_t kFlushBytes = 1 << 16;

  void CsvRow(long line, std::string_view tag, const char* mode, const CaseOutcome& r) {
    char num[24];
    buf_.append(num, std::to_chars(num, num + sizeof num, line).ptr);
    buf_ += ',';
    AppendCsvCell(buf_, tag);
    buf_ += ',';
    buf_ += mode;
    buf_ += ',';
    buf_ += r.text;
    buf_ += ',';
    if (r.hasResult) buf_ += ResultUnitOf(mode);
    buf_ += ',';
    buf_ += r.kvText;
    buf_ += ',';
    buf_ += StatusName(r.status);
    buf_ += ',';
    AppendCsvCell(buf_, r.message);
    buf_ += ',';
    buf_ += r.input;
    if (method_ != Method::Design) {
      buf_ += ',';
      if (r.iec.done) AppendShortest(buf_, r.iec.value);
      buf_ += ',';
      if (r.iec.done) buf_ += r.iec.sizing.choked ? "yes" : "no";
      buf_ += ',';
      if (r.iec.hasDifference) AppendFixed(buf_, r.iec.differencePercent, 3);
      buf_ += ',';
      AppendCsvCell(buf_, r.iec.message);
    }
    buf_ += '\n';
  }

  void JsonRow(long line, std::string_view tag, const char* mode, const CaseOutcome& r) {
    buf_ += "{\"line\":";
    if (line > 0) {
      char num[24];
      buf_.append(num, std::to_chars(num, num + sizeof num, line).ptr);
    } else {
      buf_ += "null";
    }
    buf_ += ",\"tag\":";
    AppendJsonString(buf_, tag);
    buf_ += ",\"mode\":\"";
    buf_ += mode;
    buf_ += "\",\"status\":\"";
    buf_ += StatusName(r.status);
    buf_ += "\",\"result\":";
    if (r.hasResult)
      AppendJsonString(buf_, r.text);
    else
      buf_ += "null";
    buf_ += ",\"unit\":\"";
    buf_ += ResultUnitOf(mode);
    buf_ += "\",\"kv\":";
    if (!r.kvText.empty())
      AppendJsonString(buf_, r.kvText);
    else
      buf_ += "null";
    buf_ += ",\"message\":";
    AppendJsonString(buf_, r.message);
    buf_ += ",\"input\":";
    AppendJsonString(buf_, r.input);
    if (method_ != Method::Design) {
      buf_ += ",\"iec\":";
      if (!r.iec.done) {
        buf_ += "null";
      } else {
        buf_ += "{\"result\":";
        AppendShortest(buf_, r.iec.value);
        if (std::string_view(mode) == "cv") {
          buf_ += ",\"kv\":";
          AppendShortest(buf_, r.iec.sizing.kv);
        }
        buf_ += ",\"choked\":";
        buf_ += r.iec.sizing.choked ? "true" : "false";
        buf_ += ",\"xt\":";
        AppendShortest(buf_, r.iec.sizing.xt);
        buf_ += ",\"z\":";
        AppendShortest(buf_, r.iec.sizing.z);
        buf_ += ",\"difference_percent\":";
        if (r.iec.hasDifference)
          AppendShortest(buf_, r.iec.differencePercent);
        else
          buf_ += "null";
        buf_ += '}';
      }
      if (!r.iec.message.empty()) {
        buf_ += ",\"iec_message\":";
        AppendJsonString(buf_, r.iec.message);
      }
    }
    buf_ += "}\n";
  }

  static const char* ResultUnitOf(std::string_view mode) {
    if (mode == "flow") return "scfm";
    if (mode == "drop") return "psi";
    return "";
  }

  std::ostream& out_;
  Method method_;
  bool json_;
  std::string buf_;
};

bool Failed(const CaseOutcome& r) {
  return r.status != Status::Ok && r.status != Status::Caution;
}

int RunBatch(const Options& o, std::istream& stdinStream, std::ostream& out, std::ostream& err) {
  std::ifstream file;
  std::istream* in = &stdinStream;
  if (o.csv != "-") {
    file.open(o.csv, std::ios::binary);
    if (!file) {
      err << kProgram << ": cannot open '" << o.csv << "'\n";
      return 2;
    }
    in = &file;
  }
  CsvReader csv(*in);
  if (!csv.Next()) {
    err << kProgram << ": " << o.csv << ": no header row\n";
    return 2;
  }
  if (!csv.Error().empty()) {
    err << kProgram << ": " << o.csv << ": line " << csv.Line() << ", " << csv.Error() << "\n";
    return 2;
  }
  Header h;
  try {
    h = ReadHeader(csv);
  } catch (const UsageError& e) {
    err << kProgram << ": " << o.csv << ": " << e.message << "\n";
    return 2;
  }
  if (h.index[kMode] < 0 && !o.mode) {
    err << kProgram << ": " << o.csv
        << ": the header has no mode column; add one or give MODE on the command line\n";
    return 2;
  }
  RowWriter writer(out, o.method, o.json);
  CaseOutcome r;
  bool anyFailed = false;
  static constexpr const char* kUnknownMode = "?";
  while (out && csv.Next()) {  // a failed output ends the batch
    const long line = csv.Line();
    auto cell = [&](Column c) -> std::string_view {
      return h.index[c] < 0 ? std::string_view() : std::string_view(csv.Cell(h.index[c]));
    };
    auto bad = [&](std::string message, const char* mode, std::string_view tag) {
      r = CaseOutcome{};
      r.status = Status::Invalid;
      r.message = "line " + std::to_string(line) + ", " + message;
      writer.Row(line, tag, mode, r);
      anyFailed = true;
    };
    if (!csv.Error().empty()) {
      bad(csv.Error(), kUnknownMode, {});
      continue;
    }
    if (csv.CellCount() != h.cells) {
      bad("column " + std::to_string(std::min(csv.CellCount(), h.cells) + 1) + ": " +
              std::to_string(csv.CellCount()) + " cells, the header has " + std::to_string(h.cells),
          kUnknownMode, {});
      continue;
    }
    const std::string_view tag = cell(kTag);
    CaseText t;
    if (h.index[kMode] >= 0 && !cell(kMode).empty()) {
      std::optional<engine::CalcType> m = ParseMode(cell(kMode));
      if (!m) {
        bad("column 'mode': unknown mode '" + std::string(cell(kMode)) +
                "' (modes: flow, cv, drop)",
            kUnknownMode, tag);
        continue;
      }
      t.mode = *m;
    } else if (o.mode) {
      t.mode = *o.mode;
    } else {
      bad("column 'mode': the mode is empty (modes: flow, cv, drop)", kUnknownMode, tag);
      continue;
    }
    t.flow = cell(kFlow);
    t.cv = cell(kCv);
    t.sg = cell(kSg);
    t.gas = cell(kGas);
    t.inlet = cell(kInlet);
    t.drop = cell(kDrop);
    t.temp = cell(kTemp);
    t.xt = cell(kXt);
    t.z = cell(kZ);
    t.style = cell(kStyle);
    SizeCase(t, h.units, o.method, r);
    if (r.status == Status::Invalid) {
      r.message = "line " + std::to_string(line) + ", column '" + r.input + "': " + r.message;
    }
    anyFailed = anyFailed || Failed(r);
    writer.Row(line, tag, ModeName(t.mode), r);
  }
  writer.Flush();
  out.flush();
  return anyFailed ? 1 : 0;
}

int RunSingle(const Options& o, std::ostream& out, std::ostream& err) {
  CaseText t = o.text;
  t.mode = *o.mode;
  CaseOutcome r;
  SizeCase(t, DefaultUnits{}, o.method, r);
  if (r.status == Status::Invalid) {
    err << kProgram << ": --" << r.input << ": " << r.message << "\n"
        << "Try '" << kProgram << " --help' for more information.\n";
    return 2;
  }
  if (o.json) {
    RowWriter writer(out, o.method, true);
    writer.Row(0, {}, ModeName(t.mode), r);
  } else {
    PrintCase(t, r, o.method, out);
  }
  return Failed(r) ? 1 : 0;
}

int RunCommand(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  Options o;
  try {
    o = Parse(args);
    if (o.help) {
      Help(out);
      return 0;
    }
    if (o.version) {
      out << kProgram << " (Brevanto) " << BREVANTO_VERSION << "\n" << util::kCopyrightNotice;
      return 0;
    }
    if (o.batch) {
      for (std::string_view name : kValueOptions) {
        if (!Slot(o.text, name)->empty())
          throw UsageError{"--" + std::string(name) +
                           " cannot be used with --csv; give it as a column"};
      }
      return RunBatch(o, in, out, err);
    }
    if (!o.mode) throw UsageError{"missing MODE (flow, cv or drop)"};
  } catch (const UsageError& e) {
    err << kProgram << ": " << e.message << "\n"
        << "Try '" << kProgram << " --help' for more information.\n";
    return 2;
  }
  return RunSingle(o, out, err);
}

}  // namespace

int Run(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
        std::ostream& err) {
  PrepareEngine();
  writeErrno = 0;
  const int status = RunCommand(args, in, out, err);
  out.flush();
  if (OutputIntact(out)) return status;
  err << kProgram << ": write error: "
      << (writeErrno != 0 ? std::strerror(writeErrno) : "the output could not be written") << "\n";
  return kExitTrouble;
}

}  // namespace sizecli
