#include "engine/Sizing.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/CheckedMath.h"
#include "engine/UnitMath.h"
#include "engine/commonUnit.h"
#include "platform/model/AppError.h"

namespace engine {

const char* const kInvalidNumber =
    "An invalid (non numeric) value has been entered. - Check that all entries are numbers "
    "only.";
const char* const kTooHigh =
    "The flow required for the given CV value is too high - Increase the CV and/or reduce the "
    "Flow and/or Increase the Inlet pressure";
const char* const kChokedCaution =
    "CAUTION: Pressure drop exceeds 50% of absolute inlet pressure.\r\n"
    "A choked flow condition can exist and Flow calculations will reflect this.\r\n\r\n"
    "Unless the valve is venting to atmosphere it is recommended that a valve with a higher CV "
    "is used and/or the Pressure drop reduced.";

namespace {

constexpr double kMinutesPerHour = 60;
constexpr double kRankineOffset = 460;      // deg F to absolute; 460, not 459.67
constexpr double kSubcriticalCoeff = 1360;  // subcritical gas-flow equation
constexpr double kChokedCoeff = 830;        // choked gas-flow equation
constexpr double kChokedPercent = 50;       // drop, in percent of P1, above which flow chokes
constexpr double kLowestTemperatureF = -400;

// The value of one box, or nothing when its text does not convert or the value leaves the
// double range (a flow of '1e307' SCFM is no longer a double once turned into SCFH).
template <typename Convert>
std::optional<double> ReadValue(const std::string& text, Convert convert) {
  const std::optional<double> number = TryTextToNumber(text);
  if (!number) return std::nullopt;
  const double value = convert(*number);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

double Same(double v) {
  return v;
}

// Reads one box into a working value; false leaves the working value as it was.
template <typename Convert>
bool ReadInto(const platform::EntryField& field, double emptyValue, double& target,
              Convert convert) {
  const std::string& text = field.GetText();
  if (text.empty()) {
    target = emptyValue;
    return true;
  }
  std::optional<double> value = ReadValue(text, convert);
  if (!value) return false;
  target = *value;
  return true;
}

bool ReadAll(CalcFields& f) {
  if (!ReadInto(f.txtScfm, 0, State.FlowScfh, [](double v) { return v * kMinutesPerHour; }))
    return false;
  if (!ReadInto(f.txtCv, 0, State.Cv, Same)) return false;
  if (!ReadInto(f.txtSg, 0, State.Sg, Same)) return false;
  if (!ReadInto(f.txtPsi, 0, State.InletPsia, [](double v) { return v + AtmospherePsi; }))
    return false;
  if (f.txtPdPsi.GetText().empty()) {
    State.DropPsi = 0;  // the percentage is left as it was
  } else {
    if (!ReadInto(f.txtPdPsi, 0, State.DropPsi, Same)) return false;
    if (!ReadInto(f.txtPercent, 0, State.DropPercent, Same)) return false;
  }
  return ReadInto(f.txtF, NoTemperature, State.TemperatureF, Same);
}

platform::EntryField& BoxOf(CalcFields& f, SizingInput input) {
  switch (input) {
    case SizingInput::Flow:
      return f.txtScfm;
    case SizingInput::Cv:
      return f.txtCv;
    case SizingInput::Sg:
      return f.txtSg;
    case SizingInput::Inlet:
      return f.txtPsi;
    case SizingInput::Drop:
      return f.txtPdPsi;
    case SizingInput::Temperature:
      break;
  }
  return f.txtF;
}

// 1 - d / (2 P1), evaluated in exactly this order so that every result keeps its last digit.
double DropFactor(double drop, double p1) {
  return 1 - CheckedMul(CheckedDiv(CheckedDiv(CheckedMul(drop, 100), p1), 1000), 5);
}

// ((dP x F) x P1) / ((460 + T) x G), the part under the root of the subcritical equation.
double SubcriticalRadicand(double drop, double p1, double t, double g) {
  const double factor = DropFactor(drop, p1);
  return CheckedDiv(CheckedMul(CheckedMul(drop, factor), p1), CheckedMul(kRankineOffset + t, g));
}

void WriteResult(platform::EntryField& field, double value) {
  field.SetText(ResultText(value));
}

void Warn(platform::DialogService& dialogs, const char* text) {  // quiet while Silent
  if (!State.Silent) dialogs.ShowMessageDialog(text, platform::DialogKind::Warning);
}

}  // namespace

SizingValues WorkingValues(const CalculatorState& s) {
  return {.FlowScfh = s.FlowScfh,
          .Cv = s.Cv,
          .Sg = s.Sg,
          .InletPsia = s.InletPsia,
          .DropPsi = s.DropPsi,
          .TemperatureF = s.TemperatureF,
          .DropPercent = s.DropPercent};
}

std::optional<FailedCheck> FirstFailedCheck(CalcType mode, const SizingValues& v) {
  if (mode != CalcType::ctFlow && !(v.FlowScfh > 0))
    return FailedCheck{"A flow rate is required for this calculation.", SizingInput::Flow};
  if (!(v.Sg > 0))
    return FailedCheck{"A Specific Gravity value is required for this calculation.",
                       SizingInput::Sg};
  if (!(v.InletPsia > 0))
    return FailedCheck{"An Inlet pressure value is required for this calculation.",
                       SizingInput::Inlet};
  if (mode != CalcType::ctPd && !(v.DropPsi > 0))
    return FailedCheck{"A Pressure drop value is required for this calculation.",
                       SizingInput::Drop};
  if (v.TemperatureF == NoTemperature)
    return FailedCheck{"A Temperature value is required for this calculation.",
                       SizingInput::Temperature};
  if (mode != CalcType::ctCV && !(v.Cv > 0))
    return FailedCheck{"A CV value is required for this calculation.", SizingInput::Cv};

  if (v.DropPsi > v.InletPsia - AtmospherePsi)
    return FailedCheck{
        "Pressure drop cannot exceed the Inlet pressure - Adjust the Inlet pressure and/or "
        "Pressure drop values",
        SizingInput::Drop};
  if (v.TemperatureF < kLowestTemperatureF)
    return FailedCheck{"Set the Temperature to greater than -400 degrees farenheit.",
                       SizingInput::Temperature};
  return std::nullopt;
}

double FlowScfm(const SizingValues& v) {
  const double cv = v.Cv, p1 = v.InletPsia, t = v.TemperatureF, g = v.Sg;
  double w;  // SCFH
  if (AboveChokedPercent(v.DropPercent)) {
    const double s = CheckedSqrt(CheckedMul(kRankineOffset + t, g));
    const double n = CheckedMul(CheckedMul(kChokedCoeff, cv), p1);
    w = CheckedDiv(n, s);
  } else {
    w = CheckedMul(CheckedSqrt(SubcriticalRadicand(v.DropPsi, p1, t, g)),
                   CheckedMul(kSubcriticalCoeff, cv));
  }
  return CheckedDiv(w, kMinutesPerHour);
}

double ValveCv(const SizingValues& v) {
  const double root =
      CheckedSqrt(SubcriticalRadicand(v.DropPsi, v.InletPsia, v.TemperatureF, v.Sg));
  return CheckedDiv(v.FlowScfh, CheckedMul(root, kSubcriticalCoeff));
}

double DropPsi(const SizingValues& v) {
  const double p1 = v.InletPsia;
  const double a = CheckedDiv(CheckedMul(kRankineOffset + v.TemperatureF, v.Sg), p1);
  const double b = CheckedDiv(v.FlowScfh, CheckedMul(kSubcriticalCoeff, v.Cv));
  const double x0 = CheckedMul(a, CheckedMul(b, b));
  return CheckedDiv(x0, DropFactor(x0, p1));
}

bool DropOutOfRange(double drop, double inletPsia) {
  return drop > inletPsia - AtmospherePsi || drop < 0;
}

bool AboveChokedPercent(double percent) {
  return percent > kChokedPercent;
}

std::string ResultText(double value) {
  return FormatDecimalsText(NumberToText(value));
}

std::string UnableToCalculate(const char* message) {
  return "Unable to calculate - \"" + std::string(message) + "\"";
}

bool ReadInputs(CalcFields& f, platform::DialogService& dialogs) {
  if (ReadAll(f)) return true;
  Warn(dialogs, kInvalidNumber);
  return false;
}

void Calculate(CalcFields& f, platform::DialogService& dialogs) {
  if (!ReadInputs(f, dialogs)) return;
  // Calculating holds while the calculation runs, however it ends.
  ScopedFlag calculating(State.Calculating, true);
  const SizingValues v = WorkingValues(State);

  if (std::optional<FailedCheck> failed = FirstFailedCheck(State.calcType, v)) {
    platform::EntryField& box = BoxOf(f, failed->input);
    if (!State.Silent && box.CanFocus()) box.SetFocus();
    Warn(dialogs, failed->message);
    return;
  }

  try {
    switch (State.calcType) {
      case CalcType::ctFlow:
        ClearFlowFields(f);
        WriteResult(f.txtScfm, FlowScfm(v));
        break;
      case CalcType::ctCV:
        ClearCvField(f);
        WriteResult(f.txtCv, ValveCv(v));
        break;
      case CalcType::ctPd: {
        ClearDropFields(f);
        const double drop = DropPsi(v);
        if (DropOutOfRange(drop, v.InletPsia))
          Warn(dialogs, kTooHigh);
        else
          WriteResult(f.txtPdPsi, drop);
        break;
      }
    }
    if (!State.Silent) ShowChokedFlowCaution(f, dialogs);
  } catch (const platform::AppError& e) {
    if (!State.Silent) {
      dialogs.ShowMessageDialog(UnableToCalculate(e.what()), platform::DialogKind::Error);
    }
  }
}

void ShowChokedFlowCaution(CalcFields& f, platform::DialogService& dialogs) {
  double percent = 0;
  const std::string& text = f.txtPercent.GetText();
  if (!text.empty()) {
    try {
      percent = TextToNumber(text);
    } catch (const platform::AppError&) {
      percent = 0;
    }
  }
  if (!AboveChokedPercent(percent)) return;
  if (!(f.txtPercent.FontColor() == platform::clRed))
    State.SavedPercentColor = f.txtPercent.FontColor();
  f.txtPercent.SetFontColor(platform::clRed);
  dialogs.ShowMessageDialog(kChokedCaution, platform::DialogKind::Warning);
}

}  // namespace engine
