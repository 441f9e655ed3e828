/*
 * Compares the window's own sizing of a gas valve with a solve by the standard, and words the
 * outcome as a verdict, result lines, a text summary and CSV rows. Evaluate is the main path: the
 * boxes become a DesignCase with the design's result, the check's choices are parsed, both are
 * merged into one SI case for SizeGas, and AddLines and Judge then fill the CheckOutcome. Unusable
 * choices, missing window inputs and a refused solve return early with a verdict of their own. The
 * record functions at the end only read a finished outcome.
 */
#include "check/IecCheck.h"

#include <cmath>
#include <string_view>

#include "engine/UnitMath.h"
#include "platform/model/AppError.h"
#include "standards/ValveStyles.h"

namespace check {

namespace {

using engine::CalcType;
namespace iec = standards::iec60534;

// A box's number as the calculation reads it; nothing for an empty or unreadable text.
std::optional<double> Read(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::optional<double> n = engine::TryTextToNumber(text);
  // A text that parses to infinity or NaN counts as unreadable, so callers can compare and scale
  // the number without testing for it.
  if (n && !std::isfinite(*n)) return std::nullopt;
  return n;
}

std::string Fixed(double value, int decimals) {
  std::string out;
  if (!std::isfinite(value)) return "-";
  try {
    engine::AppendRounded(out, value, decimals);
  } catch (const platform::AppError&) {
    // The assignment replaces anything AppendRounded may have added before it threw, so the
    // fallback is the plain unrounded number.
    out = engine::NumberToText(value);
  }
  return out;
}

std::string Signed(double value, int decimals) {
  std::string text = Fixed(value, decimals);
  // The sign is judged before rounding, so a small positive value that rounds to zero still gets
  // its plus. A negative value brings its own minus.
  return value > 0 ? "+" + text : text;
}

// The units are looked up on the first call and kept as static copies, so the returned references
// stay valid. The six names must exist in the standards table, as each lookup is dereferenced at
// once. Only Flow and Drop look at `name`: anything but "scfm" gives m3/min, and anything but
// "psi" gives kPa.
const standards::Unit& UnitOf(standards::Quantity q, const char* name) {
  static const standards::Unit scfm = *standards::FindUnit(standards::Quantity::Flow, "scfm");
  static const standards::Unit m3min = *standards::FindUnit(standards::Quantity::Flow, "m3/min");
  static const standards::Unit psig = *standards::FindUnit(standards::Quantity::Inlet, "psig");
  static const standards::Unit psi = *standards::FindUnit(standards::Quantity::Drop, "psi");
  static const standards::Unit kpa = *standards::FindUnit(standards::Quantity::Drop, "kPa");
  static const standards::Unit degF = *standards::FindUnit(standards::Quantity::Temperature, "F");
  const std::string_view n = name;
  switch (q) {
    case standards::Quantity::Flow:
      return n == "scfm" ? scfm : m3min;
    case standards::Quantity::Inlet:
      return psig;
    case standards::Quantity::Drop:
      return n == "psi" ? psi : kpa;
    case standards::Quantity::Temperature:
      break;
  }
  return degF;
}

// CV has no unit and gives an empty string; callers test its first character before they add a
// blank and the unit.
const char* ResultUnit(CalcType mode) {
  return mode == CalcType::ctFlow ? "SCFM" : mode == CalcType::ctPd ? "psi" : "";
}

// The design's result as the window's Calculate would give it, on values only.
void SizeByDesign(DesignCase& d) {
  const engine::SizingValues& v = d.values;
  // Each way out before hasResult is set leaves its reason in `message`, which the record shows in
  // place of a result.
  if (std::optional<engine::FailedCheck> failed = engine::FirstFailedCheck(d.mode, v)) {
    d.message = failed->message;
    return;
  }
  try {
    switch (d.mode) {
      case CalcType::ctFlow:
        d.result = engine::FlowScfm(v);
        break;
      case CalcType::ctCV:
        d.result = engine::ValveCv(v);
        break;
      case CalcType::ctPd:
        d.result = engine::DropPsi(v);
        // The drop is already in d.result here, but hasResult stays false, so Evaluate and
        // RecordSections ignore it.
        if (engine::DropOutOfRange(d.result, v.InletPsia)) {
          d.message = engine::kTooHigh;
          return;
        }
        break;
    }
    d.resultText = engine::FormatRounded(d.result);
  } catch (const platform::AppError& e) {
    d.message = engine::UnableToCalculate(e.what());
    return;
  }
  d.hasResult = true;
  // The caution reads the percentage box after the result is written: in drop mode the box is
  // filled from the result's text.
  d.shownPercent = v.DropPercent;
  if (d.mode == CalcType::ctPd) {
    // Two roundings happen on purpose of the comparison: the drop is taken from the result's text,
    // and the percentage is then read back from its own text. The caution is thus judged on the
    // figures as shown, not on the exact drop.
    d.shownPercent = engine::PercentOfInlet(engine::TextToNumber(d.resultText), v.InletPsia);
    d.shownPercent = engine::TryTextToNumber(engine::FormatDecimals(d.shownPercent)).value_or(0);
  }
  d.caution = engine::AboveChokedPercent(d.shownPercent);
}

// Takes a gas of the table by name, or the typed properties. On false, `problem` holds a phrase
// without a full stop, because Evaluate puts it between "No check: " and ".".
bool ReadGas(const CheckInputs& in, standards::GasProperties& gas, std::string& shown,
             std::string& problem) {
  if (in.gas != kTypedGas) {
    const standards::Gas* g = standards::FindGas(in.gas);
    if (!g) {
      problem = "unknown gas '" + in.gas + "'";
      return false;
    }
    gas = standards::GasOf(*g);
    shown = g->name;
    return true;
  }
  const std::optional<double> m = Read(in.molarMass), k = Read(in.gamma);
  if (!m || !(*m > 0)) {
    problem = "type the gas's molar mass in g/mol";
    return false;
  }
  if (!k) {
    problem = "type the gas's ratio of specific heats";
    return false;
  }
  gas.name = "the gas";
  // From g/mol to kg/mol: 28.97 becomes 0.02897.
  gas.molarMass = *m / 1000;
  gas.gamma = *k;
  shown = "typed gas, M " + Fixed(*m, 2) + " g/mol, ratio " + Fixed(*k, 3);
  const std::optional<double> tc = Read(in.tcKelvin), pc = Read(in.pcBar), w = Read(in.acentric);
  // Counts the texts that are not empty rather than the readable ones, so a mistyped constant is
  // reported instead of passing as absent. Two constants typed, or three with one unreadable, end
  // in the same message; none at all is accepted and leaves gas.critical alone.
  const int given =
      (in.tcKelvin.empty() ? 0 : 1) + (in.pcBar.empty() ? 0 : 1) + (in.acentric.empty() ? 0 : 1);
  if (given == 0) return true;
  if (given != 3 || !tc || !pc || !w || !(*tc > 0) || !(*pc > 0)) {
    problem =
        "give the critical temperature, the critical pressure and the acentric factor "
        "together, or none of them";
    return false;
  }
  // The constant counts pascals per bar, so 40 bar becomes 4,000,000 Pa. Only the acentric factor
  // may be zero or negative.
  gas.critical = standards::CriticalConstants{*tc, *pc * standards::kPaPerBar, *w};
  shown += ", Tc " + Fixed(*tc, 2) + " K, Pc " + Fixed(*pc, 2) + " bar a";
  return true;
}

// A style of the table brings its own xT, and the xT box is then not read at all. On failure `xt`
// keeps the value the caller gave it.
bool ReadValve(const CheckInputs& in, double& xt, std::string& shown, std::string& problem) {
  if (in.style != kTypedXt) {
    const standards::ValveStyle* s = standards::FindValveStyle(in.style);
    if (!s) {
      problem = "unknown valve style '" + in.style + "'";
      return false;
    }
    xt = s->xt;
    shown = s->name;
    return true;
  }
  const std::optional<double> typed = Read(in.xt);
  if (!typed || !(*typed > 0 && *typed <= 1)) {
    problem = "xT must lie above 0 and at most 1";
    return false;
  }
  xt = *typed;
  shown = kTypedXt;
  return true;
}

// The valve's size and its pipes (mm) as the standard takes them (m); nothing when none is typed.
bool ReadPiping(const CheckInputs& in, std::optional<standards::Piping>& piping, std::string& shown,
                std::string& problem) {
  // Nothing typed succeeds and leaves `piping` empty. A valve size alone is still checked, but
  // leaves it empty too. A pipe without a valve size fails, since an empty pipe box falls back on
  // that size.
  const bool anyPipe = !in.pipeInMm.empty() || !in.pipeOutMm.empty();
  if (in.valveMm.empty() && !anyPipe) return true;
  std::optional<double> valve = Read(in.valveMm);
  if (!valve || !(*valve > 0)) {
    problem = anyPipe ? "type the valve's size with its pipes, in mm"
                      : "the valve's size must be a length above 0 mm";
    return false;
  }
  if (!anyPipe) return true;  // between pipes of its own size: no reducers
  auto pipe = [&](const std::string& text, const char* side, double& mm) {
    // An empty side takes the valve's size: a 50 mm valve with only an 80 mm inlet pipe becomes
    // 0.05, 0.08 and 0.05 m. The lambda dereferences `valve`, so it may run only after the test
    // above.
    if (text.empty()) {
      mm = *valve;
      return true;
    }
    const std::optional<double> d = Read(text);
    if (!d || !(*d > 0)) {
      problem = std::string("the ") + side + " pipe must be a length above 0 mm";
      return false;
    }
    mm = *d;
    return true;
  };
  double in1 = 0, out2 = 0;
  if (!pipe(in.pipeInMm, "inlet", in1) || !pipe(in.pipeOutMm, "outlet", out2)) return false;
  piping = standards::Piping{*valve / 1000, in1 / 1000, out2 / 1000};
  shown = engine::NumberToText(*valve) + " mm valve, pipes " + engine::NumberToText(in1) +
          " mm in, " + engine::NumberToText(out2) + " mm out";
  return true;
}

bool ReadZ(const CheckInputs& in, std::optional<double>& z, std::string& problem) {
  // Leaving z empty hands the choice to the solve, which reports in zSource what it used.
  if (in.zChoice == ZChoice::PengRobinson) return true;
  z = Read(in.z);
  // The message repeats the limits as text, so a change of kLeastZ or kMostZ has to be made there
  // as well.
  if (!z || !(*z >= iec::kLeastZ && *z <= iec::kMostZ)) {
    problem = "Z must lie between 0.05 and 5";
    return false;
  }
  return true;
}

// The window's inputs that the standard's solve needs, present and readable.
bool CaseComplete(const DesignCase& d, std::string& missing) {
  // Stores only the first gap, in the order flow, CV, drop, inlet pressure, temperature, and skips
  // the box the mode solves for. The wording fits Evaluate's sentence: "Waiting for a flow in the
  // main window."
  auto need = [&](const std::string& text, const char* what) {
    if (Read(text)) return true;
    missing = what;
    return false;
  };
  if (d.mode != CalcType::ctFlow && !need(d.flowScfm, "a flow")) return false;
  if (d.mode != CalcType::ctCV && !need(d.cv, "a CV")) return false;
  if (d.mode != CalcType::ctPd && !need(d.dropPsi, "a pressure drop")) return false;
  return need(d.inletPsig, "an inlet pressure") && need(d.temperatureF, "a temperature");
}

// CaseComplete must have passed for the same case, because each reading is dereferenced untested.
// The quantity being solved for keeps its default; gas, xT, Z and piping are not set here but by
// Evaluate.
standards::GasSizingCase IecCase(const DesignCase& d) {
  using standards::Quantity;
  standards::GasSizingCase k;
  k.solve = d.mode == CalcType::ctFlow ? standards::Solve::Flow
            : d.mode == CalcType::ctCV ? standards::Solve::Kv
                                       : standards::Solve::Drop;
  k.inletPa = standards::ToSi(UnitOf(Quantity::Inlet, "psig"), *Read(d.inletPsig));
  k.kelvin = standards::ToSi(UnitOf(Quantity::Temperature, "F"), *Read(d.temperatureF));
  if (d.mode != CalcType::ctPd)
    k.dropPa = standards::ToSi(UnitOf(Quantity::Drop, "psi"), *Read(d.dropPsi));
  if (d.mode != CalcType::ctFlow)
    k.molarFlow = standards::ToSi(UnitOf(Quantity::Flow, "scfm"), *Read(d.flowScfm));
  // The solve works in Kv, the metric coefficient: a CV of 10 is a Kv of about 8.65.
  if (d.mode != CalcType::ctCV) k.kv = *Read(d.cv) * iec::kKvPerCv;
  return k;
}

const char* ZSourceText(standards::ZSource s) {
  // There is no default label, so a compiler can warn when a source is added to the enum but not
  // here. The last return also covers a value outside the enum.
  switch (s) {
    case standards::ZSource::Given:
      return "typed";
    case standards::ZSource::PengRobinson:
      return "Peng-Robinson";
    case standards::ZSource::IdealGas:
      break;
  }
  return "ideal gas";
}

// Needs a sized result, and the difference already worked out, because the last line prints it.
// The lines appear in the record in the order they are added.
void AddLines(CheckOutcome& o) {
  using standards::Quantity;
  const standards::GasSizingResult& r = o.iec;
  auto add = [&](std::string label, std::string value) {
    o.lines.push_back({std::move(label), std::move(value)});
  };
  const std::string cvText = Fixed(r.cv, 2), kvText = Fixed(r.kv, 2);
  switch (o.design.mode) {
    case CalcType::ctFlow:
      add("Flow, SCFM", Fixed(standards::FromSi(UnitOf(Quantity::Flow, "scfm"), r.molarFlow), 2));
      add("Flow, m3/min",
          Fixed(standards::FromSi(UnitOf(Quantity::Flow, "m3/min"), r.molarFlow), 3));
      add("CV (Kv)", cvText + " (" + kvText + ")");
      break;
    case CalcType::ctCV:
      add("CV", cvText);
      add("Kv", kvText);
      break;
    case CalcType::ctPd:
      // The constant counts pascals per psi, not kilopascals: a drop of 68,948 Pa reads 10.00 psi
      // here and 68.95 kPa on the next line.
      add("Pressure drop, psi", Fixed(r.dropPa / standards::kPaPerPsi, 2));
      add("Pressure drop, kPa", Fixed(r.dropPa / 1000, 2));
      add("CV (Kv)", cvText + " (" + kvText + ")");
      break;
  }
  add("Pressure drop ratio x", Fixed(r.x, 4));
  // With reducers the choking limit rests on xTP, which takes them into account, so that factor is
  // shown beside it; without them it is the valve's own xT.
  const bool piped = o.iecCase.piping.has_value();
  add("Choked at x = F\xCE\xB3\xC2\xB7xT",
      Fixed(r.xChoked, 4) + (piped ? " (xTP " + Fixed(r.xtp, 3) : " (xT " + Fixed(r.xt, 3)) + ")");
  add("Choked flow", r.choked ? "yes" : "no");
  add("Piping factor Fp, xTP",
      piped ? Fixed(r.fp, 4) + ", " + Fixed(r.xtp, 3) : "1, = xT (no reducers)");
  add("Expansion factor Y", Fixed(r.y, 4));
  add("Compressibility Z", Fixed(r.z, 4) + " (" + ZSourceText(r.zSource) + ")");
  add("Difference of the design", o.hasDifference ? Signed(o.differencePercent, 1) + " %" : "-");
}

// What the difference means for the engineer, by mode.
std::string Consequence(CalcType mode, double difference) {
  // Judge calls this only for a difference beyond its limit, so zero does not occur. The same sign
  // means different things by mode: a design CV of 12 against 10 asks for a larger valve, while a
  // design flow of 12 against 10 promises more than the valve passes.
  const bool high = difference > 0;
  switch (mode) {
    case CalcType::ctCV:
      return high ? "the design asks for a larger valve than the standard needs"
                  : "a valve of the design's CV may be too small";
    case CalcType::ctFlow:
      return high ? "the valve passes less than the design says"
                  : "the valve passes more than the design says";
    case CalcType::ctPd:
      break;
  }
  return high ? "the design overstates the drop" : "the drop is larger than the design says";
}

// Gathers up to two findings: the caution contradicts the standard on choking, or the results lie
// too far apart. Either one alone makes the verdict Disagree, so two results that match closely
// can still disagree over the caution.
void Judge(CheckOutcome& o) {
  const DesignCase& d = o.design;
  const standards::GasSizingResult& r = o.iec;
  std::vector<std::string> findings;
  if (r.choked && !d.caution) {
    findings.push_back("The standard finds the flow choked (x " + Fixed(r.x, 3) +
                       " reaches F\xCE\xB3\xC2\xB7xT " + Fixed(r.xChoked, 3) +
                       "), but the design shows no caution: its fixed 50 % limit is above this "
                       "valve's.");
  } else if (!r.choked && d.caution) {
    findings.push_back(
        "The design cautions of choked flow (drop above 50 % of the inlet), but "
        "by the standard the flow is not choked (x " +
        Fixed(r.x, 3) + " below F\xCE\xB3\xC2\xB7xT " + Fixed(r.xChoked, 3) + ").");
  }
  // The test is strict and ignores the sign: a difference of exactly kDisagreePercent, high or
  // low, still agrees.
  if (o.hasDifference && std::fabs(o.differencePercent) > kDisagreePercent) {
    findings.push_back("The design differs from the standard by " + Signed(o.differencePercent, 1) +
                       " %, more than " + Fixed(kDisagreePercent, 0) +
                       " %: " + Consequence(d.mode, o.differencePercent) + ".");
  }
  if (findings.empty()) {
    o.verdict = Verdict::Agree;
    o.verdictText = o.hasDifference
                        ? "The design and the standard agree within " + Fixed(kDisagreePercent, 0) +
                              " % (" + Signed(o.differencePercent, 1) + " %)."
                        : "The standard's result is shown; the design has none.";
    if (!o.hasDifference) o.verdictText += " " + d.message;
    return;
  }
  o.verdict = Verdict::Disagree;
  // Both findings can hold at once and are joined by a blank. The text is appended to, so
  // verdictText must be empty on entry, as Evaluate leaves it.
  for (const std::string& f : findings) {
    if (!o.verdictText.empty()) o.verdictText += " ";
    o.verdictText += f;
  }
}

}  // namespace

// Keeps each box twice: as typed, for the record and for IecCase, and as a number in `values`, for
// the design's formulas. An unreadable input stops before the sizing and leaves only a message.
DesignCase ReadDesign(const engine::CalcFields& f, CalcType mode) {
  DesignCase d;
  d.mode = mode;
  d.flowScfm = f.txtScfm.GetText();
  d.cv = f.txtCv.GetText();
  d.sg = f.txtSg.GetText();
  d.inletPsig = f.txtPsi.GetText();
  d.dropPsi = f.txtPdPsi.GetText();
  d.percent = f.txtPercent.GetText();
  d.temperatureF = f.txtF.GetText();

  // The boxes as the calculation reads them; the result box of the mode is not an input.
  engine::SizingValues& v = d.values;
  bool readable = true;
  // An empty box is no error here: it takes `empty` as it is, without scale or offset. An empty
  // inlet box therefore gives 0 psia, while a typed 0 gives AtmospherePsi. Note the order of the
  // last two parameters: the offset comes before the scale.
  auto take = [&](const std::string& text, double empty, double& target, double add = 0,
                  double scale = 1) {
    if (text.empty()) {
      target = empty;
      return;
    }
    if (std::optional<double> n = Read(text)) {
      target = *n * scale + add;
    } else {
      readable = false;
    }
  };
  // The formulas take the flow per hour, so 25 SCFM becomes 1500.
  if (mode != CalcType::ctFlow) take(d.flowScfm, 0, v.FlowScfh, 0, engine::kMinutesPerHour);
  if (mode != CalcType::ctCV) take(d.cv, 0, v.Cv);
  take(d.sg, 0, v.Sg);
  take(d.inletPsig, 0, v.InletPsia, engine::AtmospherePsi);
  // In drop mode both boxes are results. In the other modes the percentage counts only beside a
  // drop: with an empty drop box it is not read, so even unreadable text in it does no harm.
  if (mode != CalcType::ctPd && !d.dropPsi.empty()) {
    take(d.dropPsi, 0, v.DropPsi);
    take(d.percent, 0, v.DropPercent);
  }
  take(d.temperatureF, engine::NoTemperature, v.TemperatureF);
  if (!readable) {
    d.message = engine::kInvalidNumber;
    return d;
  }
  SizeByDesign(d);
  return d;
}

CheckOutcome Evaluate(const engine::CalcFields& f, CalcType mode, const CheckInputs& in) {
  CheckOutcome o;
  o.design = ReadDesign(f, mode);
  const DesignCase& d = o.design;

  standards::GasSizingCase k;
  double xt = iec::kDefaultXt;
  std::optional<double> z;
  std::optional<standards::Piping> piping;
  // The first failure stops the chain, so this order decides which problem is reported when there
  // are several. The choices are tested before the window's inputs, so a bad choice shows even
  // while the window is still empty.
  if (!ReadGas(in, k.gas, o.gasName, o.inputProblem) ||
      !ReadValve(in, xt, o.xtSource, o.inputProblem) || !ReadZ(in, z, o.inputProblem) ||
      !ReadPiping(in, piping, o.pipingText, o.inputProblem)) {
    o.verdict = Verdict::Refused;
    o.verdictText = "No check: " + o.inputProblem + ".";
    return o;
  }
  o.inputsValid = true;
  // Set before the case is known to be complete, because the record prints xT whenever inputsValid
  // is true.
  o.iecCase.xt = xt;
  std::string missing;
  if (!CaseComplete(d, missing)) {
    o.verdict = Verdict::Incomplete;
    o.verdictText = "Waiting for " + missing + " in the main window.";
    return o;
  }
  // The assignment below replaces the whole case, so the gas read earlier is set aside and put
  // back afterwards.
  const standards::GasProperties gas = k.gas;
  k = IecCase(d);
  k.gas = gas;
  k.xt = xt;
  k.z = z;
  k.piping = piping;
  o.iecCase = k;
  o.iec = standards::SizeGas(k);
  if (!o.iec.sized) {
    o.verdict = Verdict::Refused;
    o.verdictText = "The standard gives no result: " + o.iec.refusal + ".";
    if (d.hasResult)
      o.verdictText += " The design's result of " + d.resultText +
                       (*ResultUnit(mode) ? std::string(" ") + ResultUnit(mode) : std::string()) +
                       " does not hold for this case.";
    return o;
  }
  // Brings the standard's answer into the unit of d.result (SCFM, CV or psi), so the two can be
  // compared directly.
  switch (mode) {
    case CalcType::ctFlow:
      o.iecValue = standards::FromSi(UnitOf(standards::Quantity::Flow, "scfm"), o.iec.molarFlow);
      break;
    case CalcType::ctCV:
      o.iecValue = o.iec.cv;
      break;
    case CalcType::ctPd:
      o.iecValue = o.iec.dropPa / standards::kPaPerPsi;
      break;
  }
  // The difference is relative to the standard: a design CV of 11 against 10 gives +10 %. A zero
  // from the standard is skipped because it would be the divisor, and hasDifference then stays
  // false.
  if (d.hasResult && o.iecValue != 0) {
    o.differencePercent = (d.result - o.iecValue) / o.iecValue * 100;
    o.hasDifference = std::isfinite(o.differencePercent);
  }
  // Both calls read hasDifference, so they come after it is settled. The early returns above leave
  // `lines` empty, and the record then shows only the verdict and the choices.
  AddLines(o);
  Judge(o);
  return o;
}

namespace {

// "29.8", "-29.8", "(+3.2", "60534-2-1": a word that begins with a number (after a bracket
// and a sign).
bool StartsWithNumber(std::string_view word) {
  // Skips at most one bracket and then one sign, in that order: "(+3.2" passes, "+(3" does not.
  // The size is tested before each character, so an empty word or a lone "(" gives false.
  size_t i = 0;
  if (i < word.size() && (word[i] == '(' || word[i] == '[')) ++i;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
  return i < word.size() && word[i] >= '0' && word[i] <= '9';
}

// A number with nothing after it: the word that follows reads with it.
bool IsBareNumber(std::string_view word) {
  // The first test must come first: it is false for an empty word, on which back() is undefined.
  // "50" is bare, while "50%" and "2," are not.
  return StartsWithNumber(word) && word.back() >= '0' && word.back() <= '9';
}

// The "a" of "bar a" (absolute) or the "g" of "bar g" (gauge), with any punctuation after it.
bool IsPressureMark(std::string_view previous, std::string_view word) {
  if (previous != "bar" || word.empty() || (word[0] != 'a' && word[0] != 'g')) return false;
  // The search starts after the letter, so "a," and "g)." match but "at" does not.
  return word.find_first_not_of(".,;:)]", 1) == std::string_view::npos;
}

}  // namespace

// Turns some blanks into no-break spaces so that wrapping does not part a number from its
// neighbours. In "than 5 %: a" the blank before 5 joins because a number follows, the one after it
// joins because 5 is bare, and the one before "a" stays plain.
std::string KeepNumbersWithTheirWords(const std::string& text) {
  static constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
  std::string out;
  // A no-break space takes one byte more than a blank, so the extra room covers sixteen joins
  // before the string must grow.
  out.reserve(text.size() + 16);
  std::string_view previous;  // the word before the current blank
  size_t at = 0;
  // The "<=" gives a text that ends in a blank one more round with an empty word, which keeps that
  // blank. Words are views into `text`, so `previous` stays valid from round to round.
  while (at <= text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view word(text.data() + at, end - at);
    if (at > 0) {
      const bool join =
          !previous.empty() && !word.empty() &&
          (StartsWithNumber(word) || IsBareNumber(previous) || IsPressureMark(previous, word));
      out += join ? kNoBreakSpace : std::string_view(" ");
    }
    out += word;
    previous = word;
    at = end + 1;
  }
  return out;
}

const char* VerdictWord(Verdict v) {
  switch (v) {
    case Verdict::Incomplete:
      return "incomplete";
    case Verdict::Agree:
      return "agree";
    case Verdict::Disagree:
      return "disagree";
    case Verdict::Refused:
      break;
  }
  return "refused";
}

// These words fill the CSV's mode column, which is read back by a program, so they are part of a
// file format and not free wording.
const char* ModeWord(CalcType mode) {
  return mode == CalcType::ctFlow ? "flow" : mode == CalcType::ctCV ? "cv" : "drop";
}

std::vector<Section> RecordSections(const CheckOutcome& o, bool withCheck) {
  const DesignCase& d = o.design;
  std::vector<Section> sections;
  // An empty box prints "-" without a unit, so it cannot be taken for a zero.
  auto shown = [](const std::string& text, const char* unit) {
    return text.empty() ? std::string("-") : text + " " + unit;
  };
  auto orDash = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
  sections.push_back({"Process conditions",
                      {{"Calculated", d.mode == CalcType::ctFlow ? "flow"
                                      : d.mode == CalcType::ctCV ? "valve flow coefficient CV"
                                                                 : "pressure drop"},
                       {"Flow", shown(d.flowScfm, "SCFM (60 F, 14.696 psia)")},
                       {"Inlet pressure P1", shown(d.inletPsig, "psig")},
                       {"Pressure drop", shown(d.dropPsi, "psi")},
                       {"Drop of absolute inlet", shown(d.percent, "%")},
                       {"Inlet temperature", shown(d.temperatureF, "F")},
                       {"Specific gravity (air = 1)", orDash(d.sg)},
                       {"Valve CV", orDash(d.cv)}}});
  Section design{"Sizing by Brevanto's method", {}};
  if (d.hasResult) {
    std::string result = d.resultText;
    if (*ResultUnit(d.mode) != '\0') result += std::string(" ") + ResultUnit(d.mode);
    design.lines.push_back({"Result", result});
    // Only in this mode is d.result a CV, so only here does the factor give a Kv.
    if (d.mode == CalcType::ctCV)
      design.lines.push_back({"Kv", Fixed(d.result * iec::kKvPerCv, 2)});
    design.lines.push_back({"Caution", d.caution ? "drop exceeds 50% of absolute inlet pressure: "
                                                   "a choked flow condition can exist"
                                                 : "none"});
  } else {
    design.lines.push_back({"Result", "none: " + orDash(d.message)});
  }
  sections.push_back(std::move(design));
  if (!withCheck) return sections;
  Section standard{"Sizing by IEC 60534-2-1", {}};
  standard.lines.push_back({"Gas", orDash(o.gasName)});
  standard.lines.push_back({"Valve style", orDash(o.xtSource)});
  // Evaluate sets xt and inputsValid together; for refused choices there is no xT to show.
  if (o.inputsValid) standard.lines.push_back({"xT", Fixed(o.iecCase.xt, 3)});
  standard.lines.push_back({"Valve and pipes", o.pipingText.empty()
                                                   ? "pipes of the valve's size (no reducers)"
                                                   : o.pipingText});
  for (const Line& l : o.lines) standard.lines.push_back(l);
  standard.lines.push_back({"Verdict", std::string(VerdictWord(o.verdict)) + ": " + o.verdictText});
  sections.push_back(std::move(standard));
  return sections;
}

std::string SizingSummary(const CheckOutcome& o, bool withCheck, const std::string& date,
                          const std::string& version) {
  std::string s = "Brevanto sizing record\n";
  s += "Date: " + date + "\n";
  s += "Program: Brevanto " + version + "\n";
  // Built from the same sections as RecordSections returns, so a line added there appears here
  // without further change.
  for (const Section& section : RecordSections(o, withCheck)) {
    s += "\n" + section.title + "\n";
    for (const Line& l : section.lines) s += l.label + ": " + l.value + "\n";
  }
  return s;
}

std::string SizingRecordCsv(const CheckOutcome& o, const CheckInputs& in) {
  const DesignCase& d = o.design;
  // The box of the quantity solved for holds a result, not an input, so its cell stays empty. In
  // flow mode with a CV of 10 a row begins "flow,,10,".
  auto cell = [&](CalcType computed, const std::string& text) {
    return d.mode == computed ? std::string() : text;
  };
  const std::string mode = ModeWord(d.mode);
  const std::string flow = cell(CalcType::ctFlow, d.flowScfm);
  const std::string cv = cell(CalcType::ctCV, d.cv);
  const std::string drop = cell(CalcType::ctPd, d.dropPsi);
  std::string csv =
      "mode,flow [scfm],cv,sg,gas,mw,gamma,tc,pc,omega,inlet [psig],drop [psi],temp [F],xt,z,"
      "valve-size [mm],pipe-in [mm],pipe-out [mm],tag\n";
  // Both rows must keep to the header's nineteen columns. The seven commas after the gravity pass
  // over the six gas columns, and the six after the temperature pass over xT, Z and the three size
  // columns.
  csv += mode + "," + flow + "," + cv + "," + d.sg + ",,,,,,," + d.inletPsig + "," + drop + "," +
         d.temperatureF + ",,,,,,design\n";
  // Accepted choices are enough for this row, so a case that the standard refused is written too.
  if (o.inputsValid) {
    // A gas of the table by its name; a typed gas by its properties as the check read them (the
    // critical constants only when all three were given).
    auto number = [](const std::string& text) {
      const std::optional<double> v = Read(text);
      return v ? engine::NumberToText(*v) : std::string();
    };
    // Four commas keep the five property columns empty for a gas of the table. A typed gas does
    // the reverse: its name cell is cleared and the properties are filled.
    std::string gas = o.gasName, properties = ",,,,";
    if (in.gas == kTypedGas) {
      gas.clear();
      properties = number(in.molarMass) + "," + number(in.gamma) + ",";
      properties += o.iecCase.gas.critical
                        ? number(in.tcKelvin) + "," + number(in.pcBar) + "," + number(in.acentric)
                        : std::string(",,");
    }
    const std::string z = in.zChoice == ZChoice::Typed ? number(in.z) : std::string();
    // The valve's size and its pipes as typed, in mm, where the standard took them (an empty pipe
    // is of the valve's size for both); none without pipes.
    const std::string piping = o.iecCase.piping ? number(in.valveMm) + "," + number(in.pipeInMm) +
                                                      "," + number(in.pipeOutMm)
                                                : std::string(",,");
    csv += mode + "," + flow + "," + cv + ",," + gas + "," + properties + "," + d.inletPsig + "," +
           drop + "," + d.temperatureF + "," + engine::NumberToText(o.iecCase.xt) + "," + z + "," +
           piping + ",iec\n";
  }
  return csv;
}

}  // namespace check
