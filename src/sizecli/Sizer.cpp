#include "sizecli/Sizer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/SizingMethod.h"
#include "engine/State.h"
#include "engine/UnitMath.h"
#include "platform/model/AppError.h"
#include "standards/ValveStyles.h"
#include "util/NumberChars.h"

namespace sizecli {
namespace {

using engine::CalcType;
using standards::kMinutesPerHour;
namespace iec = standards::iec60534;

// The inputs beyond the window's (gas, xT, Z) and each quantity in SI, read once: the IEC
// method takes them as given, without the window's two-decimal percentage box.
struct CaseInputs {
  std::optional<standards::GasProperties> gas;  // named or given by mw; nothing with sg
  double xt = iec::kDefaultXt;
  std::optional<double> z;
  std::optional<standards::Piping> piping;
  bool haveInlet = false;
  double flowSi = 0, inletSi = 0, dropSi = 0, kelvin = 0;
  std::string_view inletUnit;    // the unit the inlet pressure was written in
  std::optional<Unit> flowUnit;  // the flow result's unit asked for
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Called for every input of every case: the common text, empty or without blanks at its ends,
// is answered here.
inline std::string_view Trim(std::string_view s) {
  return s.empty() || (!IsBlank(s.front()) && !IsBlank(s.back())) ? s : TrimBlanks(s);
}

bool Refuse(CaseOutcome& out, const char* input, std::string message) {
  out.status = Status::Invalid;
  out.message = std::move(message);
  out.input = input;
  return false;
}

void Fail(CaseOutcome& out, Status s, std::string message, const char* input) {
  out.status = s;
  out.message = std::move(message);
  out.input = input;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// A plain decimal ("-12.34": digits with at most one point between digits) read directly: the
// window's reading of such a text is the double nearest to it, which from_chars gives too.
std::optional<double> PlainDecimal(std::string_view t) {
  constexpr size_t kLongest = 32;
  const size_t n = t.size();
  const size_t sign = n != 0 && t[0] == '-' ? 1 : 0;
  if (n <= sign || n > kLongest) return std::nullopt;
  // One pass: the digits as a whole number (wrapping beyond 19 digits, used only up to 15) and
  // where the point is.
  std::uint64_t digits = 0;
  size_t point = 0;
  size_t i = sign;
  const auto digit = [&](size_t at) { return static_cast<unsigned char>(t[at]) - unsigned{'0'}; };
  for (; i < n && digit(i) < 10; ++i) digits = digits * 10 + digit(i);
  if (i < n) {
    // A point between digits, then digits only.
    if (t[i] != '.' || i == sign || i + 1 == n) return std::nullopt;
    point = i;
    for (++i; i < n; ++i) {
      if (digit(i) >= 10) return std::nullopt;
      digits = digits * 10 + digit(i);
    }
  }
  // Up to 15 digits: the digits as a whole number and a power of ten are both exact doubles,
  // so their quotient is the correctly rounded value, the double nearest to the text.
  constexpr size_t kExactDigits = 15;
  if (n - sign - (point ? 1 : 0) <= kExactDigits) {
    static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double whole = static_cast<double>(digits);
    const double v = point ? whole / kPowers[n - 1 - point] : whole;
    return sign ? -v : v;
  }
  double v = 0;
  const auto r = util::FromChars(t.data(), t.data() + n, v);
  if (r.ec != std::errc() || r.ptr != t.data() + n) return std::nullopt;
  return v;
}

}  // namespace

// A number as the window reads a box (exactly TextToNumber's reading), finite.
std::optional<double> ReadNumber(std::string_view text) {
  if (std::optional<double> plain = PlainDecimal(text)) return plain;
  thread_local std::string buffer;
  buffer.assign(text);
  const std::optional<double> n = engine::TryTextToNumber(buffer);
  if (n && !std::isfinite(*n)) return std::nullopt;
  return n;
}

namespace {

std::optional<double> Number(std::string_view text) {
  return ReadNumber(text);
}

// A text the window has just written (a plain decimal) as it reads it back: directly where
// the text is a plain decimal, else through the window's own reading.
double ReadBack(const std::string& text) {
  if (const std::optional<double> plain = PlainDecimal(text)) return *plain;
  return engine::TextToNumber(text);
}

// A plain number (cv, sg, xt, z): nothing when empty.
bool ReadPlain(const char* input, std::string_view text, std::optional<double>& value,
               CaseOutcome& out) {
  text = Trim(text);
  value.reset();
  if (text.empty()) return true;
  value = Number(text);
  return value || Refuse(out, input, Quoted(text) + " is not a number");
}

// A value with its unit. `given` stays false for an empty text; the value is in the design
// unit (a drop in % stays a percentage), `si` in SI.
struct Quantified {
  bool given = false;
  bool percent = false;
  standards::UnitKind kind = standards::UnitKind::Plain;
  std::string_view unit;
  double number = 0;  // as written, in its unit
  double value = 0;
  double si = 0;
};

bool HasDigit(std::string_view s) {
  return s.find_first_of("0123456789") != std::string_view::npos;
}

bool ReadQuantity(Quantity q, std::string_view text, const Unit& fallback, Quantified& r,
                  CaseOutcome& out, const char* input = nullptr) {
  // The input's name, for a message only.
  const auto name = [&] { return input ? input : QuantityName(q); };
  r = Quantified{};
  text = Trim(text);
  if (text.empty()) return true;
  // A plain decimal has no unit: the common case, without looking for one. It ends in a digit,
  // so a text that ends in a unit is not read twice.
  const bool endsInDigit = text.back() >= '0' && text.back() <= '9';
  const std::optional<double> plainValue = endsInDigit ? PlainDecimal(text) : std::nullopt;
  Written w = plainValue ? Written{text, {}} : SplitUnit(text);
  Unit unit = fallback;
  if (!w.unit.empty()) {
    if (std::optional<Unit> found = FindUnit(q, w.unit)) {
      unit = *found;
    } else if (Number(text)) {
      w = {text, {}};  // "5E" is a number to the window: an exponent without digits
    } else if (w.number.empty() || HasDigit(w.unit)) {
      return Refuse(out, name(), Quoted(text) + " is not a number");
    } else {
      return Refuse(out, name(),
                    "unknown unit " + Quoted(w.unit) + " in " + Quoted(text) +
                        " (units: " + UnitList(q) + ")");
    }
  }
  const std::optional<double> n = plainValue ? plainValue : Number(w.number);
  if (!n) return Refuse(out, name(), Quoted(text) + " is not a number");
  r.given = true;
  r.kind = unit.kind;
  r.unit = unit.name;
  r.number = *n;
  r.percent = unit.kind == standards::UnitKind::Percent;
  const bool plain = unit.kind == standards::UnitKind::Plain;
  r.value = r.percent ? *n : plain ? ToDesignUnit(q, unit, *n) : 0;  // others: ConvertFlow
  r.si = r.percent ? 0 : standards::ToSi(unit, *n);
  if (std::isfinite(r.value) && std::isfinite(r.si)) return true;
  return Refuse(out, name(), Quoted(text) + " is beyond the range of numbers");
}

const standards::ValveStyle* FindStyle(std::string_view name) {
  for (const standards::ValveStyle& s : standards::ValveStyles()) {
    if (standards::EqualsIgnoringCase(s.name, name)) return &s;
  }
  return nullptr;
}

// A gas not in the table, from mw and gamma, with critical constants when tc, pc and omega
// are all given.
bool ReadCustomGas(const CaseText& in, CaseInputs& c, CaseOutcome& out) {
  if (in.mw.empty() && in.gamma.empty() && in.tc.empty() && in.pc.empty() && in.omega.empty())
    return true;  // the common case: no such gas, nothing to read
  std::optional<double> mw, gamma, tc, pc, omega;
  if (!ReadPlain("mw", in.mw, mw, out) || !ReadPlain("gamma", in.gamma, gamma, out) ||
      !ReadPlain("tc", in.tc, tc, out) || !ReadPlain("pc", in.pc, pc, out) ||
      !ReadPlain("omega", in.omega, omega, out))
    return false;
  if (!mw) {
    for (auto [name, v] : {std::pair{"gamma", gamma}, std::pair{"tc", tc}, std::pair{"pc", pc},
                           std::pair{"omega", omega}})
      if (v) return Refuse(out, name, std::string(name) + " describes a gas given by mw; give mw");
    return true;
  }
  if (!(*mw > 0)) return Refuse(out, "mw", "mw must be above 0 (g/mol)");
  if (!gamma) return Refuse(out, "gamma", "a gas given by mw needs its gamma (cp/cv) too");
  if (!(*gamma > 1 && *gamma < 2)) return Refuse(out, "gamma", "gamma must lie between 1 and 2");
  standards::GasProperties g{"the gas", *mw * 1e-3, *gamma, std::nullopt};
  if (tc || pc || omega) {
    if (!tc || !pc || !omega) return Refuse(out, "tc", "give tc, pc and omega together");
    if (!(*tc > 0)) return Refuse(out, "tc", "tc must be above 0 (K)");
    if (!(*pc > 0)) return Refuse(out, "pc", "pc must be above 0 (bar a)");
    if (!(*omega > -1 && *omega < 2))
      return Refuse(out, "omega", "omega must lie between -1 and 2");
    g.critical = standards::CriticalConstants{*tc, *pc * standards::kPaPerBar, *omega};
  }
  c.gas = g;
  return true;
}

// One of sg, gas and mw (or none, which the design method's own check answers).
bool ReadGas(const CaseText& in, CaseInputs& c, CaseOutcome& out) {
  const std::string_view gas = Trim(in.gas);
  const int given = !Trim(in.sg).empty() + !gas.empty() + !Trim(in.mw).empty();
  if (given > 1)
    return Refuse(out, gas.empty() ? "mw" : "gas", "give one of sg, gas and mw, not two");
  if (gas.empty()) return ReadCustomGas(in, c, out);
  if (!Trim(in.gamma).empty()) return Refuse(out, "gamma", "gamma goes with mw, not with gas");
  const standards::Gas* found = standards::FindGas(gas);
  if (!found)
    return Refuse(
        out, "gas",
        "unknown gas " + Quoted(gas) + " (gases: " + std::string(standards::GasList()) + ")");
  c.gas = standards::GasOf(*found);
  return true;
}

// The flow result's unit, for flow mode only.
bool ReadFlowUnit(const CaseText& in, CaseInputs& c, CaseOutcome& out) {
  const std::string_view name = Trim(in.flowUnit);
  if (name.empty()) return true;
  if (in.mode != CalcType::ctFlow)
    return Refuse(out, "flow-unit",
                  "flow-unit is the unit of the flow result; leave it empty in " +
                      std::string(ModeName(in.mode)) + " mode");
  c.flowUnit = FindUnit(Quantity::Flow, name);
  if (!c.flowUnit)
    return Refuse(out, "flow-unit",
                  "unknown unit " + Quoted(name) + " (units: " + UnitList(Quantity::Flow) + ")");
  return true;
}

// The sought quantity left empty, gas or sg, style or xt, and the IEC inputs in range.
bool ReadCaseInputs(const CaseText& in, CaseInputs& c, CaseOutcome& out) {
  const CalcType mode = in.mode;
  if ((mode == CalcType::ctFlow && !Trim(in.flow).empty()) ||
      (mode == CalcType::ctCV && !Trim(in.cv).empty()) ||
      (mode == CalcType::ctPd && !Trim(in.drop).empty())) {
    return Refuse(
        out, ModeName(mode),
        std::string(ModeName(mode)) + " mode computes the " + ModeName(mode) + "; leave it empty");
  }
  if (!ReadGas(in, c, out) || !ReadFlowUnit(in, c, out)) return false;
  const std::string_view style = Trim(in.style);
  std::optional<double> xt, z;
  if (!ReadPlain("xt", in.xt, xt, out) || !ReadPlain("z", in.z, z, out)) return false;
  if (!style.empty()) {
    if (xt) return Refuse(out, "style", "give xt or style, not both");
    const standards::ValveStyle* s = FindStyle(style);
    if (!s)
      return Refuse(out, "style",
                    "unknown valve style " + Quoted(style) +
                        " (styles: " + standards::ValveStyleList() + ")");
    xt = s->xt;
  }
  if (xt && !(*xt > 0 && *xt <= 1)) return Refuse(out, "xt", "xt must lie above 0 and at most 1");
  if (z && !(*z >= iec::kLeastZ && *z <= iec::kMostZ))
    return Refuse(out, "z", "z must lie between 0.05 and 5");
  c.xt = xt.value_or(iec::kDefaultXt);
  c.z = z;
  return true;
}

void AppendGeneral(std::string& s, double v, int digits) {
  char number[32];
  s.append(
      number,
      util::ToChars(number, number + sizeof number, v, std::chars_format::general, digits).ptr);
}

// Z for an actual flow: given, by the equation of state for a gas with critical constants, or 1.
std::pair<double, standards::ZSource> ActualZ(const CaseInputs& c, double kelvin, double pascal) {
  if (c.z) return {*c.z, standards::ZSource::Given};
  if (c.gas && c.gas->critical)
    return {standards::DecidePhase(*c.gas->critical, kelvin, pascal).z,
            standards::ZSource::PengRobinson};
  return {1, standards::ZSource::IdealGas};
}

// What a flow of the kind goes through: the molar mass from sg (a named gas gives its sg from its
// own molar mass), or Z, p1 and T1 at the inlet. The same for a flow given and a flow found.
standards::FlowBasis BasisOf(standards::UnitKind kind, double sg, double pascal, double kelvin,
                             const CaseInputs& c, standards::ZSource* source = nullptr) {
  standards::FlowBasis b;
  if (kind == standards::UnitKind::MassFlow) {
    b.molarMass = sg * standards::kAirMolarMass;
  } else if (kind == standards::UnitKind::ActualFlow) {
    const auto [z, from] = ActualZ(c, kelvin, pascal);
    b = {0, z, pascal, kelvin};
    if (source) *source = from;
  }
  return b;
}

// The percentage box the window fills from a drop in psi: 0 (empty) when there is no inlet
// pressure or the division fails.
double WindowPercent(bool haveInlet, double inletPsia, double drop) {
  if (!haveInlet || inletPsia == 0) return 0;
  const double p = (drop * 100) / inletPsia;
  return std::isfinite(p) ? p : 0;
}

// The value the window reads back from the percentage box, which holds p to two decimals. It
// only matters against 50, so the text is written only where the rounding decides that.
double ShownPercent(double p) {
  if (p < 50 || p > 50.006) return p;
  return ReadBack(engine::FormatDecimals(p));
}

// The drop as the window takes it: typed in psi, its percentage box follows; typed in %, the
// window writes the drop to two decimals into the psi box and reads it back. The IEC method
// gets the drop as given.
void TakeDrop(const Quantified& d, engine::SizingValues& v, CaseInputs& c) {
  if (!d.given) return;
  if (!d.percent) {
    v.DropPsi = d.value;
    v.DropPercent = ShownPercent(WindowPercent(c.haveInlet, v.InletPsia, d.value));
    c.dropSi = d.si;
    return;
  }
  const double drop = c.haveInlet ? (d.value / 100) * v.InletPsia : 0;
  if (drop != 0 && std::isfinite(drop)) {
    v.DropPsi = ReadBack(engine::FormatDecimals(drop));
    v.DropPercent = d.value;
  }
  c.dropSi = d.value / 100 * c.inletSi;
}

// An outlet pressure instead of the drop: the drop is the difference, in psi for the design
// method and in SI for the IEC method.
bool DropFromOutlet(CalcType mode, const Quantified& inlet, const Quantified& outlet,
                    Quantified& drop, CaseOutcome& out) {
  if (!outlet.given) return true;
  if (drop.given) return Refuse(out, "outlet", "give drop or outlet, not both");
  if (mode == CalcType::ctPd)
    return Refuse(out, "outlet", "drop mode computes the drop; leave outlet empty");
  if (!inlet.given) return true;  // the design method's check asks for the inlet
  drop.given = true;
  drop.value = inlet.value - outlet.value;
  drop.si = inlet.si - outlet.si;
  return true;
}

// A mass flow through the molar mass, an actual flow at the inlet through p1 V = Z n R T1,
// into an amount (mol/s) and the design method's scfm.
// The conversion is stated in the outcome: "= 1234.57 scfm (M 16.043 g/mol)".
bool ConvertFlow(std::string_view text, Quantified& flow, std::optional<double> sg,
                 const Quantified& inlet, const Quantified& temp, const CaseInputs& c,
                 CaseOutcome& out) {
  if (!flow.given || flow.kind == standards::UnitKind::Plain) return true;
  if (flow.kind == standards::UnitKind::MassFlow && (!sg || !(*sg > 0)))
    return Refuse(out, "flow", "a mass flow needs sg, gas or mw");
  if (flow.kind == standards::UnitKind::ActualFlow &&
      (!inlet.given || !temp.given || !(inlet.si > 0) || !(temp.si > 0)))
    return Refuse(out, "flow", "an actual flow needs the inlet pressure and temperature");
  const standards::FlowBasis basis = BasisOf(flow.kind, sg.value_or(0), inlet.si, temp.si, c);
  flow.si = standards::MolarFlow(*FindUnit(Quantity::Flow, flow.unit), flow.number, basis);
  flow.value = standards::FromSi(DesignUnit(Quantity::Flow), flow.si);
  if (!std::isfinite(flow.value))
    return Refuse(out, "flow", "the flow is beyond the range of numbers");
  out.flowScfm = flow.value;
  std::string& taken = out.flowTaken;
  taken.assign(Trim(text));
  taken += " = ";
  AppendGeneral(taken, flow.value, 9);
  taken += " scfm (";
  taken += FlowBasisText(flow.kind, basis);
  taken += ')';
  return true;
}

// The valve's size and its pipes, for the IEC method's Fp and xTP: the valve and both pipes,
// or either pipe alone (the other side then has no reducer); no pipe smaller than the valve.
bool ReadPiping(const CaseText& in, const DefaultUnits& units, Method method, CaseInputs& c,
                CaseOutcome& out) {
  if (in.valveSize.empty() && in.pipe.empty() && in.pipeIn.empty() && in.pipeOut.empty())
    return true;
  Quantified valve, pipe, pipeIn, pipeOut;
  const Quantity length = standards::kLength;
  if (!ReadQuantity(length, in.valveSize, units.valveSize, valve, out, "valve-size") ||
      !ReadQuantity(length, in.pipe, units.pipe, pipe, out, "pipe") ||
      !ReadQuantity(length, in.pipeIn, units.pipeIn, pipeIn, out, "pipe-in") ||
      !ReadQuantity(length, in.pipeOut, units.pipeOut, pipeOut, out, "pipe-out"))
    return false;
  const bool anyPipe = pipe.given || pipeIn.given || pipeOut.given;
  if (!valve.given) {
    if (!anyPipe) return true;
    const char* name = pipe.given ? "pipe" : pipeIn.given ? "pipe-in" : "pipe-out";
    return Refuse(out, name, std::string(name) + " needs valve-size, the valve's own size");
  }
  if (!anyPipe) return Refuse(out, "valve-size", "valve-size needs pipe, or pipe-in and pipe-out");
  if (pipe.given && (pipeIn.given || pipeOut.given))
    return Refuse(out, "pipe", "give pipe, or pipe-in and pipe-out, not both");
  if (method == Method::Design)
    return Refuse(out, "valve-size",
                  "valve-size and the pipes are for the IEC method (method iec or both)");
  if (!(valve.si > 0)) return Refuse(out, "valve-size", "valve-size must be above 0");
  if (pipe.given) pipeIn = pipeOut = pipe;
  const std::pair<const char*, const Quantified*> pipes[] = {
      {pipe.given ? "pipe" : "pipe-in", &pipeIn}, {pipe.given ? "pipe" : "pipe-out", &pipeOut}};
  for (const auto& [name, p] : pipes) {
    if (p->given && !(p->si >= valve.si))
      return Refuse(out, name,
                    std::string(name) +
                        " must be at least valve-size (a valve bigger than its "
                        "pipe has no reducer to size)");
  }
  c.piping = standards::Piping{valve.si, pipeIn.given ? pipeIn.si : valve.si,
                               pipeOut.given ? pipeOut.si : valve.si};
  return true;
}

// The window's reading order: flow, CV, SG, inlet, drop (and percentage), temperature; the
// first text that cannot be read stops it.
bool ReadAsTheWindowReads(const CaseText& in, const DefaultUnits& units, CaseInputs& c,
                          engine::SizingValues& v, CaseOutcome& out) {
  Quantified flow, inlet, drop, outlet, temp;
  std::optional<double> cv, sg;
  if (!ReadQuantity(Quantity::Flow, in.flow, units.flow, flow, out) ||
      !ReadPlain("cv", in.cv, cv, out) || !ReadPlain("sg", in.sg, sg, out) ||
      !ReadQuantity(Quantity::Inlet, in.inlet, units.inlet, inlet, out) ||
      !ReadQuantity(Quantity::Drop, in.drop, units.drop, drop, out) ||
      !ReadQuantity(Quantity::Inlet, in.outlet, units.outlet, outlet, out, "outlet") ||
      !ReadQuantity(Quantity::Temperature, in.temp, units.temp, temp, out))
    return false;
  if (c.gas) sg = c.gas->molarMass / standards::kAirMolarMass;
  if (!DropFromOutlet(in.mode, inlet, outlet, drop, out)) return false;
  if (!ConvertFlow(in.flow, flow, sg, inlet, temp, c, out)) return false;
  v.FlowScfh = flow.value * kMinutesPerHour;
  if (!std::isfinite(v.FlowScfh)) {
    Fail(out, Status::Warning, engine::kInvalidNumber, "flow");  // as the window overflows
    return false;
  }
  v.Cv = cv.value_or(0);
  v.Sg = sg.value_or(0);
  v.InletPsia = inlet.value;
  v.TemperatureF = temp.given ? temp.value : engine::NoTemperature;
  c.haveInlet = inlet.given;
  c.inletUnit = inlet.unit;
  c.flowSi = flow.si;
  c.inletSi = inlet.si;
  c.kelvin = temp.si;
  TakeDrop(drop, v, c);
  return true;
}

const char* InputName(engine::SizingInput i) {
  switch (i) {
    case engine::SizingInput::Flow:
      return "flow";
    case engine::SizingInput::Cv:
      return "cv";
    case engine::SizingInput::Sg:
      return "sg";
    case engine::SizingInput::Inlet:
      return "inlet";
    case engine::SizingInput::Drop:
      return "drop";
    case engine::SizingInput::Temperature:
      break;
  }
  return "temp";
}

// The design method's checks. The IEC method alone needs no more than an outlet above zero
// absolute, so the design's rule that the drop stays within the gauge inlet is left to it.
bool PassesChecks(CalcType mode, const engine::SizingValues& v, Method method, CaseOutcome& out) {
  std::optional<engine::FailedCheck> failed = engine::FirstFailedCheck(mode, v);
  if (failed && method == Method::Iec && failed->input == engine::SizingInput::Drop &&
      v.DropPsi > 0)
    failed.reset();
  if (!failed) return true;
  Fail(out, Status::Warning, failed->message, InputName(failed->input));
  return false;
}

void SizeByDesign(CalcType mode, const engine::SizingValues& v, const CaseInputs& c,
                  CaseOutcome& out) {
  try {
    switch (mode) {
      case CalcType::ctFlow:
        out.value = engine::FlowScfm(v);
        break;
      case CalcType::ctCV:
        out.value = engine::ValveCv(v);
        break;
      case CalcType::ctPd:
        out.value = engine::DropPsi(v);
        if (engine::DropOutOfRange(out.value, v.InletPsia))
          return Fail(out, Status::Warning, engine::kTooHigh, "drop");
        break;
    }
  } catch (const platform::AppError& e) {
    return Fail(out, Status::Error, engine::UnableToCalculate(e.what()), "");
  }
  out.hasResult = true;
  engine::AppendRounded(out.text, out.value, engine::State.Decimals);
  if (mode == CalcType::ctCV)
    engine::AppendRounded(out.kvText, out.value * iec::kKvPerCv, engine::State.Decimals);
  // The caution reads the percentage box after the result is written; in drop mode the
  // result's own handler has just filled it from the result's text.
  double shown = v.DropPercent;
  if (mode == CalcType::ctPd)
    shown = ShownPercent(WindowPercent(c.haveInlet, v.InletPsia, ReadBack(out.text)));
  if (engine::AboveChokedPercent(shown)) Fail(out, Status::Caution, engine::kChokedCaution, "drop");
}

standards::GasSizingCase IecCase(CalcType mode, const engine::SizingValues& v,
                                 const CaseInputs& c) {
  standards::GasSizingCase k;
  k.solve = mode == CalcType::ctFlow ? standards::Solve::Flow
            : mode == CalcType::ctCV ? standards::Solve::Kv
                                     : standards::Solve::Drop;
  k.inletPa = c.inletSi;
  k.kelvin = c.kelvin;
  k.dropPa = c.dropSi;
  k.molarFlow = c.flowSi;
  k.kv = v.Cv * iec::kKvPerCv;
  if (c.gas) {
    k.gas = *c.gas;
  } else {
    k.gas.molarMass = v.Sg * standards::kAirMolarMass;
    k.gas.name = "the gas";
  }
  k.xt = c.xt;
  k.z = c.z;
  k.piping = c.piping;
  return k;
}

// IEC 60534-2-1 on the case as given.
void CrossCheck(CalcType mode, const engine::SizingValues& v, const CaseInputs& c,
                CaseOutcome& out) {
  IecOutcome& r = out.iec;
  r.sizing = standards::SizeGas(IecCase(mode, v, c));
  const standards::GasSizingResult& s = r.sizing;
  if (!s.sized) {
    r.message = "IEC 60534-2-1: " + s.refusal;
    return;
  }
  r.done = true;
  switch (mode) {
    case CalcType::ctFlow:
      r.value = standards::FromSi(DesignUnit(Quantity::Flow), s.molarFlow);
      break;
    case CalcType::ctCV:
      r.value = s.cv;
      break;
    case CalcType::ctPd:
      r.value = s.dropPa / standards::kPaPerPsi;
      break;
  }
}

// Why a gas with critical constants is no gas at the inlet, from the IEC method's own decision
// where it ran, "" when it is a gas.
std::string Liquid(const CaseInputs& c, const CaseOutcome& out) {
  if (!c.gas || !c.gas->critical) return {};
  const standards::GasSizingResult& s = out.iec.sizing;
  if (s.phase == standards::Phase::Liquid) return s.refusal;
  if (out.iec.done) return {};
  return standards::PhaseRefusal(*c.gas, c.kelvin, c.inletSi);
}

// Pressures other than psi: metric (the inlet's unit family gives a drop's unit).
const Unit* MetricDropUnit(std::string_view inletUnit) {
  if (inletUnit.empty() ||
      (inletUnit.size() >= 3 && standards::EqualsIgnoringCase(inletUnit.substr(0, 3), "psi")))
    return nullptr;
  static const Unit kpa = *FindUnit(Quantity::Drop, "kPa");
  static const Unit bar = *FindUnit(Quantity::Drop, "bar");
  static const Unit mpa = *FindUnit(Quantity::Drop, "MPa");
  const char first = inletUnit[0];
  return first == 'b' || first == 'B' ? &bar : first == 'M' || first == 'm' ? &mpa : &kpa;
}

// The unit of the result beside the window's, for flow and drop mode (nullptr: the window's
// own); Kv or CV in cv mode is the same choice between metric and US.
struct AsUnit {
  const Unit* unit = nullptr;
  bool metric = false;
};
AsUnit ChooseUnit(CalcType mode, ResultUnits ru, const DefaultUnits& units,
                  std::string_view inletUnit) {
  static const Unit normal = *FindUnit(Quantity::Flow, "Nm3/h");
  static const Unit kpa = *FindUnit(Quantity::Drop, "kPa");
  const Unit* metricDrop = MetricDropUnit(inletUnit);
  const bool metric = ru == ResultUnits::Si || (ru == ResultUnits::AsGiven && metricDrop);
  if (ru == ResultUnits::Us) return {};
  if (mode == CalcType::ctFlow) {
    const Unit& f = units.flow;
    if (ru == ResultUnits::AsGiven && f.kind == standards::UnitKind::Plain &&
        f.name != DesignUnit(Quantity::Flow).name)
      return {&f, true};
    return {metric ? &normal : nullptr, metric};
  }
  if (mode == CalcType::ctPd) {
    const Unit& d = units.drop;
    if (ru == ResultUnits::AsGiven && d.kind == standards::UnitKind::Plain &&
        d.name != DesignUnit(Quantity::Drop).name)
      return {&d, true};
    if (ru == ResultUnits::Si) return {&kpa, true};
    return {metricDrop, metric};
  }
  return {nullptr, metric};
}

// The flow result in the unit flow-unit asks for, through the same basis as a flow given in it.
void FlowResultsIn(const Unit& u, double sg, const CaseInputs& c, CaseOutcome& out) {
  out.unitAs = u.name;
  if (u.kind != standards::UnitKind::Plain) {
    out.basisKind = u.kind;
    out.basis = BasisOf(u.kind, sg, c.inletSi, c.kelvin, c, &out.zSource);
    out.basisAs = FlowBasisText(u.kind, out.basis);
  }
  out.valueAs = standards::FlowIn(u, DesignToSi(Quantity::Flow, out.value), out.basis);
  out.iec.valueAs = standards::FlowIn(u, out.iec.sizing.molarFlow, out.basis);
  out.hasValueAs = out.hasResult;
}

// The results in the unit asked for: the design's from its scfm, CV or psi, the IEC method's
// from SI.
void ResultsAs(CalcType mode, ResultUnits ru, const DefaultUnits& units, const CaseInputs& c,
               double sg, CaseOutcome& out) {
  if (c.flowUnit) return FlowResultsIn(*c.flowUnit, sg, c, out);
  const AsUnit as = ChooseUnit(mode, ru, units, c.inletUnit);
  const standards::GasSizingResult& s = out.iec.sizing;
  if (mode == CalcType::ctCV) {
    out.unitAs = as.metric ? "Kv" : "CV";
    out.valueAs = as.metric ? out.value * iec::kKvPerCv : out.value;
    out.iec.valueAs = as.metric ? s.kv : s.cv;
  } else if (!as.unit) {
    out.unitAs = mode == CalcType::ctFlow ? "scfm" : "psi";
    out.valueAs = out.value;
    out.iec.valueAs = out.iec.value;
  } else {
    const Quantity q = mode == CalcType::ctFlow ? Quantity::Flow : Quantity::Drop;
    out.unitAs = as.unit->name;
    out.valueAs = standards::FromSi(*as.unit, DesignToSi(q, out.value));
    out.iec.valueAs = standards::FromSi(*as.unit, q == Quantity::Flow ? s.molarFlow : s.dropPa);
  }
  out.hasValueAs = out.hasResult;
}

}  // namespace

void CaseOutcome::Reset() {
  status = Status::Ok;
  message.clear();
  input = "";
  hasResult = false;
  value = 0;
  flowTaken.clear();
  flowScfm = 0;
  unitAs = {};
  hasValueAs = false;
  valueAs = 0;
  if (basisKind != standards::UnitKind::Plain) {
    basisAs.clear();
    basisKind = standards::UnitKind::Plain;
    basis = {};
    zSource = standards::ZSource::IdealGas;
  }
  iec.valueAs = 0;
  text.clear();
  kvText.clear();
  iec.done = false;
  iec.value = iec.differencePercent = 0;
  iec.hasDifference = false;
  iec.message.clear();
  iec.sizing = standards::GasSizingResult{};
}

std::string FlowBasisText(standards::UnitKind kind, const standards::FlowBasis& b) {
  std::string text;
  if (kind == standards::UnitKind::MassFlow) {
    text += "M ";
    AppendGeneral(text, b.molarMass * 1e3, 6);
    text += " g/mol";
  } else if (kind == standards::UnitKind::ActualFlow) {
    text += "Z ";
    AppendGeneral(text, b.z, 5);
    text += ", p1 ";
    AppendGeneral(text, b.pascal / 1e3, 6);
    text += " kPa, T1 ";
    AppendGeneral(text, b.kelvin, 6);
    text += " K";
  }
  return text;
}

const char* StatusName(Status s) {
  switch (s) {
    case Status::Ok:
      return "ok";
    case Status::Caution:
      return "caution";
    case Status::Warning:
      return "warning";
    case Status::Error:
      return "error";
    case Status::Invalid:
      break;
  }
  return "invalid";
}

const char* ResultUnit(CalcType mode) {
  switch (mode) {
    case CalcType::ctFlow:
      return "scfm";
    case CalcType::ctCV:
      return "";
    case CalcType::ctPd:
      break;
  }
  return "psi";
}

const char* ModeName(CalcType mode) {
  switch (mode) {
    case CalcType::ctFlow:
      return "flow";
    case CalcType::ctCV:
      return "cv";
    case CalcType::ctPd:
      break;
  }
  return "drop";
}

std::optional<CalcType> ParseMode(std::string_view name) {
  name = Trim(name);
  if (standards::EqualsIgnoringCase(name, "flow")) return CalcType::ctFlow;
  if (standards::EqualsIgnoringCase(name, "cv")) return CalcType::ctCV;
  if (standards::EqualsIgnoringCase(name, "drop") || standards::EqualsIgnoringCase(name, "pd"))
    return CalcType::ctPd;
  return std::nullopt;
}

void PrepareEngine() {
  engine::ResetState();
  engine::SetDecimalSeparator('.');
  engine::State.Decimals = 2;
}

void SizeCase(const CaseText& in, const DefaultUnits& units, Method method, CaseOutcome& out,
              ResultUnits resultUnits) {
  out.Reset();
  CaseInputs c;
  engine::SizingValues v{};
  if (!ReadCaseInputs(in, c, out) || !ReadAsTheWindowReads(in, units, c, v, out) ||
      !ReadPiping(in, units, method, c, out))
    return;
  if (!PassesChecks(in.mode, v, method, out)) return;
  if (method != Method::Design) CrossCheck(in.mode, v, c, out);
  // A gas that is a liquid at the inlet is sized by neither method.
  if (const std::string liquid = Liquid(c, out); !liquid.empty()) {
    out.iec.done = false;
    return Fail(out, Status::Error, liquid, "gas");
  }
  if (method != Method::Iec) SizeByDesign(in.mode, v, c, out);
  IecOutcome& iec = out.iec;
  if (iec.done && out.hasResult && iec.value != 0) {
    iec.differencePercent = (out.value - iec.value) / iec.value * 100;
    iec.hasDifference = true;
  }
  if (method == Method::Iec && !iec.done) Fail(out, Status::Error, iec.message, "");
  if (out.hasResult || iec.done) ResultsAs(in.mode, resultUnits, units, c, v.Sg, out);
}

}  // namespace sizecli
