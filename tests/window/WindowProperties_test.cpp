// Random use of the window: whatever a user types, pastes, selects or clicks, the window stays
// consistent. Fixed seeds, so a failure repeats; the failing sequence is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "window/support/CorvaneFixture.h"

namespace window::test {
namespace {

using engine::State;
using platform::DialogKind;

// Every text the window and the calculation can show, with its kind.
const std::map<std::string, DialogKind>& AllowedDialogs() {
  // Built once, on the first call. The key is the full text, so a message whose wording differs by
  // one character counts as unexpected.
  static const std::map<std::string, DialogKind> allowed = {
      {"The temperature that has been entered is invalid!", DialogKind::Warning},
      {"The Inlet Pressure that has been entered is invalid!", DialogKind::Warning},
      {"The Pressure drop that has been entered is invalid!", DialogKind::Warning},
      {"The Flow rate that has been entered is invalid!", DialogKind::Warning},
      {"An invalid (non numeric) value has been entered. - Check that all entries are numbers "
       "only.",
       DialogKind::Warning},
      {"A flow rate is required for this calculation.", DialogKind::Warning},
      {"A Specific Gravity value is required for this calculation.", DialogKind::Warning},
      {"An Inlet pressure value is required for this calculation.", DialogKind::Warning},
      {"A Pressure drop value is required for this calculation.", DialogKind::Warning},
      {"A Temperature value is required for this calculation.", DialogKind::Warning},
      {"A CV value is required for this calculation.", DialogKind::Warning},
      {"Pressure drop cannot exceed the Inlet pressure - Adjust the Inlet pressure and/or "
       "Pressure drop values",
       DialogKind::Warning},
      {"Set the Temperature to greater than -400 degrees farenheit.", DialogKind::Warning},
      {"The flow required for the given CV value is too high - Increase the CV and/or reduce the "
       "Flow and/or Increase the Inlet pressure",
       DialogKind::Warning},
      {"CAUTION: Pressure drop exceeds 50% of absolute inlet pressure.\r\nA choked flow condition "
       "can exist and Flow calculations will reflect this.\r\n\r\nUnless the valve is venting to "
       "atmosphere it is recommended that a valve with a higher CV is used and/or the Pressure "
       "drop reduced.",
       DialogKind::Warning},
      {"Unable to calculate - \"Floating point division by zero\"", DialogKind::Error},
      {"Unable to calculate - \"Invalid floating point operation\"", DialogKind::Error},
      {"Unable to calculate - \"Floating point overflow\"", DialogKind::Error},
  };
  return allowed;
}

// Repeats act as weights: 40 of the 56 keys are digits, 4 are backspaces, and the rest are points,
// minus signs and characters that do not belong in a plain number.
const char kKeys[] = "0123456789012345678901234567890123456789...---\b\b\b\baex +,";
const char kPasteAlphabet[] = "0123456789.-+eE ,x";
// Edge values for parsing and range checks: 1e400 is too large for a double and 5e-400 too small,
// "--5" and "1.2.3" are not numbers, and -400.01 lies just under the -400 limit named in one of
// the dialogs.
const char* const kPastes[] = {"",
                               "-",
                               ".",
                               "1e308",
                               "-1e308",
                               "1e400",
                               "-14.696",
                               "0",
                               "5e-400",
                               "--5",
                               "1.2.3",
                               "  5 ",
                               "99999999999999999999",
                               "0.005",
                               "-0.004",
                               "400",
                               "-400.01"};

// One simulated user at one window. The constructor brings the window to a valid start, then each
// Step does one action and checks the state it leaves, with lastResult_ as the reference for what
// the result frame may still show.
class Session {
 public:
  // The constructor and Step draw from the same generator, so adding or removing a draw anywhere
  // changes what every existing seed does from that point on.
  Session(unsigned seed, platform::RadioButton TfrmCorvane::*mode) : rng_(seed) {
    engine::ResetState();
    State.Silent = true;
    State.TempFrameIdle = State.DropFrameIdle = State.InletFrameIdle = State.FlowFrameIdle = true;
    State.Decimals = 2;
    (frm_.*mode).SetChecked(true);
    frm_.txtSg.SetText("1.00");
    frm_.txtF.SetText("70.00");
    if (Chance(2)) {  // half the sessions start from a complete set of inputs
      for (auto [field, text] : {std::pair{&frm_.txtScfm, "20"},
                                 {&frm_.txtCv, "1"},
                                 {&frm_.txtPsi, "100"},
                                 {&frm_.txtPdPsi, "10"}}) {
        // The button checked above decides which boxes are read-only, so it must come before this
        // loop. The mode's own result box is skipped: in flow mode txtScfm stays empty and the
        // other three are filled.
        if (!field->ReadOnly()) field->SetText(text);
      }
    }
    State.Silent = false;
    // Gives the first step a reference to compare with, even if no calculation has run yet.
    lastResult_ = ResultTexts();
  }

  // Runs one random step; empty when every invariant holds, else what broke.
  std::string Step() {
    // The recorded dialogs pile up over the whole session, so the old count marks where this
    // step's own begin.
    const size_t dialogsBefore = dialogs_.shown.size();
    const engine::CalcType modeBefore = State.calcType;
    // Must be read before the action, since the check for a stale result compares these texts with
    // the ones after it.
    const std::vector<std::string> inputsBefore = InputTexts();
    enum class Kind { Other, Calculate, Clear, Mode } kind = Kind::Other;
    try {
      // Out of 100: 45 type a key, 7 move the caret, 7 select, 7 paste, 6 erase, 12 calculate, 5
      // clear and 11 click a mode button.
      const int pick = Uniform(100);
      // Drawn even when the step turns out to be a button click. It can also pick a read-only
      // result box, so edits aimed at those are tried too. All() must hold at least 13 entries.
      platform::EntryField& field = *frm_.All()[Uniform(13)];
      const int length = static_cast<int>(field.GetText().size());
      if (pick < 45) {
        // The -1 leaves out the string's terminating zero.
        const char key = kKeys[Uniform(sizeof kKeys - 1)];
        // Each action is logged before it runs, so one that throws is still the last line of the
        // history.
        Log(field.Name() + " type " + Printable(key));
        field.TypeChar(key);
      } else if (pick < 52) {
        // The +1 allows the position after the last character and keeps the range valid for an
        // empty box: four characters give 0 to 4.
        const int caret = Uniform(length + 1);
        Log(field.Name() + " caret " + std::to_string(caret));
        field.SetCaretPosition(caret);
      } else if (pick < 59) {
        // Start and count are drawn separately, so a selection may reach past the end: with four
        // characters, start 3 and count 4 is possible.
        const int start = Uniform(length + 1);
        const int count = Uniform(length + 1);
        Log(field.Name() + " select " + std::to_string(start) + "+" + std::to_string(count));
        field.SetSelection(start, count);
      } else if (pick < 66) {
        std::string text;
        if (Chance(2)) {
          text = kPastes[Uniform(sizeof kPastes / sizeof kPastes[0])];
        } else {
          // Zero to eight random characters, so this branch can also paste an empty text.
          for (int n = Uniform(9); n > 0; --n)
            text += kPasteAlphabet[Uniform(sizeof kPasteAlphabet - 1)];
        }
        // The caret range comes from the pasted text, not from what the box held before.
        const int caret = Uniform(static_cast<int>(text.size()) + 1);
        Log(field.Name() + " paste '" + text + "'");
        field.UserEdit(text, caret);
      } else if (pick < 72) {
        Log(field.Name() + " erase all");
        field.SelectAll();
        field.TypeChar(platform::EntryField::kBackspace);
      } else if (pick < 84) {
        kind = Kind::Calculate;
        Log("Calculate");
        frm_.btnCalc.Click();
      } else if (pick < 89) {
        kind = Kind::Clear;
        Log("Clear");
        frm_.btnClear.Click();
      } else {
        kind = Kind::Mode;
        platform::RadioButton* buttons[] = {&frm_.rbFlow, &frm_.rbCV, &frm_.rbPd};
        // One of the three is already checked, so some clicks change no mode; the Mode case below
        // treats those separately.
        platform::RadioButton& button = *buttons[Uniform(3)];
        Log("click " + button.Name());
        button.Click();
      }
    } catch (const std::exception& e) {
      // Returned as an ordinary failure, so that the test still prints the seed and the history.
      return std::string("an error escaped: ") + e.what();
    }

    for (size_t i = dialogsBefore; i < dialogs_.shown.size(); ++i) {
      const auto& shown = dialogs_.shown[i];
      auto it = AllowedDialogs().find(shown.text);
      if (it == AllowedDialogs().end()) return "unexpected dialog: " + shown.text;
      if (it->second != shown.kind) return "dialog of the wrong kind: " + shown.text;
    }
    // Handlers may mark a frame busy while they run, but between steps all four must be idle
    // again.
    if (!State.TempFrameIdle || !State.DropFrameIdle || !State.InletFrameIdle ||
        !State.FlowFrameIdle) {
      return "a frame was left busy";
    }
    if (State.Calculating || State.ClearingResults) return "a flag was left set";
    // Comes before the result checks because they trust State.calcType to name the right boxes.
    if (std::string broken = ModeAndStyles(); !broken.empty()) return broken;

    const std::vector<std::string> result = ResultTexts();
    const bool empty = IsEmpty(result);
    switch (kind) {
      case Kind::Calculate:
        // Whatever Calculate leaves, even an empty frame, becomes the new reference. The numbers
        // themselves are not judged here.
        lastResult_ = result;
        break;
      case Kind::Clear:
        // lastResult_ can keep its old value, because an empty frame passes the later checks
        // whatever the reference is.
        if (!empty) return "Clear left a result";
        break;
      case Kind::Mode:
        // After a switch, ResultTexts reads the boxes of the new mode, so the old reference no
        // longer applies and is replaced.
        if (State.calcType != modeBefore) {
          if (!empty) return "the new result frame was not emptied";
          lastResult_ = result;
        } else if (result != lastResult_ && !empty) {
          return "clicking the checked button changed the result";
        }
        break;
      case Kind::Other:
        // With a result on show, a keystroke that changes an input must empty the frame. Moving
        // the caret, or a key the box refuses, leaves the inputs equal and the result may stay.
        if (!empty && InputTexts() != inputsBefore) return "an input changed and the result stayed";
        // Catches a half-cleared frame: if one of the four flow boxes is emptied and three are
        // not, the texts are neither all empty nor equal to the reference.
        if (!empty && result != lastResult_)
          return "the result frame holds a stale or partial result";
        break;
    }
    return "";
  }

  std::string History() const {
    std::ostringstream out;
    for (const std::string& line : log_) out << "  " << line << "\n";
    return out.str();
  }

 private:
  // Gives 0 to n - 1, so n must be at least 1. The standard fixes the generator's numbers but not
  // how the distribution maps them, so another standard library may play a seed differently.
  int Uniform(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int n) { return Uniform(n) == 0; }
  void Log(std::string line) { log_.push_back(std::move(line)); }
  static std::string Printable(char key) {
    if (key == platform::EntryField::kBackspace) return "<bs>";
    return std::string("'") + key + "'";
  }
  static bool IsEmpty(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
      if (!t.empty()) return false;
    }
    return true;
  }

  // The boxes that the current mode writes, read from State at each call, so the answer changes as
  // soon as the mode does.
  std::vector<platform::EntryField*> ResultFrame() {
    switch (State.calcType) {
      case engine::CalcType::ctFlow:
        return {&frm_.txtScfm, &frm_.txtM3min, &frm_.txtLpm, &frm_.txtLps};
      case engine::CalcType::ctPd:
        return {&frm_.txtPdKpa, &frm_.txtPdPsi, &frm_.txtPercent};
      case engine::CalcType::ctCV:
        break;
    }
    return {&frm_.txtCv};
  }

  std::vector<std::string> ResultTexts() {
    std::vector<std::string> texts;
    for (platform::EntryField* f : ResultFrame()) texts.push_back(f->GetText());
    return texts;
  }

  // Every box outside the current result frame: 9 of the 13 in flow mode, 10 in pressure drop mode
  // and 12 in CV mode.
  std::vector<std::string> InputTexts() {
    const std::vector<platform::EntryField*> result = ResultFrame();
    std::vector<std::string> texts;
    for (platform::EntryField* f : frm_.All()) {
      if (std::find(result.begin(), result.end(), f) == result.end()) texts.push_back(f->GetText());
    }
    return texts;
  }

  // The checked button, CalcType and the frame styles agree.
  std::string ModeAndStyles() {
    const platform::RadioButton* checked = State.calcType == engine::CalcType::ctFlow ? &frm_.rbFlow
                                           : State.calcType == engine::CalcType::ctPd ? &frm_.rbPd
                                                                                      : &frm_.rbCV;
    // Testing each button against the expected one also catches two checked at once, or none.
    for (const platform::RadioButton* rb : {&frm_.rbFlow, &frm_.rbCV, &frm_.rbPd}) {
      if (rb->Checked() != (rb == checked)) return "the buttons disagree with the mode";
    }
    const std::vector<platform::EntryField*> result = ResultFrame();
    for (platform::EntryField* f : frm_.All()) {
      const bool inResult = std::find(result.begin(), result.end(), f) != result.end();
      if (f->ReadOnly() != inResult) return f->Name() + " has the wrong read-only flag";
      if (f->Background() != (inResult ? platform::clBtnFace : platform::clWindow)) {
        return f->Name() + " has the wrong background";
      }
    }
    return "";
  }

  std::mt19937 rng_;
  platform::RecordingDialogs dialogs_;
  platform::RecordingApplication app_;
  platform::RecordingShell shell_;
  // Built from the three fakes, so it must stay declared after them: members are constructed in
  // this order and destroyed in reverse.
  TfrmCorvane frm_{dialogs_, app_, shell_};
  std::vector<std::string> lastResult_;
  std::vector<std::string> log_;
};

// One parameter set: the name ends the test's name, and the seeds run upward from firstSeed.
struct ModeRun {
  const char* name;
  platform::RadioButton TfrmCorvane::*mode;
  unsigned firstSeed;
};

// The engine's State is global, so it is reset on both sides to keep these sessions and other
// tests apart.
class RandomUse : public ::testing::TestWithParam<ModeRun> {
 protected:
  void SetUp() override { engine::ResetState(); }
  void TearDown() override { engine::ResetState(); }
};

TEST_P(RandomUse, WindowStaysConsistentWhateverTheUserDoes) {
  constexpr unsigned kSessions = 2000;
  constexpr int kSteps = 50;
  // 2000 sessions of 50 steps make 100,000 steps per mode. Each session resets State and builds
  // its own window, so a failing seed can be replayed alone.
  for (unsigned s = 0; s < kSessions; ++s) {
    const unsigned seed = GetParam().firstSeed + s;
    Session session(seed, GetParam().mode);
    for (int step = 0; step < kSteps; ++step) {
      const std::string broken = session.Step();
      if (!broken.empty()) {
        // FAIL leaves the test body, so the first broken session ends the run for this mode.
        FAIL() << broken << "\nseed " << seed << ", step " << step << ":\n" << session.History();
      }
    }
  }
}

// The seed ranges overlap: 2500 is used by both Flow and Cv, so reproducing a failure takes the
// mode from the test name as well as the seed.
INSTANTIATE_TEST_SUITE_P(FromEachMode, RandomUse,
                         ::testing::Values(ModeRun{"Flow", &TfrmCorvane::rbFlow, 1000},
                                           ModeRun{"Cv", &TfrmCorvane::rbCV, 2000},
                                           ModeRun{"Pd", &TfrmCorvane::rbPd, 3000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace window::test
