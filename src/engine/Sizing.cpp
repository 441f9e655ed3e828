#include "engine/Sizing.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/CheckedMath.h"
#include "engine/UnitMath.h"
#include "engine/commonUnit.h"
#include "platform/model/AppError.h"

namespace engine {
namespace {

constexpr double kMinutesPerHour = 60;
constexpr double kRankineOffset = 460;      // deg F to absolute; 460, not 459.67
constexpr double kSubcriticalCoeff = 1360;  // subcritical gas-flow equation
constexpr double kChokedCoeff = 830;        // choked gas-flow equation
constexpr double kChokedPercent = 50;       // drop, in percent of P1, above which flow chokes
constexpr double kLowestTemperatureF = -400;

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

// Keeps Calculating set for as long as the calculation runs, however it ends.
class CalculatingScope {
 public:
  CalculatingScope() { State.Calculating = true; }
  ~CalculatingScope() { State.Calculating = false; }
  CalculatingScope(const CalculatingScope&) = delete;
  CalculatingScope& operator=(const CalculatingScope&) = delete;
};

// The value of one box, or nothing when its text does not convert or the value leaves the
// double range (a flow of '1e307' SCFM is no longer a double once turned into SCFH).
template <typename Convert>
std::optional<double> ReadValue(const std::string& text, Convert convert) {
  try {
    const double value = convert(TextToNumber(text));
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  } catch (const platform::AppError&) {
    return std::nullopt;
  }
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

struct FailedCheck {
  const char* message;
  platform::EntryField* field;
};

// The six input checks, then the two range checks; the first that fails wins.
std::optional<FailedCheck> FirstFailedCheck(CalcFields& f) {
  const CalcType mode = State.calcType;
  if (mode != CalcType::ctFlow && !(State.FlowScfh > 0))
    return FailedCheck{"A flow rate is required for this calculation.", &f.txtScfm};
  if (!(State.Sg > 0))
    return FailedCheck{"A Specific Gravity value is required for this calculation.", &f.txtSg};
  if (!(State.InletPsia > 0))
    return FailedCheck{"An Inlet pressure value is required for this calculation.", &f.txtPsi};
  if (mode != CalcType::ctPd && !(State.DropPsi > 0))
    return FailedCheck{"A Pressure drop value is required for this calculation.", &f.txtPdPsi};
  if (State.TemperatureF == NoTemperature)
    return FailedCheck{"A Temperature value is required for this calculation.", &f.txtF};
  if (mode != CalcType::ctCV && !(State.Cv > 0))
    return FailedCheck{"A CV value is required for this calculation.", &f.txtCv};

  if (State.DropPsi > State.InletPsia - AtmospherePsi)
    return FailedCheck{
        "Pressure drop cannot exceed the Inlet pressure - Adjust the Inlet pressure and/or "
        "Pressure drop values",
        &f.txtPdPsi};
  if (State.TemperatureF < kLowestTemperatureF)
    return FailedCheck{"Set the Temperature to greater than -400 degrees farenheit.", &f.txtF};
  return std::nullopt;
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
  field.SetText(FormatDecimalsText(NumberToText(value)));
}

void CalculateFlow(CalcFields& f) {
  ClearFlowFields(f);
  const double cv = State.Cv, p1 = State.InletPsia, t = State.TemperatureF, g = State.Sg;
  double w;  // SCFH
  if (State.DropPercent > kChokedPercent) {
    const double s = CheckedSqrt(CheckedMul(kRankineOffset + t, g));
    const double n = CheckedMul(CheckedMul(kChokedCoeff, cv), p1);
    w = CheckedDiv(n, s);
  } else {
    w = CheckedMul(CheckedSqrt(SubcriticalRadicand(State.DropPsi, p1, t, g)),
                   CheckedMul(kSubcriticalCoeff, cv));
  }
  WriteResult(f.txtScfm, CheckedDiv(w, kMinutesPerHour));
}

void CalculateCv(CalcFields& f) {
  ClearCvField(f);
  const double root = CheckedSqrt(
      SubcriticalRadicand(State.DropPsi, State.InletPsia, State.TemperatureF, State.Sg));
  WriteResult(f.txtCv, CheckedDiv(State.FlowScfh, CheckedMul(root, kSubcriticalCoeff)));
}

void CalculateDrop(CalcFields& f, platform::DialogService& dialogs) {
  ClearDropFields(f);
  const double p1 = State.InletPsia;
  const double a = CheckedDiv(CheckedMul(kRankineOffset + State.TemperatureF, State.Sg), p1);
  const double b = CheckedDiv(State.FlowScfh, CheckedMul(kSubcriticalCoeff, State.Cv));
  const double x0 = CheckedMul(a, CheckedMul(b, b));
  const double x = CheckedDiv(x0, DropFactor(x0, p1));
  if (x > p1 - AtmospherePsi || x < 0) {
    if (!State.Silent) dialogs.ShowMessageDialog(kTooHigh, platform::DialogKind::Warning);
    return;
  }
  WriteResult(f.txtPdPsi, x);
}

}  // namespace

bool ReadInputs(CalcFields& f, platform::DialogService& dialogs) {
  if (ReadAll(f)) return true;
  if (!State.Silent) dialogs.ShowMessageDialog(kInvalidNumber, platform::DialogKind::Warning);
  return false;
}

void Calculate(CalcFields& f, platform::DialogService& dialogs) {
  if (!ReadInputs(f, dialogs)) return;
  CalculatingScope calculating;

  if (std::optional<FailedCheck> failed = FirstFailedCheck(f)) {
    if (!State.Silent && failed->field->CanFocus()) failed->field->SetFocus();
    if (!State.Silent) dialogs.ShowMessageDialog(failed->message, platform::DialogKind::Warning);
    return;
  }

  try {
    switch (State.calcType) {
      case CalcType::ctFlow:
        CalculateFlow(f);
        break;
      case CalcType::ctCV:
        CalculateCv(f);
        break;
      case CalcType::ctPd:
        CalculateDrop(f, dialogs);
        break;
    }
    if (!State.Silent) ShowChokedFlowCaution(f, dialogs);
  } catch (const platform::AppError& e) {
    if (!State.Silent) {
      dialogs.ShowMessageDialog("Unable to calculate - \"" + std::string(e.what()) + "\"",
                                platform::DialogKind::Error);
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
  if (!(percent > kChokedPercent)) return;
  if (!(f.txtPercent.FontColor() == platform::clRed))
    State.SavedPercentColor = f.txtPercent.FontColor();
  f.txtPercent.SetFontColor(platform::clRed);
  dialogs.ShowMessageDialog(kChokedCaution, platform::DialogKind::Warning);
}

}  // namespace engine
