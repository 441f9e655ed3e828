#include "engine/Sizing.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/UnitMath.h"
#include "engine/commonUnit.h"
#include "platform/model/AppError.h"

namespace engine {

namespace {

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

void WriteResult(platform::EntryField& field, double value) {
  field.SetText(FormatRounded(value));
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
  // An empty box, or a text that does not read as a number, holds no percentage to warn of.
  const double percent = TryTextToNumber(f.txtPercent.GetText()).value_or(0);
  if (!AboveChokedPercent(percent)) return;
  if (!(f.txtPercent.FontColor() == platform::clRed))
    State.SavedPercentColor = f.txtPercent.FontColor();
  f.txtPercent.SetFontColor(platform::clRed);
  dialogs.ShowMessageDialog(kChokedCaution, platform::DialogKind::Warning);
}

}  // namespace engine
