// The change handlers of the thirteen edit boxes. A change of any input makes the last result
// stale, so each handler first empties the result frame; the converting handlers then write
// the value in the other units of their frame. Nested handlers are stopped only by the flags
// of engine::State: a frame's idle flag (cleared while its frame converts), ClearingResults
// (while the result frame is emptied) and Calculating (no invalidation, no colours).
#include <algorithm>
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
double Checked(double value) {
  return engine::detail::CheckedResult(value);
}

double Value(const std::string& text) {
  return Checked(engine::TextToNumber(text));
}

// Form A: rounded to 15 significant digits first, then to Decimals places.
std::string FormA(double value) {
  return engine::FormatDecimalsText(engine::NumberToText(Checked(value)));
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
  FieldList(std::initializer_list<EntryField*> fields) : size_(fields.size()) {
    if (size_ > fields_.size()) throw std::logic_error("a frame has at most three sibling boxes");
    std::copy(fields.begin(), fields.end(), fields_.begin());
  }
  EntryField* const* begin() const { return fields_.data(); }
  EntryField* const* end() const { return fields_.data() + size_; }

 private:
  std::array<EntryField*, 3> fields_{};
  size_t size_;
};

// Holds a frame busy for the handler's duration, however it ends.
class FrameBusy {
 public:
  explicit FrameBusy(bool& idle) : idle_(idle) { idle_ = false; }
  ~FrameBusy() { idle_ = true; }
  FrameBusy(const FrameBusy&) = delete;
  FrameBusy& operator=(const FrameBusy&) = delete;

 private:
  bool& idle_;
};

}  // namespace

struct TfrmCorvane::Conversion {
  bool engine::CalculatorState::*idle;
  EntryField& own;
  FieldList emptyWhenEmpty;
  // Converts the handler's own text and writes the siblings; throws AppError on failure.
  std::function<void(const std::string& text)> write;
  FieldList converted;  // turn green afterwards
  const char* message;
  FieldList emptyOnError;
  bool temperature = false;     // a lone "-" counts as empty
  bool needsInletIdle = false;  // the percentage follows the inlet pressure, never leads it
};

void TfrmCorvane::InvalidateResult() {
  if (State.Calculating) return;
  struct ClearingFlag {
    ClearingFlag() { State.ClearingResults = true; }
    ~ClearingFlag() { State.ClearingResults = false; }
  } clearing;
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
  FrameBusy busy(State.*c.idle);
  if (!State.Calculating) engine::SetEnteredColor(c.own);

  const std::string text = c.own.GetText();
  if (text.empty() || (c.temperature && text == "-")) {
    for (EntryField* f : c.emptyWhenEmpty) f->Clear();
    return;
  }
  try {
    c.write(text);
  } catch (const platform::AppError&) {
    dialogs_.ShowMessageDialog(c.message, platform::DialogKind::Warning);
    for (EntryField* f : c.emptyOnError) f->Clear();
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
                .emptyWhenEmpty = {&txtC},
                .write =
                    [this](const std::string& text) {
                      txtC.SetText(FormA(engine::FahrenheitToCelsius(Value(text))));
                    },
                .converted = {&txtC},
                .message = kTemperatureInvalid,
                .emptyOnError = {&txtC},
                .temperature = true});
}

void TfrmCorvane::txtCChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::TempFrameIdle,
                .own = txtC,
                .emptyWhenEmpty = {&txtF},
                .write =
                    [this](const std::string& text) {
                      txtF.SetText(FormA(engine::CelsiusToFahrenheit(Value(text))));
                    },
                .converted = {&txtF},
                .message = kTemperatureInvalid,
                .emptyOnError = {&txtF},
                .temperature = true});
}

// --- inlet-pressure frame: the percentage follows, keeping its colour ---

void TfrmCorvane::txtPsiChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::InletFrameIdle,
                .own = txtPsi,
                .emptyWhenEmpty = {&txtKpa, &txtPercent},
                .write =
                    [this](const std::string& text) {
                      txtKpa.SetText(FormA(engine::PsiToKpa(Value(text))));
                      txtPercent.SetText(Percentage(
                          engine::DropPercentOfInletText(txtPsi.GetText(), txtPdPsi.GetText())));
                    },
                .converted = {&txtKpa},
                .message = kInletInvalid,
                .emptyOnError = {&txtKpa, &txtPercent}});
}

void TfrmCorvane::txtKpaChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::InletFrameIdle,
                .own = txtKpa,
                .emptyWhenEmpty = {&txtPsi, &txtPercent},
                .write =
                    [this](const std::string& text) {
                      txtPsi.SetText(FormA(engine::KpaToPsi(Value(text))));
                      // From the psi value as just rounded into txtPsi.
                      txtPercent.SetText(Percentage(
                          engine::DropPercentOfInletText(txtPsi.GetText(), txtPdPsi.GetText())));
                    },
                .converted = {&txtPsi},
                .message = kInletInvalid,
                .emptyOnError = {&txtPsi, &txtPercent}});
}

// --- pressure-drop frame ---

void TfrmCorvane::txtPdPsiChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::DropFrameIdle,
                .own = txtPdPsi,
                .emptyWhenEmpty = {&txtPdKpa, &txtPercent},
                .write =
                    [this](const std::string& text) {
                      const double drop = Value(text);
                      txtPdKpa.SetText(FormA(engine::PsiToKpa(drop)));
                      txtPercent.SetText(
                          Percentage(engine::DropPercentOfInlet(txtPsi.GetText(), drop)));
                    },
                .converted = {&txtPdKpa, &txtPercent},
                .message = kDropInvalid,
                .emptyOnError = {&txtPdKpa, &txtPercent}});
}

void TfrmCorvane::txtPdKpaChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::DropFrameIdle,
                .own = txtPdKpa,
                .emptyWhenEmpty = {&txtPdPsi, &txtPercent},
                .write =
                    [this](const std::string& text) {
                      const double drop = Checked(engine::KpaToPsi(Value(text)));
                      txtPdPsi.SetText(FormA(drop));
                      // The unrounded drop, not the text just written.
                      txtPercent.SetText(
                          Percentage(engine::DropPercentOfInlet(txtPsi.GetText(), drop)));
                    },
                .converted = {&txtPdPsi, &txtPercent},
                .message = kDropInvalid,
                .emptyOnError = {&txtPdPsi, &txtPercent}});
}

void TfrmCorvane::txtPercentChange(platform::Component&) {
  // An unusable percentage or inlet text gives a drop of 0, shown as two empty drop boxes.
  ConvertFrame({.idle = &engine::CalculatorState::DropFrameIdle,
                .own = txtPercent,
                .emptyWhenEmpty = {&txtPdPsi, &txtPdKpa},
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
                .emptyOnError = {&txtPdPsi, &txtPdKpa},
                .needsInletIdle = true});
}

// --- flow frame: every unit comes from the SCFM value held as a double ---

void TfrmCorvane::txtScfmChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::FlowFrameIdle,
                .own = txtScfm,
                .emptyWhenEmpty = {&txtM3min, &txtLpm, &txtLps},
                .write =
                    [this](const std::string& text) {
                      const double scfm = Value(text);
                      txtM3min.SetText(FormA(scfm * kM3PerScf));
                      txtLpm.SetText(FormA(scfm * kLitresPerScf));
                      txtLps.SetText(FormA(scfm * kLitresPerScf / kSecondsPerMinute));
                    },
                .converted = {&txtM3min, &txtLpm, &txtLps},
                .message = kFlowInvalid,
                .emptyOnError = {&txtM3min, &txtLpm, &txtLps}});
}

void TfrmCorvane::txtM3minChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::FlowFrameIdle,
                .own = txtM3min,
                .emptyWhenEmpty = {&txtScfm, &txtLpm, &txtLps},
                .write =
                    [this](const std::string& text) {
                      const double scfm = Checked(Value(text) / kM3PerScf);
                      txtScfm.SetText(FormA(scfm));
                      txtLpm.SetText(FormA(scfm * kLitresPerScf));
                      txtLps.SetText(FormA(scfm * kLitresPerScf / kSecondsPerMinute));
                    },
                .converted = {&txtScfm, &txtLpm, &txtLps},
                .message = kFlowInvalid,
                .emptyOnError = {&txtScfm, &txtLpm, &txtLps}});
}

void TfrmCorvane::txtLpmChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::FlowFrameIdle,
                .own = txtLpm,
                .emptyWhenEmpty = {&txtScfm, &txtM3min, &txtLps},
                .write =
                    [this](const std::string& text) {
                      const double scfm = Checked(Value(text) / kLitresPerScf);
                      txtScfm.SetText(FormA(scfm));
                      txtM3min.SetText(FormA(scfm * kM3PerScf));
                      txtLps.SetText(FormA(scfm * kLitresPerScf / kSecondsPerMinute));
                    },
                .converted = {&txtScfm, &txtM3min, &txtLps},
                .message = kFlowInvalid,
                .emptyOnError = {&txtScfm, &txtM3min, &txtLps}});
}

void TfrmCorvane::txtLpsChange(platform::Component&) {
  ConvertFrame({.idle = &engine::CalculatorState::FlowFrameIdle,
                .own = txtLps,
                .emptyWhenEmpty = {&txtScfm, &txtM3min, &txtLpm},
                .write =
                    [this](const std::string& text) {
                      const double scfm =
                          Checked(Checked(Value(text) * kSecondsPerMinute) / kLitresPerScf);
                      txtScfm.SetText(FormA(scfm));
                      txtM3min.SetText(FormA(scfm * kM3PerScf));
                      txtLpm.SetText(FormA(scfm * kLitresPerScf));
                    },
                .converted = {&txtScfm, &txtM3min, &txtLpm},
                .message = kFlowInvalid,
                .emptyOnError = {&txtScfm, &txtM3min, &txtLpm}});
}

// --- single-unit frames: only the stale result goes ---

void TfrmCorvane::txtCvChange(platform::Component&) {
  if (!State.ClearingResults) InvalidateResult();
}

void TfrmCorvane::txtSgChange(platform::Component&) {
  if (!State.ClearingResults) InvalidateResult();
}

}  // namespace window
