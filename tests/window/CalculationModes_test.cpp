// Choosing what to calculate restyles the frames; Calculate, Clear and Exit.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "window/support/CorvaneFixture.h"

namespace window::test {
namespace {

using engine::CalcFields;
using engine::CalcType;
using engine::State;
using platform::clBlack;
using platform::clBlue;
using platform::clBtnFace;
using platform::clGreen;
using platform::clRed;
using platform::clWindow;
using platform::clWindowText;
using F = CalcFields;
using Lines = std::vector<std::string>;

// Pointers to members rather than references, so these lists can exist before any form does;
// frm.*f picks the box in the form of the running test.
const std::vector<FieldOf> kFlowFrame = {&F::txtScfm, &F::txtM3min, &F::txtLpm, &F::txtLps};
const std::vector<FieldOf> kCvFrame = {&F::txtCv};
const std::vector<FieldOf> kDropFrame = {&F::txtPdKpa, &F::txtPdPsi, &F::txtPercent};
// Boxes that are inputs in each of the three modes, so choosing a mode never turns them into
// results.
const std::vector<FieldOf> kAlwaysInput = {&F::txtPsi, &F::txtKpa, &F::txtSg, &F::txtF, &F::txtC};

// One way of calculating: the button that chooses it, the frame that then shows the result, and
// the two frames that take input.
struct ModeCase {
  const char* name;
  platform::RadioButton TfrmCorvane::*button;
  CalcType type;
  std::vector<FieldOf> result;
  std::vector<std::vector<FieldOf>> inputs;
};

// Each of the three frames is the result in one row and an input in the other two, so running all
// rows covers both styles of each frame.
const ModeCase kModes[] = {
    {"Flow", &TfrmCorvane::rbFlow, CalcType::ctFlow, kFlowFrame, {kCvFrame, kDropFrame}},
    {"Cv", &TfrmCorvane::rbCV, CalcType::ctCV, kCvFrame, {kFlowFrame, kDropFrame}},
    {"Pd", &TfrmCorvane::rbPd, CalcType::ctPd, kDropFrame, {kFlowFrame, kCvFrame}},
};

class Modes : public CorvaneTest, public ::testing::WithParamInterface<ModeCase> {
 protected:
  // The look of a result: button-face background, read-only, blue text.
  void ExpectResult(const std::vector<FieldOf>& frame) {
    for (FieldOf f : frame) {
      const platform::EntryField& e = frm.*f;
      EXPECT_EQ(e.Background(), clBtnFace) << e.Name();
      EXPECT_TRUE(e.ReadOnly()) << e.Name();
      EXPECT_EQ(e.FontColor(), clBlue) << e.Name();
    }
  }
  // The font colour is a parameter because it depends on history: a restyled frame turns black,
  // while boxes that no style has touched still have the window text colour.
  void ExpectInput(const std::vector<FieldOf>& frame, platform::Color font) {
    for (FieldOf f : frame) {
      const platform::EntryField& e = frm.*f;
      EXPECT_EQ(e.Background(), clWindow) << e.Name();
      EXPECT_FALSE(e.ReadOnly()) << e.Name();
      EXPECT_EQ(e.FontColor(), font) << e.Name();
    }
  }
  // Every box holding the same text; no handler runs meanwhile.
  void FillAll() {
    // With the handlers active, each text set would convert into the sibling boxes and they would
    // not all hold "5". The flag has to go back to false, or the click under test would run with
    // it still set.
    State.ClearingResults = true;
    for (auto* f : frm.All()) f->SetText("5");
    State.ClearingResults = false;
  }
};

TEST_P(Modes, CheckingTheButtonEmptiesTheNewResultFrameAndRestylesTheOthers) {
  const ModeCase& m = GetParam();
  // Starts in another mode so that the click is a real change: the Flow case starts from Pd, the
  // Cv and Pd cases start from Flow.
  StartUp(&frm.rbFlow == &(frm.*m.button) ? frm.rbPd : frm.rbFlow);
  FillAll();
  (frm.*m.button).Click();

  EXPECT_EQ(State.calcType, m.type);
  EXPECT_TRUE((frm.*m.button).Checked());
  ExpectResult(m.result);
  // Only the new result frame loses its text. The inputs keep their "5", and that includes the
  // frame that was the result until the click.
  for (FieldOf f : m.result) EXPECT_EQ((frm.*f).GetText(), "") << (frm.*f).Name();
  for (const auto& frame : m.inputs) {
    ExpectInput(frame, clBlack);
    for (FieldOf f : frame) EXPECT_EQ((frm.*f).GetText(), "5") << (frm.*f).Name();
  }
  // Never restyled; their colours are those of the start-up (window text) and the typing.
  for (FieldOf f : kAlwaysInput) {
    EXPECT_EQ((frm.*f).Background(), clWindow) << (frm.*f).Name();
    EXPECT_FALSE((frm.*f).ReadOnly()) << (frm.*f).Name();
  }
  EXPECT_EQ(frm.txtSg.FontColor(), clWindowText);
  EXPECT_TRUE(AllIdle());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_P(Modes, StylesAreSetEvenWhileSilent) {
  const ModeCase& m = GetParam();
  State.Decimals = 2;
  // Sets the state by hand instead of calling StartUp, with all four frames idle, so Silent is the
  // only thing that could hold the restyling back.
  State.TempFrameIdle = State.DropFrameIdle = State.InletFrameIdle = State.FlowFrameIdle = true;
  State.Silent = true;
  (frm.*m.button).Click();
  ExpectResult(m.result);
  for (const auto& frame : m.inputs) ExpectInput(frame, clBlack);
  ExpectInput(kAlwaysInput, clWindowText);
}

TEST_P(Modes, ClickingTheCheckedButtonAgainChangesNothing) {
  const ModeCase& m = GetParam();
  StartUp(frm.*m.button);
  FillAll();
  // Green is used by neither style, so even a restyle that set the same look again would show up
  // as a changed colour.
  for (auto* f : frm.All()) f->SetFontColor(clGreen);
  // Created after the filling and colouring, so it holds only what the click changes.
  ChangeTrace trace(frm);
  (frm.*m.button).Click();
  EXPECT_TRUE(trace.lines.empty());
  for (auto* f : frm.All()) {
    EXPECT_EQ(f->GetText(), "5") << f->Name();
    EXPECT_EQ(f->FontColor(), clGreen) << f->Name();
  }
}

TEST_P(Modes, ClearEmptiesTheFramesAndRestoresTheDefaultsKeepingModeAndColours) {
  const ModeCase& m = GetParam();
  StartUp(frm.*m.button);
  FillAll();
  // Colours that differ from the styles' own, to show that Clear leaves even these as they are.
  frm.txtPsi.SetFontColor(clGreen);
  frm.txtPercent.SetFontColor(clRed);
  // Taken in the order of frm.All() and compared below by index in that same order.
  std::vector<platform::Color> colours;
  std::vector<platform::Color> backgrounds;
  for (auto* f : frm.All()) {
    colours.push_back(f->FontColor());
    backgrounds.push_back(f->Background());
  }
  frm.btnClear.Click();

  for (auto* f : frm.All()) {
    std::string want;
    // Three boxes get defaults and the rest become empty. The two temperatures agree: (70 - 32) /
    // 1.8 = 21.11.
    if (f == &frm.txtSg) want = "1.00";
    if (f == &frm.txtF) want = "70.00";
    if (f == &frm.txtC) want = "21.11";
    EXPECT_EQ(f->GetText(), want) << f->Name();
  }
  const auto all = frm.All();
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i]->FontColor(), colours[i]) << all[i]->Name();
    EXPECT_EQ(all[i]->Background(), backgrounds[i]) << all[i]->Name();
  }
  EXPECT_EQ(State.calcType, m.type);
  EXPECT_TRUE((frm.*m.button).Checked());
  EXPECT_TRUE(AllIdle());
  EXPECT_TRUE(dialogs.shown.empty());
}

// The last argument names each case after its row, so a failure reads as Flow, Cv or Pd instead of
// an index.
INSTANTIATE_TEST_SUITE_P(AllModes, Modes, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

using CalculationModes = CorvaneTest;

// Calls the handler directly, because a click would check a button first. The sender is rbFlow and
// yet CV is chosen, which makes CV the fallback when no button is checked.
TEST_F(CalculationModes, WithNoButtonCheckedTheSwitchChoosesCv) {
  StartUp(frm.rbFlow);
  frm.rbFlow.SetChecked(false);
  // Put into the flow frame while it is the result; it survives because the switch turns that
  // frame into an input and empties only the CV.
  frm.txtScfm.SetText("5");
  frm.rbCalcTypeChangeClick(frm.rbFlow);
  EXPECT_TRUE(frm.rbCV.Checked());
  EXPECT_FALSE(frm.rbFlow.Checked());
  EXPECT_EQ(State.calcType, CalcType::ctCV);
  EXPECT_TRUE(frm.txtCv.ReadOnly());
  EXPECT_EQ(frm.txtCv.FontColor(), clBlue);
  EXPECT_FALSE(frm.txtScfm.ReadOnly());
  EXPECT_EQ(frm.txtScfm.GetText(), "5");
  EXPECT_EQ(frm.txtScfm.FontColor(), clBlack);
  EXPECT_TRUE(AllIdle());
}

// The sender and the checked button disagree on purpose, and the checked one decides.
TEST_F(CalculationModes, TheSwitchLooksAtTheButtonsNotAtTheSender) {
  StartUp(frm.rbPd);
  frm.rbCalcTypeChangeClick(frm.rbFlow);
  EXPECT_EQ(State.calcType, CalcType::ctPd);
  EXPECT_TRUE(frm.txtPdPsi.ReadOnly());
}

TEST_F(CalculationModes, AStyleSetsBackgroundThenReadOnlyThenFontColour) {
  struct Recorder : platform::ComponentView {
    // Keeps the kinds of change in the order they arrive, which the final values of the properties
    // could not show.
    std::vector<platform::Change> changes;
    void ModelChanged(platform::Component&, platform::Change change) override {
      changes.push_back(change);
    }
  } view;
  frm.txtLps.SetView(&view);
  frm.SetFlowFrameResult();
  EXPECT_EQ(frm.txtLps.AccessibleDescription(), "result");
  frm.SetFlowFrameInput();
  EXPECT_EQ(frm.txtLps.AccessibleDescription(), "");
  // The recorder is a local and the form outlives it, so the box must let go of it before the test
  // ends.
  frm.txtLps.SetView(nullptr);
  // After the three properties, the description a screen reader reads follows the style.
  using C = platform::Change;
  EXPECT_EQ(view.changes,
            (std::vector<C>{C::Background, C::ReadOnly, C::FontColor, C::Description, C::Background,
                            C::ReadOnly, C::FontColor, C::Description}));
}

TEST_F(CalculationModes, AfterAFlowCalculationChoosingCvTurnsTheFlowIntoAnInput) {
  StartUp(frm.rbFlow);
  Type(frm.txtCv, "1");
  Type(frm.txtPsi, "100");
  Type(frm.txtPdPsi, "10");
  frm.btnCalc.Click();
  // Asserted because the rest of the test feeds this flow back in as an input.
  ASSERT_EQ(frm.txtScfm.GetText(), "32.61");
  ASSERT_EQ(frm.txtLpm.GetText(), "923.52");

  frm.rbCV.Click();
  // The four flow boxes hold one flow in different units: 923.52 litres a minute is 0.92 cubic
  // metres a minute, and 923.52 / 60 = 15.39 litres a second. They change colour but keep their
  // text, while the CV typed before is emptied.
  ExpectShows({
      {&F::txtScfm, "32.61", clBlack},
      {&F::txtM3min, "0.92", clBlack},
      {&F::txtLpm, "923.52", clBlack},
      {&F::txtLps, "15.39", clBlack},
      {&F::txtCv, "", clBlue},
  });
  EXPECT_FALSE(frm.txtScfm.ReadOnly());
  EXPECT_EQ(frm.txtScfm.Background(), clWindow);
  EXPECT_TRUE(frm.txtCv.ReadOnly());
  EXPECT_EQ(frm.txtCv.Background(), clBtnFace);

  // The flow just calculated serves as input: the CV comes back as 1.00.
  frm.btnCalc.Click();
  // Works from the displayed flow, 32.61, and still returns to the CV of 1 that produced it at two
  // decimals.
  EXPECT_EQ(frm.txtCv.GetText(), "1.00");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CalculationModes, TheSwitchCalculatesNothing) {
  StartUp(frm.rbFlow);
  Type(frm.txtCv, "1");
  Type(frm.txtPsi, "100");
  Type(frm.txtPdPsi, "10");
  // Going to CV empties the CV box and coming back does not compute a flow, so the flow box is
  // still empty although the pressures are there.
  frm.rbCV.Click();
  frm.rbFlow.Click();
  EXPECT_EQ(frm.txtScfm.GetText(), "");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CalculationModes, CalculateShowsTheEngineMessages) {
  StartUp(frm.rbCV);
  frm.Show();
  frm.btnCalc.Click();
  // Nothing was typed, so the pressures are missing as well; still just one message appears, and
  // the focus goes to the first flow box.
  EXPECT_EQ(DialogTexts(), Lines{"A flow rate is required for this calculation."});
  EXPECT_EQ(dialogs.shown[0].kind, platform::DialogKind::Warning);
  EXPECT_TRUE(frm.txtScfm.Focused());
  EXPECT_TRUE(AllIdle());
}

TEST_F(CalculationModes, ClearResetsCalculatingWhenAHandlerFails) {
  StartUp(frm.rbCV);
  // Replaces the box's own handler with one that throws while Clear is changing the boxes.
  frm.txtPdPsi.OnChange = [](platform::Component&) { throw std::runtime_error("boom"); };
  EXPECT_THROW(frm.btnClear.Click(), std::runtime_error);
  // The exception reaches the caller, but the flag must be down by then.
  EXPECT_FALSE(State.Calculating);
}

TEST_F(CalculationModes, ClearCalculatesNothing) {
  StartUp(frm.rbCV);
  Type(frm.txtScfm, "20");
  Type(frm.txtPsi, "100");
  Type(frm.txtPdPsi, "10");
  frm.btnClear.Click();
  frm.txtSg.SetText("");  // a change of an input after Clear: nothing to empty, nothing shown
  EXPECT_EQ(frm.txtCv.GetText(), "");
  EXPECT_TRUE(dialogs.shown.empty());
}

// Exit, and Ctrl+Q the same way.
TEST_F(CalculationModes, ExitEndsTheApplicationWithoutAsking) {
  StartUp(frm.rbCV);
  frm.btnExit.Click();
  EXPECT_EQ(app.terminateRequests, 1);
  // Stops the test here if the hook is unset, before the next line would call it.
  ASSERT_TRUE(frm.OnQuitKey);
  frm.OnQuitKey();
  // The counter adds up over the test: one request from the button, one from the key.
  EXPECT_EQ(app.terminateRequests, 2);
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace window::test
