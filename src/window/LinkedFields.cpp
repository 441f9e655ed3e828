// The change handlers of the thirteen edit boxes. A change of any input makes the last result
// stale, so each handler first empties the result frame; the converting handlers then write
// the value in the other units of their frame. Nested handlers are stopped only by the flags
// of engine::State: a frame's idle flag (cleared while its frame converts), ClearingResults
// (while the result frame is emptied) and Calculating (no invalidation, no colours).
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/CheckedMath.h"
#include "engine/UnitMath.h"
#include "platform/model/AppError.h"
#include "window/Corvane.h"

namespace window {

using engine::State;
using platform::EntryField;

namespace {

constexpr double kM3PerScf = 0.02832;    // cubic metres per standard cubic foot
constexpr double kLitresPerScf = 28.32;  // litres per standard cubic foot
constexpr double kSecondsPerMinute = 60;

constexpr const char* kTemperatureInvalid = "The temperature that has been entered is invalid!";
constexpr const char* kInletInvalid = "The Inlet Pressure that has been entered is invalid!";
constexpr const char* kDropInvalid = "The Pressure drop that has been entered is invalid!";
constexpr const char* kFlowInvalid = "The Flow rate that has been entered is invalid!";

// A value beyond the double range fails here instead of reaching a text.
using engine::Checked;

double Value(const std::string& text) {
  return Checked(engine::TextToNumber(text));
}

// Form A: rounded to 15 significant digits first, then to Decimals places.
std::string FormA(double value) {
  return engine::FormatRounded(Checked(value));
}
// Form B: the double itself to Decimals places.
std::string FormB(double value) {
  return engine::FormatDecimals(Checked(value));
}
// A percentage of exactly 0 stands for "no value".
std::string Percentage(double p) {
  return p == 0 ? std::string() : FormB(p);
}

// The sibling boxes a handler writes, empties or colours: at most three, kept without a heap
// allocation because a handler description is built for every change event.
class FieldList {
 public:
  FieldList() = default;
  FieldList(std::initializer_list<EntryField*> fields) {
    for (EntryField* f : fields) Add(f);
  }
  void Add(EntryField* field) {
    if (size_ == fields_.size()) throw std::logic_error("a frame has at most three sibling boxes");
    fields_[size_++] = field;
  }
  EntryField* const* begin() const { return fields_.data(); }
  EntryField* const* end() const { return fields_.data() + size_; }

 private:
  std::array<EntryField*, 3> fields_{};
  size_t size_ = 0;
};

}  // namespace

struct TfrmCorvane::Conversion {
  bool engine::CalculatorState::*idle;
  EntryField& own;
  FieldList siblings;  // emptied when the own box is emptied or its text does not convert
  // Converts the handler's own text and writes the siblings; throws AppError on failure.
  std::function<void(const std::string& text)> write;
  FieldList converted;  // turn green afterwards
  const char* message;
  bool temperature = false;     // a lone "-" counts as empty
  bool needsInletIdle = false;  // the percentage follows the inlet pressure, never leads it
};

void TfrmCorvane::InvalidateResult() {
  if (State.Calculating) return;
  engine::ScopedFlag clearing(State.ClearingResults, true);
  // The radio buttons, not CalcType, tell which frame holds the result.
  if (rbFlow.Checked()) {
    engine::ClearFlowFields(*this);
  } else if (rbPd.Checked()) {
    engine::ClearDropFields(*this);
  } else {
    engine::ClearCvField(*this);
  }
  if (txtPercent.FontColor() == platform::clRed) {
    if (State.SavedPercentColor == platform::clBlack) {
      engine::SetEnteredColor(txtPercent);
    } else if (State.SavedPercentColor == platform::clGreen) {
      engine::SetConvertedColor(txtPercent);
    } else {
      engine::SetResultColor(txtPercent);
    }
  }
}

void TfrmCorvane::ConvertFrame(const Conversion& c) {
  if (State.ClearingResults || !(State.*c.idle)) return;
  if (c.needsInletIdle && !State.InletFrameIdle) return;
  InvalidateResult();
  engine::ScopedFlag busy(State.*c.idle, false);  // the frame is busy for the handler's duration
  if (!State.Calculating) engine::SetEnteredColor(c.own);

  const std::string text = c.own.GetText();
  if (text.empty() || (c.temperature && text == "-")) {
    for (EntryField* f : c.siblings) f->Clear();
    return;
  }
  try {
    c.write(text);
  } catch (const platform::AppError&) {
    dialogs_.ShowMessageDialog(c.message, platform::DialogKind::Warning);
    for (EntryField* f : c.siblings) f->Clear();
    return;
  }
  if (!State.Calculating) {
    for (EntryField* f : c.converted) engine::SetConvertedColor(*f);
  }
}

// --- temperature frame ---

void TfrmCorvane::txtFChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::TempFrameIdle,
                .own = txtF,
                .siblings = {&txtC},
                .write =
                    [this](const std::string& text) {
                      txtC.SetText(FormA(engine::FahrenheitToCelsius(Value(text))));
                    },
                .converted = {&txtC},
                .message = kTemperatureInvalid,
                .temperature = true});
}

void TfrmCorvane::txtCChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::TempFrameIdle,
                .own = txtC,
                .siblings = {&txtF},
                .write =
                    [this](const std::string& text) {
                      txtF.SetText(FormA(engine::CelsiusToFahrenheit(Value(text))));
                    },
                .converted = {&txtF},
                .message = kTemperatureInvalid,
                .temperature = true});
}

// --- inlet-pressure frame: the percentage follows, keeping its colour ---

void TfrmCorvane::txtPsiChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::InletFrameIdle,
                .own = txtPsi,
                .siblings = {&txtKpa, &txtPercent},
                .write =
                    [this](const std::string& text) {
                      txtKpa.SetText(FormA(engine::PsiToKpa(Value(text))));
                      txtPercent.SetText(Percentage(
                          engine::DropPercentOfInletText(txtPsi.GetText(), txtPdPsi.GetText())));
                    },
                .converted = {&txtKpa},
                .message = kInletInvalid});
}

void TfrmCorvane::txtKpaChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::InletFrameIdle,
                .own = txtKpa,
                .siblings = {&txtPsi, &txtPercent},
                .write =
                    [this](const std::string& text) {
                      txtPsi.SetText(FormA(engine::KpaToPsi(Value(text))));
                      // From the psi value as just rounded into txtPsi.
                      txtPercent.SetText(Percentage(
                          engine::DropPercentOfInletText(txtPsi.GetText(), txtPdPsi.GetText())));
                    },
                .converted = {&txtPsi},
                .message = kInletInvalid});
}

// --- pressure-drop frame ---

void TfrmCorvane::txtPdPsiChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::DropFrameIdle,
                .own = txtPdPsi,
                .siblings = {&txtPdKpa, &txtPercent},
                .write =
                    [this](const std::string& text) {
                      const double drop = Value(text);
                      txtPdKpa.SetText(FormA(engine::PsiToKpa(drop)));
                      txtPercent.SetText(
                          Percentage(engine::DropPercentOfInlet(txtPsi.GetText(), drop)));
                    },
                .converted = {&txtPdKpa, &txtPercent},
                .message = kDropInvalid});
}

void TfrmCorvane::txtPdKpaChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::DropFrameIdle,
                .own = txtPdKpa,
                .siblings = {&txtPdPsi, &txtPercent},
                .write =
                    [this](const std::string& text) {
                      const double drop = Checked(engine::KpaToPsi(Value(text)));
                      txtPdPsi.SetText(FormA(drop));
                      // The unrounded drop, not the text just written.
                      txtPercent.SetText(
                          Percentage(engine::DropPercentOfInlet(txtPsi.GetText(), drop)));
                    },
                .converted = {&txtPdPsi, &txtPercent},
                .message = kDropInvalid});
}

void TfrmCorvane::txtPercentChange(platform::Component&) {
  // An unusable percentage or inlet text gives a drop of 0, shown as two empty drop boxes.
  ConvertFrame({.idle = &engine::CalculatorState::DropFrameIdle,
                .own = txtPercent,
                .siblings = {&txtPdPsi, &txtPdKpa},
                .write =
                    [this](const std::string& text) {
                      const double drop = Checked(engine::DropFromPercent(txtPsi.GetText(), text));
                      const double kpa = Checked(engine::PsiToKpa(drop));
                      if (drop == 0) {
                        txtPdPsi.SetText("");
                        txtPdKpa.SetText("");
                      } else {
                        txtPdPsi.SetText(FormB(drop));
                        txtPdKpa.SetText(FormB(kpa));
                      }
                    },
                .converted = {&txtPdPsi, &txtPdKpa},
                .message = kDropInvalid,
                .needsInletIdle = true});
}

// --- flow frame: every unit comes from the SCFM value held as a double ---

// The flow frame's units in frame order, each with its way to and from SCFM.
struct FlowUnit {
  EntryField engine::CalcFields::*box;
  double (*toScfm)(double);    // the own value as SCFM; fails when it leaves the double range
  double (*fromScfm)(double);  // checked where it is written
};
const FlowUnit kFlowUnits[] = {
    {&engine::CalcFields::txtScfm, [](double v) { return v; }, [](double s) { return s; }},
    {&engine::CalcFields::txtM3min, [](double v) { return Checked(v / kM3PerScf); },
     [](double s) { return s * kM3PerScf; }},
    {&engine::CalcFields::txtLpm, [](double v) { return Checked(v / kLitresPerScf); },
     [](double s) { return s * kLitresPerScf; }},
    {&engine::CalcFields::txtLps,
     [](double v) { return Checked(Checked(v * kSecondsPerMinute) / kLitresPerScf); },
     [](double s) { return s * kLitresPerScf / kSecondsPerMinute; }},
};

void TfrmCorvane::ConvertFlow(std::size_t typed) {
  const FlowUnit& own = kFlowUnits[typed];
  FieldList others;  // the other three, in frame order
  for (const FlowUnit& unit : kFlowUnits)
    if (&unit != &own) others.Add(&(this->*unit.box));
  ConvertFrame({.idle = &engine::CalculatorState::FlowFrameIdle,
                .own = this->*own.box,
                .siblings = others,
                .write =
                    [this, &own](const std::string& text) {
                      const double scfm = own.toScfm(Value(text));
                      for (const FlowUnit& unit : kFlowUnits)
                        if (&unit != &own) (this->*unit.box).SetText(FormA(unit.fromScfm(scfm)));
                    },
                .converted = others,
                .message = kFlowInvalid});
}

void TfrmCorvane::txtScfmChange(platform::Component&) {
  ConvertFlow(0);
}
void TfrmCorvane::txtM3minChange(platform::Component&) {
  ConvertFlow(1);
}
void TfrmCorvane::txtLpmChange(platform::Component&) {
  ConvertFlow(2);
}
void TfrmCorvane::txtLpsChange(platform::Component&) {
  ConvertFlow(3);
}

// --- single-unit frames: only the stale result goes ---

void TfrmCorvane::txtCvChange(platform::Component&) {
  if (!State.ClearingResults) InvalidateResult();
}

void TfrmCorvane::txtSgChange(platform::Component&) {
  if (!State.ClearingResults) InvalidateResult();
}

}  // namespace window
