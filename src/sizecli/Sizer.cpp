#include "sizecli/Sizer.h"

#include <array>
#include <cmath>
#include <optional>

#include "engine/SizingMethod.h"
#include "engine/State.h"
#include "engine/UnitMath.h"
#include "platform/model/AppError.h"
#include "sizecli/Iec.h"

namespace sizecli {
namespace {

using engine::CalcType;

constexpr double kMinutesPerHour = 60;
constexpr double kRankineToKelvin = 5.0 / 9.0;
constexpr double kFahrenheitToRankine = 459.67;

constexpr std::array kStyles = {
    ValveStyle{"globe", 0.72, "globe, contoured plug, flow tends to open"},
    ValveStyle{"globe-close", 0.55, "globe, contoured plug, flow tends to close"},
    ValveStyle{"globe-cage", 0.68, "globe, drilled-hole cage"},
    ValveStyle{"globe-vport", 0.70, "globe, V-port plug"},
    ValveStyle{"globe-double", 0.75, "globe, double port, ported plug"},
    ValveStyle{"angle", 0.72, "angle, contoured plug, flow tends to open"},
    ValveStyle{"angle-venturi", 0.20, "angle, venturi outlet"},
    ValveStyle{"ball", 0.42, "ball, full bore, 70 deg open"},
    ValveStyle{"segmented-ball", 0.30, "segmented ball, 70 deg open"},
    ValveStyle{"butterfly", 0.35, "butterfly, centred shaft, swing-through, 70 deg open"},
    ValveStyle{"butterfly-60", 0.42, "butterfly, centred shaft, swing-through, 60 deg open"},
    ValveStyle{"butterfly-fluted", 0.38, "butterfly, fluted vane, 70 deg open"},
    ValveStyle{"butterfly-eccentric", 0.35, "butterfly, eccentric shaft, offset seat, 70 deg"},
    ValveStyle{"eccentric-plug", 0.60, "rotary eccentric spherical plug, flow tends to open"},
};

// A value read from its text: nothing when empty, the window's value otherwise.
enum class Read { Empty, Value, NotANumber, BadUnit };

// Reads a number as the window reads a box: exactly TextToNumber's reading.
bool Number(std::string_view text, double& value) {
  thread_local std::string buffer;
  buffer.assign(text);
  const std::optional<double> number = engine::TryTextToNumber(buffer);
  if (!number) return false;
  value = *number;
  return true;
}

Read Quantify(Quantity q, std::string_view text, const Unit& fallback, double& value,
              bool& percent) {
  percent = false;
  if (text.empty()) return Read::Empty;
  Written w = SplitUnit(text);
  Unit unit = fallback;
  if (!w.unit.empty()) {
    if (std::optional<Unit> found = FindUnit(q, w.unit)) {
      unit = *found;
    } else if (Number(text, value)) {
      w = {text, {}};  // "5E" is a number to the window: an exponent without digits
    } else {
      return Read::BadUnit;
    }
  }
  percent = unit.percent;
  if (!Number(w.number, value)) return Read::NotANumber;
  value = ToWindowUnit(unit, value);
  return std::isfinite(value) ? Read::Value : Read::NotANumber;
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
  return engine::TextToNumber(engine::FormatDecimals(p));
}

void Fail(CaseOutcome& out, Status s, std::string message, const char* input) {
  out.status = s;
  out.message = std::move(message);
  out.input = input;
}

std::string BadUnit(Quantity q, std::string_view text) {
  return std::string("unknown unit in '") + std::string(text) + "' for " + QuantityName(q) +
         " (units: " + UnitList(q) + ")";
}

// The IEC cross-check on the working values the window's method used.
void CrossCheck(const CaseText& in, const engine::SizingValues& v, const Gas* gas,
                CaseOutcome& out) {
  IecOutcome& r = out.iec;
  iec::Conditions c{};
  c.p1Kpa = v.InletPsia * kPaPerPsi;
  c.kelvin = (v.TemperatureF + kFahrenheitToRankine) * kRankineToKelvin;
  c.molarMass = gas ? gas->molarMass : v.Sg * kAirMolarMass;
  c.gamma = gas ? gas->gamma : 1.4;
  c.xt = iec::kDefaultXt;
  if (!in.style.empty()) c.xt = FindStyle(in.style)->xt;
  double value = 0;
  if (!in.xt.empty() && Number(in.xt, value)) c.xt = value;
  c.z = 1;
  if (!in.z.empty() && Number(in.z, value)) {
    c.z = value;
  } else if (gas) {
    c.z = PengRobinsonZ(*gas, c.kelvin, c.p1Kpa);
    r.zFromEquationOfState = true;
  }
  r.xt = c.xt;
  r.z = c.z;
  r.gamma = c.gamma;
  r.molarMass = c.molarMass;
  if (const char* bad = iec::Invalid(c)) {
    r.message = std::string("IEC 60534-2-1: ") + bad;
    return;
  }
  const double normalM3h = v.FlowScfh * NormalM3PerScf();
  const double dpKpa = v.DropPsi * kPaPerPsi;
  iec::Result res{};
  switch (in.mode) {
    case CalcType::ctFlow:
      res = iec::Flow(c, v.Cv * iec::kKvPerCv, dpKpa);
      res.value /= NormalM3PerScf() * kMinutesPerHour;
      break;
    case CalcType::ctCV:
      res = iec::Kv(c, normalM3h, dpKpa);
      r.kv = res.value;
      res.value /= iec::kKvPerCv;
      break;
    case CalcType::ctPd:
      res = iec::Drop(c, normalM3h, v.Cv * iec::kKvPerCv);
      if (std::isnan(res.value)) {
        r.choked = true;
        r.message = "IEC 60534-2-1: the flow is above what the valve passes when choked";
        return;
      }
      res.value /= kPaPerPsi;
      break;
  }
  if (!std::isfinite(res.value)) {
    r.message = "IEC 60534-2-1: the result leaves the range of numbers";
    return;
  }
  r.done = true;
  r.value = res.value;
  r.choked = res.choked;
  if (out.hasResult && res.value != 0) {
    r.differencePercent = (out.value - res.value) / res.value * 100;
    r.hasDifference = true;
  }
}

}  // namespace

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
  if (name == "flow") return CalcType::ctFlow;
  if (name == "cv") return CalcType::ctCV;
  if (name == "drop" || name == "pd") return CalcType::ctPd;
  return std::nullopt;
}

void PrepareEngine() {
  engine::ResetState();
  engine::SetDecimalSeparator('.');
  engine::State.Decimals = 2;
}

const ValveStyle* FindStyle(std::string_view name) {
  for (const ValveStyle& s : kStyles) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

const ValveStyle* Styles(size_t& count) {
  count = kStyles.size();
  return kStyles.data();
}

std::string StyleList() {
  std::string list;
  for (const ValveStyle& s : kStyles) {
    if (!list.empty()) list += ", ";
    list += s.name;
  }
  return list;
}

void SizeCase(const CaseText& in, const DefaultUnits& units, Method method, CaseOutcome& out) {
  out.status = Status::Ok;
  out.message.clear();
  out.input = "";
  out.hasResult = false;
  out.value = 0;
  out.text.clear();
  out.kvText.clear();
  out.iec = IecOutcome{};

  // The sought quantity is what the case computes; a value for it would be ignored.
  const CalcType mode = in.mode;
  if ((mode == CalcType::ctFlow && !in.flow.empty()) ||
      (mode == CalcType::ctCV && !in.cv.empty()) || (mode == CalcType::ctPd && !in.drop.empty())) {
    Fail(out, Status::Invalid,
         std::string(ModeName(mode)) + " mode computes the " + ModeName(mode) + "; leave it empty",
         ModeName(mode));
    return;
  }
  // Inputs that are not the window's: gas, style, xt and z.
  const Gas* gas = nullptr;
  if (!in.gas.empty()) {
    if (!in.sg.empty()) return Fail(out, Status::Invalid, "give sg or gas, not both", "gas");
    gas = FindGas(in.gas);
    if (!gas) {
      std::string names;
      for (const Gas& g : GasTable()) names += (names.empty() ? "" : ", ") + std::string(g.name);
      return Fail(out, Status::Invalid,
                  "unknown gas '" + std::string(in.gas) + "' (gases: " + names + ")", "gas");
    }
  }
  if (!in.style.empty() && !FindStyle(in.style)) {
    return Fail(out, Status::Invalid,
                "unknown valve style '" + std::string(in.style) + "' (styles: " + StyleList() + ")",
                "style");
  }
  double scratch = 0;
  if (!in.xt.empty() && !Number(in.xt, scratch))
    return Fail(out, Status::Invalid, "xt '" + std::string(in.xt) + "' is not a number", "xt");
  if (!in.z.empty() && !Number(in.z, scratch))
    return Fail(out, Status::Invalid, "z '" + std::string(in.z) + "' is not a number", "z");

  // The window's reading order: flow, CV, SG, inlet, drop (and percentage), temperature. The
  // first text that does not convert stops it with the invalid-number warning.
  engine::SizingValues v{};
  double value = 0;
  bool percent = false;
  auto invalid = [&](const char* name) {
    Fail(out, Status::Warning, engine::kInvalidNumber, name);
  };

  switch (Quantify(Quantity::Flow, in.flow, units.flow, value, percent)) {
    case Read::BadUnit:
      return Fail(out, Status::Invalid, BadUnit(Quantity::Flow, in.flow), "flow");
    case Read::NotANumber:
      return invalid("flow");
    case Read::Value:
      v.FlowScfh = value * kMinutesPerHour;
      if (!std::isfinite(v.FlowScfh)) return invalid("flow");
      break;
    case Read::Empty:
      break;
  }
  if (!in.cv.empty() && !Number(in.cv, v.Cv)) return invalid("cv");
  if (gas) {
    v.Sg = gas->molarMass / kAirMolarMass;
  } else if (!in.sg.empty() && !Number(in.sg, v.Sg)) {
    return invalid("sg");
  }
  bool haveInlet = false;
  switch (Quantify(Quantity::Inlet, in.inlet, units.inlet, value, percent)) {
    case Read::BadUnit:
      return Fail(out, Status::Invalid, BadUnit(Quantity::Inlet, in.inlet), "inlet");
    case Read::NotANumber:
      return invalid("inlet");
    case Read::Value:
      v.InletPsia = value;
      haveInlet = true;
      break;
    case Read::Empty:
      break;
  }
  switch (Quantify(Quantity::Drop, in.drop, units.drop, value, percent)) {
    case Read::BadUnit:
      return Fail(out, Status::Invalid, BadUnit(Quantity::Drop, in.drop), "drop");
    case Read::NotANumber:
      // The window turns a percentage it cannot read into empty drop boxes.
      if (!percent) return invalid("drop");
      break;
    case Read::Value:
      if (percent) {
        // Typed into the percentage box: the window writes the drop to two decimals into the
        // psi box and reads it back; the percentage stays as typed.
        const double drop = haveInlet ? (value / 100) * v.InletPsia : 0;
        if (drop != 0 && std::isfinite(drop)) {
          v.DropPsi = engine::TextToNumber(engine::FormatDecimals(drop));
          v.DropPercent = value;
        }
      } else {
        v.DropPsi = value;
        v.DropPercent = ShownPercent(WindowPercent(haveInlet, v.InletPsia, value));
      }
      break;
    case Read::Empty:
      break;
  }
  switch (Quantify(Quantity::Temperature, in.temp, units.temp, value, percent)) {
    case Read::BadUnit:
      return Fail(out, Status::Invalid, BadUnit(Quantity::Temperature, in.temp), "temp");
    case Read::NotANumber:
      return invalid("temp");
    case Read::Value:
      v.TemperatureF = value;
      break;
    case Read::Empty:
      v.TemperatureF = engine::NoTemperature;
      break;
  }

  static constexpr std::array<const char*, 6> kInputNames = {"flow",  "cv",   "sg",
                                                             "inlet", "drop", "temp"};
  if (std::optional<engine::FailedCheck> failed = engine::FirstFailedCheck(mode, v)) {
    return Fail(out, Status::Warning, failed->message,
                kInputNames[static_cast<size_t>(failed->input)]);
  }

  if (method != Method::Iec) {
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
          if (engine::DropOutOfRange(out.value, v.InletPsia)) {
            Fail(out, Status::Warning, engine::kTooHigh, "drop");
            break;
          }
          break;
      }
      if (out.status == Status::Ok) {
        out.hasResult = true;
        engine::AppendRounded(out.text, out.value, engine::State.Decimals);
        if (mode == CalcType::ctCV)
          engine::AppendRounded(out.kvText, out.value * iec::kKvPerCv, engine::State.Decimals);
        // The caution reads the percentage box after the result is written; in drop mode the
        // result's own handler has just filled it from the result's text.
        double shown = v.DropPercent;
        if (mode == CalcType::ctPd) {
          shown =
              ShownPercent(WindowPercent(haveInlet, v.InletPsia, engine::TextToNumber(out.text)));
        }
        if (engine::AboveChokedPercent(shown)) {
          out.status = Status::Caution;
          out.message = engine::kChokedCaution;
          out.input = "drop";
        }
      }
    } catch (const platform::AppError& e) {
      Fail(out, Status::Error, engine::UnableToCalculate(e.what()), "");
    }
  }
  if (method == Method::Design) return;
  CrossCheck(in, v, gas, out);
  if (method == Method::Iec && !out.iec.done) Fail(out, Status::Error, out.iec.message, "");
}

}  // namespace sizecli
