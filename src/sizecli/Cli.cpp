/*
 * Turns the command line into one sized case or a batch run. Run prepares the engine and calls
 * RunCommand, where Parse collects the arguments into Options or returns the text of the first
 * usage error. After help and version, control goes to RunBatch with --csv and otherwise to
 * RunSingle, which sizes one case and prints it as text or as a JSON row. RunSingle reads the mode
 * without testing it, so the checks in RunCommand must come first. Run looks at the output stream
 * last, so a failed write overrides the status.
 */
#include "sizecli/Cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <variant>

#include "sizecli/Batch.h"
#include "sizecli/Help.h"
#include "sizecli/Inputs.h"
#include "sizecli/RowWriter.h"
#include "sizecli/Sizer.h"
#include "util/Notice.h"

#ifndef BREVANTO_VERSION
#define BREVANTO_VERSION "unknown"
#endif

namespace sizecli {
namespace {

constexpr const char* kProgram = "brevanto-size";

struct Options {
  CaseText text;
  BatchOptions batch;
  bool csv = false;
  bool help = false, version = false;
};

// The arguments and the one being read.
struct Arguments {
  std::span<const std::string_view> args;
  // Option moves this on by one when it takes the next argument as a value, so the loop in Parse
  // then steps over it.
  size_t i = 0;
};

// One "--name[=value]" argument into o; "" when it is sound, else the usage error.
std::string Option(Arguments& a, std::string_view arg, Options& o) {
  std::string_view name = arg.substr(2), value;
  const size_t eq = name.find('=');
  const bool inlineValue = eq != std::string_view::npos;
  if (inlineValue) {
    value = name.substr(eq + 1);
    name = name.substr(0, eq);
  }
  const std::string dashed = "--" + std::string(name);
  // The flags are settled before a value is looked for, so "--json" never swallows the argument
  // after it and "--json=1" is refused.
  for (auto [flag, set] : {std::pair{"help", &o.help}, std::pair{"version", &o.version},
                           std::pair{"json", &o.batch.json}, std::pair{"echo", &o.batch.echo}}) {
    if (name != flag) continue;
    if (inlineValue) return "option '" + dashed + "' doesn't allow an argument";
    *set = true;
    return {};
  }
  // Without "=" the next argument is the value, even when it starts with a dash, as a negative
  // number does. It is only looked at here; take() consumes it once the name is known.
  if (!inlineValue) {
    if (a.i + 1 >= a.args.size()) {
      // At the end of the line a known option lacks its value, while any other name is reported as
      // unrecognized.
      const Input* input = FindInput(name);
      if (name == "csv" || name == "method" || name == "delimiter" || name == "units" ||
          (input && name == input->name))
        return "option '" + dashed + "' requires an argument";
      return "unrecognized option '" + std::string(arg) + "'";
    }
    value = a.args[a.i + 1];
  }
  auto take = [&] {
    if (!inlineValue) ++a.i;
  };
  if (name == "delimiter") {
    take();
    if (value == "," || value == ";") {
      o.batch.delimiter = value[0];
    } else if (value == "tab") {
      o.batch.delimiter = '\t';
    } else {
      return "invalid argument '" + std::string(value) +
             "' for '--delimiter' (valid arguments: ',', ';', tab)";
    }
  } else if (name == "units") {
    take();
    if (value == "si") {
      o.batch.resultUnits = ResultUnits::Si;
    } else if (value == "us") {
      o.batch.resultUnits = ResultUnits::Us;
    } else {
      return "invalid argument '" + std::string(value) +
             "' for '--units' (valid arguments: si, us)";
    }
  } else if (name == "csv") {
    take();
    o.batch.file = std::string(value);
    o.csv = true;
  } else if (name == "method") {
    take();
    if (value == "design") {
      o.batch.method = Method::Design;
    } else if (value == "iec") {
      o.batch.method = Method::Iec;
    } else if (value == "both") {
      o.batch.method = Method::Both;
    } else {
      return "invalid argument '" + std::string(value) +
             "' for '--method' (valid arguments: design, iec, both)";
    }
  } else if (const Input* input = name.empty() ? nullptr : FindInput(name);
             input && name == input->name) {
    // FindInput's match counts only when the name equals the input's own name exactly. The value
    // stays text here; a bad number shows up only when SizeCase runs.
    take();
    o.text.*input->text = value;
  } else {
    return "unrecognized option '" + std::string(arg) + "'";
  }
  return {};
}

std::variant<Options, std::string> Parse(std::span<const std::string_view> args) {
  Options o;
  for (Arguments a{args}; a.i < args.size(); ++a.i) {
    const std::string_view arg = args[a.i];
    if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      if (std::string why = Option(a, arg, o); !why.empty()) return why;
    } else if (arg == "-") {
      return "unexpected argument '-' (standard input is read with --csv -)";
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "invalid option -- '" + std::string(arg.substr(1)) + "'";
    } else if (!o.batch.mode) {
      o.batch.mode = ParseMode(arg);
      if (!o.batch.mode) return "unknown mode '" + std::string(arg) + "' (modes: flow, cv, drop)";
    } else {
      return "unexpected argument '" + std::string(arg) + "'";
    }
  }
  return o;
}

// --- one case, as text ----------------------------------------------------------------------

std::string Significant(double v, int digits) {
  // 64 bytes are ample for the few digits asked for here: six need at most a sign, a point and an
  // exponent more, as in "-1.23457e-308". Large values turn to the exponent form: 1234567 with six
  // digits gives "1.23457e+06".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

std::string WithLineFeeds(const std::string& text) {
  std::string s;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    s.push_back(text[i]);
  }
  return s;
}

// " (20.96 Nm3/h)" where the result is also asked for in another unit than the window's.
std::string Beside(engine::CalcType mode, const CaseOutcome& r, double valueAs) {
  const std::string_view own = mode == engine::CalcType::ctFlow ? "scfm"
                               : mode == engine::CalcType::ctCV ? "CV"
                                                                : "psi";
  // Nothing is added when the unit is the one already printed; in CV mode Kv also stands on the
  // result line.
  if (r.unitAs.empty() || r.unitAs == own || (mode == engine::CalcType::ctCV && r.unitAs == "Kv"))
    return {};
  return " (" + Significant(valueAs, 6) + " " + std::string(r.unitAs) + ")";
}

void PrintDesign(engine::CalcType mode, const CaseOutcome& r, std::ostream& out) {
  if (!r.flowTaken.empty()) out << "Flow taken: " << r.flowTaken << "\n";
  if (r.hasResult) {
    switch (mode) {
      case engine::CalcType::ctFlow:
        out << "Flow: " << r.text << " scfm" << Beside(mode, r, r.valueAs) << "\n";
        break;
      case engine::CalcType::ctCV:
        out << "CV: " << r.text << "  Kv: " << r.kvText << "\n";
        break;
      case engine::CalcType::ctPd:
        out << "Pressure drop: " << r.text << " psi" << Beside(mode, r, r.valueAs) << "\n";
        break;
    }
  }
  // A message can accompany a result, as with a caution, so it is tested apart from hasResult.
  if (!r.message.empty())
    out << (r.status == Status::Error ? "Error: " : "Warning: ") << WithLineFeeds(r.message)
        << "\n";
}

void PrintIec(engine::CalcType mode, const CaseOutcome& r, std::ostream& out) {
  const IecOutcome& i = r.iec;
  const standards::GasSizingResult& s = i.sizing;
  out << "IEC 60534-2-1: ";
  switch (mode) {
    case engine::CalcType::ctFlow:
      out << "flow " << Significant(i.value, 6) << " scfm" << Beside(mode, r, i.valueAs);
      break;
    case engine::CalcType::ctCV:
      out << "CV " << Significant(i.value, 6) << "  Kv " << Significant(s.kv, 6);
      break;
    case engine::CalcType::ctPd:
      out << "pressure drop " << Significant(i.value, 6) << " psi" << Beside(mode, r, i.valueAs);
      break;
  }
  // Fp is exactly 1 and xTP equals xT when no pipe correction applies; then the limit is labelled
  // with xT and the two extra terms are left out.
  const bool piped = s.fp != 1 || s.xtp != s.xt;
  out << (s.choked ? ", choked" : ", not choked") << " (x " << Significant(s.x, 4)
      << (piped ? ", Fgamma xTP " : ", Fgamma xT ") << Significant(s.xChoked, 4) << ", Y "
      << Significant(s.y, 4) << ", xT " << Significant(s.xt, 4);
  if (piped) out << ", Fp " << Significant(s.fp, 4) << ", xTP " << Significant(s.xtp, 4);
  // The molar mass is held in kg/mol: 0.02896 prints as 28.96 g/mol.
  out << ", Fgamma " << Significant(s.fgamma, 4) << ", Z " << Significant(s.z, 5)
      << (s.zSource == standards::ZSource::PengRobinson ? " Peng-Robinson" : "") << ", M "
      << Significant(s.molarMass * 1e3, 6) << " g/mol)\n";
  if (i.hasDifference) {
    std::string d;
    AppendFixed(d, i.differencePercent, 2);
    out << "Brevanto's method differs from IEC 60534-2-1 by "
        << (i.differencePercent > 0 ? "+" : "") << d << " %\n";
  }
}

// The design part comes first, then the IEC one unless the method is Design. An IEC part that was
// not done is reported only under Both.
void PrintCase(engine::CalcType mode, const CaseOutcome& r, Method method, std::ostream& out) {
  PrintDesign(mode, r, out);
  if (method != Method::Design) {
    if (r.iec.done) {
      PrintIec(mode, r, out);
    } else if (!r.iec.message.empty() && method == Method::Both &&
               r.iec.message != "IEC 60534-2-1: " + r.message) {  // not the refusal again
      out << r.iec.message << "\n";
    }
  }
  if (!r.basisAs.empty() && (r.hasValueAs || r.iec.done))
    out << "Flow in " << r.unitAs << " through " << r.basisAs << "\n";
}

int UsageError(std::ostream& err, const std::string& why) {
  err << kProgram << ": " << why << "\n"
      << "Try '" << kProgram << " --help' for more information.\n";
  return kExitUsage;
}

int RunSingle(const Options& o, std::ostream& out, std::ostream& err) {
  CaseText t = o.text;
  t.mode = *o.batch.mode;
  CaseOutcome r;
  SizeCase(t, DefaultUnits{}, o.batch.method, r, o.batch.resultUnits);
  // An Invalid outcome is treated as a wrong command line: the message names the option through
  // r.input and goes to err, and nothing is written to out.
  if (r.status == Status::Invalid)
    return UsageError(err, "--" + std::string(r.input) + ": " + r.message);
  if (o.batch.json) {
    RowWriter writer(out, o.batch.method, Format::JsonLines, {.echo = o.batch.echo});
    writer.Row(0, {}, t.mode, r, &t);
  } else {
    PrintCase(t.mode, r, o.batch.method, out);
  }
  return r.status == Status::Ok || r.status == Status::Caution ? kExitOk : kExitCaseFailed;
}

int RunCommand(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  std::variant<Options, std::string> parsed = Parse(args);
  if (const std::string* why = std::get_if<std::string>(&parsed)) return UsageError(err, *why);
  const Options& o = std::get<Options>(parsed);
  // Help and version win over the checks below, but not over a parse error, because the whole line
  // has been parsed by now.
  if (o.help) {
    Help(out);
    return kExitOk;
  }
  if (o.version) {
    out << kProgram << " (Brevanto) " << BREVANTO_VERSION << "\n" << util::kCopyrightNotice;
    return kExitOk;
  }
  if (o.csv) {
    // An input given as an option has no row to belong to, so it is refused by name. The mode is
    // allowed beside --csv, where it fills an absent or empty mode column.
    for (const Input& i : Inputs()) {
      if (!(o.text.*i.text).empty())
        return UsageError(
            err, "--" + std::string(i.name) + " cannot be used with --csv; give it as a column");
    }
    return RunBatch(o.batch, in, out, err);
  }
  if (o.batch.delimiter) return UsageError(err, "--delimiter goes with --csv");
  if (!o.batch.mode) return UsageError(err, "missing MODE (flow, cv or drop)");
  return RunSingle(o, out, err);
}

}  // namespace

int Run(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
        std::ostream& err) {
  PrepareEngine();
  // Cleared after PrepareEngine, so an errno left over from the preparation is not reported as the
  // reason for a failed write.
  errno = 0;
  const int status = RunCommand(args, in, out, err);
  // Buffered output can fail as late as this flush, so the stream is tested after it and the
  // status counts only if the stream is still good.
  out.flush();
  if (out) return status;
  // errno as the failed write left it (nothing fails after it: a failed stream writes no more).
  const int e = errno;
  err << kProgram << ": write error: " << (e != 0 ? std::strerror(e) : "the output was not taken")
      << "\n";
  return kExitUsage;
}

}  // namespace sizecli
