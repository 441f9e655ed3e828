// Typing into a frame converts into its other units and empties the stale result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "window/support/CorvaneFixture.h"

namespace window::test {
namespace {

using engine::CalcFields;
using engine::State;
using platform::clBlack;
using platform::clBlue;
using platform::clGreen;
using platform::clRed;
using platform::clWindowText;
using platform::DialogKind;
using Lines = std::vector<std::string>;

// The tests compare these texts with the dialogs character by character, so a change of wording or
// capitals in the window has to be made here too. Each text serves a whole frame, whichever of its
// units was typed.
constexpr const char* kTemperatureInvalid = "The temperature that has been entered is invalid!";
constexpr const char* kInletInvalid = "The Inlet Pressure that has been entered is invalid!";
constexpr const char* kDropInvalid = "The Pressure drop that has been entered is invalid!";
constexpr const char* kFlowInvalid = "The Flow rate that has been entered is invalid!";

using LinkedFields = CorvaneTest;

// The way from a cold window to a first result, as a user walks it in CV mode.
TEST_F(LinkedFields, FromAColdWindowTypingThreeInputsAndCalculatingGivesTheCv) {
  // The typed boxes keep their text as entered and turn black, the converted ones carry two
  // decimals in green, and the result is blue. 100 psi x 6.89 = 689.00 kPa, 20 x 28.32 = 566.40
  // litres, and the percentage is the drop over the absolute inlet pressure, 10 / (100 + 14.696) =
  // 8.72.
  StartUp(frm.rbCV);
  Type(frm.txtPsi, "100");
  Type(frm.txtScfm, "20");
  Type(frm.txtPdPsi, "10");
  frm.btnCalc.Click();

  EXPECT_TRUE(dialogs.shown.empty());
  ExpectShows({
      {&CalcFields::txtPsi, "100", clBlack},
      {&CalcFields::txtKpa, "689.00", clGreen},
      {&CalcFields::txtScfm, "20", clBlack},
      {&CalcFields::txtM3min, "0.57", clGreen},
      {&CalcFields::txtLpm, "566.40", clGreen},
      {&CalcFields::txtLps, "9.44", clGreen},
      {&CalcFields::txtPdPsi, "10", clBlack},
      {&CalcFields::txtPdKpa, "68.90", clGreen},
      {&CalcFields::txtPercent, "8.72", clGreen},
      {&CalcFields::txtCv, "0.61", clBlue},
      // Set while Silent, so their colours were never touched.
      {&CalcFields::txtSg, "1.00", clWindowText},
      {&CalcFields::txtF, "70.00", clWindowText},
      {&CalcFields::txtC, "21.11", clWindowText},
  });
  EXPECT_TRUE(frm.txtCv.ReadOnly());
  EXPECT_TRUE(AllIdle());
}

// CV mode; txtPsi holds 10 and txtPdPsi 10.00 (from a percentage the user typed). The user
// types 5 at the end of txtPsi.
TEST_F(LinkedFields, TypicalEditEmptiesTheResultThenConvertsWithTheFrameHeldBusy) {
  // The typed percentage gives the drop: 40.49 % of 10 + 14.696 is 9.9994, shown as 10.00. So the
  // percentage is the user's own entry and the drop a converted one, which decides the colours
  // expected further down.
  StartUp(frm.rbCV);
  Type(frm.txtPsi, "10");
  Type(frm.txtPercent, "40.49");
  ASSERT_EQ(frm.txtPdPsi.GetText(), "10.00");
  // A result in place, written the way Calculate writes it.
  State.Calculating = true;
  // Written without the Calculating flag, this text would be emptied again at once by the box's
  // own change handling.
  frm.txtCv.SetText("1.45");
  State.Calculating = false;

  // Created after the set-up, so that it holds only what the single key 5 causes.
  ChangeTrace trace(frm);
  Type(frm.txtPsi, "5");

  // The order matters: the stale result goes first, then the siblings are written while the inlet
  // frame is busy. The busy mark keeps the percentage from being converted back: 8.35 % of 119.696
  // is 9.9946, so the drop would slide from 10.00 to 9.99 although nobody touched it.
  EXPECT_EQ(trace.lines, (Lines{
                             "txtPsi='105'",
                             "txtCv='' clearing",  // InvalidateResult; txtCvChange does nothing
                             "txtKpa='723.45' inlet-busy",
                             "txtPercent='8.35' inlet-busy",  // not turned back into a drop
                         }));
  ExpectShows({
      {&CalcFields::txtPsi, "105", clBlack},
      {&CalcFields::txtKpa, "723.45", clGreen},
      {&CalcFields::txtPercent, "8.35", clBlack},  // keeps the colour of the user's entry
      {&CalcFields::txtPdPsi, "10.00", clGreen},
      {&CalcFields::txtPdKpa, "68.90", clGreen},
      {&CalcFields::txtCv, "", clBlue},
  });
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(AllIdle());
}

// Flow mode. Calculate empties the flow frame, then writes the result into txtScfm.
TEST_F(LinkedFields, CalculateWritingItsResultFillsTheFrameWithoutEmptyingOrRecolouringIt) {
  // The flow frame is the result in this mode, so Cv, inlet and drop are the inputs typed here.
  StartUp(frm.rbFlow);
  Type(frm.txtCv, "1");
  Type(frm.txtPsi, "100");
  Type(frm.txtPdPsi, "10");
  ASSERT_EQ(frm.txtPercent.GetText(), "8.72");

  ChangeTrace trace(frm);
  frm.btnCalc.Click();

  // The bare "calculating" lines are the writes made by Calculate; the "flow-busy" lines are the
  // siblings each of them converts into. Boxes that are already empty still report a change, which
  // is why the emptying takes sixteen lines. No line says "clearing", because a write made while
  // Calculating does not empty the result. At the end 32.61 x 28.32 = 923.52 litres per minute,
  // and that over 60 is 15.39.
  EXPECT_EQ(trace.lines, (Lines{
                             // ClearFlowFields: each emptied box empties the other three
                             "txtScfm='' calculating",
                             "txtM3min='' calculating flow-busy",
                             "txtLpm='' calculating flow-busy",
                             "txtLps='' calculating flow-busy",
                             "txtM3min='' calculating",
                             "txtScfm='' calculating flow-busy",
                             "txtLpm='' calculating flow-busy",
                             "txtLps='' calculating flow-busy",
                             "txtLpm='' calculating",
                             "txtScfm='' calculating flow-busy",
                             "txtM3min='' calculating flow-busy",
                             "txtLps='' calculating flow-busy",
                             "txtLps='' calculating",
                             "txtScfm='' calculating flow-busy",
                             "txtM3min='' calculating flow-busy",
                             "txtLpm='' calculating flow-busy",
                             // the result, and its other units
                             "txtScfm='32.61' calculating",
                             "txtM3min='0.92' calculating flow-busy",
                             "txtLpm='923.52' calculating flow-busy",
                             "txtLps='15.39' calculating flow-busy",
                         }));
  // The converted units are blue here and not green, since the whole frame is the result and
  // conversions during Calculate leave colours alone.
  ExpectShows({
      {&CalcFields::txtScfm, "32.61", clBlue},
      {&CalcFields::txtM3min, "0.92", clBlue},
      {&CalcFields::txtLpm, "923.52", clBlue},
      {&CalcFields::txtLps, "15.39", clBlue},
  });
  EXPECT_TRUE(dialogs.shown.empty());

  // The next accepted change of an input empties the result again.
  Type(frm.txtSg, "\b");
  for (auto* f : {&frm.txtScfm, &frm.txtM3min, &frm.txtLpm, &frm.txtLps}) {
    EXPECT_EQ(f->GetText(), "") << f->Name();
  }
  EXPECT_EQ(frm.txtSg.GetText(), "1.0");
}

TEST_F(LinkedFields, InPressureDropModeTheResultFillsKpaAndPercentInBlue) {
  // The flow of 32.61 is what the flow mode gives for a drop of 10, so the way back lands close to
  // it at 9.98. From there 9.98 x 6.89 = 68.76 kPa, and 9.98 / 114.696 = 8.70 %.
  StartUp(frm.rbPd);
  Type(frm.txtScfm, "32.61");
  Type(frm.txtCv, "1");
  Type(frm.txtPsi, "100");
  frm.btnCalc.Click();
  ExpectShows({
      {&CalcFields::txtPdPsi, "9.98", clBlue},
      {&CalcFields::txtPdKpa, "68.76", clBlue},
      {&CalcFields::txtPercent, "8.70", clBlue},
  });
  EXPECT_TRUE(dialogs.shown.empty());
}

// --- Conversions of each handler ------------------------------------------------------------

struct ConversionCase {
  // Becomes the last part of the test name, so it has to be unique among the rows.
  const char* name;
  FieldOf inlet;  // preset through the inlet frame, or nullptr
  const char* inletText;
  FieldOf typed;
  // A box that StartUp has filled needs its old text removed first: five backspaces take away
  // 70.00 or 21.11.
  const char* keys;
  // Only the boxes listed here are looked at, so a row may name just those it is about.
  std::vector<Shows> after;
};

class Conversions : public CorvaneTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(Conversions, TypedValueIsWrittenIntoTheOtherUnitsOfItsFrame) {
  const ConversionCase& c = GetParam();
  StartUp(frm.rbCV);  // the CV frame is the result; every converting frame is an input
  // The preset runs the inlet handler like any other change, so both inlet units are in place
  // before the first key of the drop or the percentage.
  if (c.inlet != nullptr) (frm.*c.inlet).SetText(c.inletText);
  Type(frm.*c.typed, c.keys);
  // Each key converts anew, so these are the values of the last key. The empty dialog list also
  // covers the half-typed texts on the way, such as a lone minus.
  for (const Shows& s : c.after) {
    EXPECT_EQ((frm.*s.field).GetText(), s.text) << (frm.*s.field).Name();
    EXPECT_EQ((frm.*s.field).FontColor(), s.color) << (frm.*s.field).Name();
  }
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(AllIdle());
}

using F = CalcFields;
// Flow rows go through litres per minute: 60 per second is 3600 per minute, and 3600 / 28.32 =
// 127.12. A percentage is taken of the absolute inlet pressure, so 50 % at 100 psi is 0.5 x
// 114.696 = 57.35. A drop of exactly 0 leaves the percentage empty, while 0.01 at 10000 psi shows
// 0.00: what counts is the drop, not the rounded percentage.
INSTANTIATE_TEST_SUITE_P(
    Handlers, Conversions,
    ::testing::Values(
        ConversionCase{"Scfm",
                       nullptr,
                       "",
                       &F::txtScfm,
                       "100",
                       {{&F::txtScfm, "100", clBlack},
                        {&F::txtM3min, "2.83", clGreen},
                        {&F::txtLpm, "2832.00", clGreen},
                        {&F::txtLps, "47.20", clGreen}}},
        ConversionCase{"M3min",
                       nullptr,
                       "",
                       &F::txtM3min,
                       "1",
                       {{&F::txtScfm, "35.31", clGreen},
                        {&F::txtM3min, "1", clBlack},
                        {&F::txtLpm, "1000.00", clGreen},
                        {&F::txtLps, "16.67", clGreen}}},
        ConversionCase{"Lpm",
                       nullptr,
                       "",
                       &F::txtLpm,
                       "100",
                       {{&F::txtScfm, "3.53", clGreen},
                        {&F::txtM3min, "0.10", clGreen},
                        {&F::txtLpm, "100", clBlack},
                        {&F::txtLps, "1.67", clGreen}}},
        ConversionCase{"Lps",
                       nullptr,
                       "",
                       &F::txtLps,
                       "60",
                       {{&F::txtScfm, "127.12", clGreen},
                        {&F::txtM3min, "3.60", clGreen},
                        {&F::txtLpm, "3600.00", clGreen},
                        {&F::txtLps, "60", clBlack}}},
        ConversionCase{"F70",
                       nullptr,
                       "",
                       &F::txtF,
                       "\b\b\b\b\b70",
                       {{&F::txtF, "70", clBlack}, {&F::txtC, "21.11", clGreen}}},
        ConversionCase{"FMinus5",
                       nullptr,
                       "",
                       &F::txtF,
                       "\b\b\b\b\b-5",
                       {{&F::txtF, "-5", clBlack}, {&F::txtC, "-20.56", clGreen}}},
        ConversionCase{"CMinus40",
                       nullptr,
                       "",
                       &F::txtC,
                       "\b\b\b\b\b-40",
                       {{&F::txtC, "-40", clBlack}, {&F::txtF, "-40.00", clGreen}}},
        ConversionCase{"Psi",
                       nullptr,
                       "",
                       &F::txtPsi,
                       "100",
                       {{&F::txtPsi, "100", clBlack}, {&F::txtKpa, "689.00", clGreen}}},
        // 10.5 x 6.89 lies just below 72.345; written through 15 digits it rounds up.
        ConversionCase{"PsiHalfRoundsUpThroughFifteenDigits",
                       nullptr,
                       "",
                       &F::txtPsi,
                       "10.5",
                       {{&F::txtKpa, "72.35", clGreen}}},
        ConversionCase{"Kpa",
                       nullptr,
                       "",
                       &F::txtKpa,
                       "100",
                       {{&F::txtKpa, "100", clBlack}, {&F::txtPsi, "14.51", clGreen}}},
        ConversionCase{"PdPsi",
                       &F::txtPsi,
                       "100",
                       &F::txtPdPsi,
                       "10",
                       {{&F::txtPdPsi, "10", clBlack},
                        {&F::txtPdKpa, "68.90", clGreen},
                        {&F::txtPercent, "8.72", clGreen}}},
        ConversionCase{"PdPsiSixty",
                       &F::txtPsi,
                       "100",
                       &F::txtPdPsi,
                       "60",
                       {{&F::txtPdKpa, "413.40", clGreen}, {&F::txtPercent, "52.31", clGreen}}},
        // The percentage comes from the unrounded drop 1.45137... (1.26 from 1.45).
        ConversionCase{"PdKpa",
                       &F::txtPsi,
                       "100",
                       &F::txtPdKpa,
                       "10",
                       {{&F::txtPdKpa, "10", clBlack},
                        {&F::txtPdPsi, "1.45", clGreen},
                        {&F::txtPercent, "1.27", clGreen}}},
        // Form B of the drop 11.4696 and of its 79.0255... kPa.
        ConversionCase{"Percent",
                       &F::txtPsi,
                       "100",
                       &F::txtPercent,
                       "10",
                       {{&F::txtPercent, "10", clBlack},
                        {&F::txtPdPsi, "11.47", clGreen},
                        {&F::txtPdKpa, "79.03", clGreen}}},
        ConversionCase{"PercentFifty",
                       &F::txtPsi,
                       "100",
                       &F::txtPercent,
                       "50",
                       {{&F::txtPdPsi, "57.35", clGreen}, {&F::txtPdKpa, "395.13", clGreen}}},
        ConversionCase{"DropWithoutInletLeavesPercentEmpty",
                       nullptr,
                       "",
                       &F::txtPdPsi,
                       "10",
                       {{&F::txtPdKpa, "68.90", clGreen}, {&F::txtPercent, "", clGreen}}},
        ConversionCase{"ZeroDropLeavesPercentEmpty",
                       &F::txtPsi,
                       "100",
                       &F::txtPdPsi,
                       "0",
                       {{&F::txtPdKpa, "0.00", clGreen}, {&F::txtPercent, "", clGreen}}},
        ConversionCase{"SmallDropShowsZeroPercent",
                       &F::txtPsi,
                       "10000",
                       &F::txtPdPsi,
                       "0.01",
                       {{&F::txtPdKpa, "0.07", clGreen}, {&F::txtPercent, "0.00", clGreen}}},
        ConversionCase{"PercentWithoutInletEmptiesTheDrop",
                       nullptr,
                       "",
                       &F::txtPercent,
                       "10",
                       {{&F::txtPercent, "10", clBlack},
                        {&F::txtPdPsi, "", clGreen},
                        {&F::txtPdKpa, "", clGreen}}},
        ConversionCase{"LoneMinusCountsAsEmpty",
                       nullptr,
                       "",
                       &F::txtF,
                       "\b\b\b\b\b-",
                       {{&F::txtF, "-", clBlack}, {&F::txtC, "", clGreen}}},
        ConversionCase{"ErasingScfmEmptiesTheOtherUnits",
                       nullptr,
                       "",
                       &F::txtScfm,
                       "12\b\b",
                       {{&F::txtScfm, "", clBlack},
                        {&F::txtM3min, "", clGreen},
                        {&F::txtLpm, "", clGreen},
                        {&F::txtLps, "", clGreen}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The inlet pressure and the percentage --------------------------------------------------

class InletInInputMode
    : public CorvaneTest,
      public ::testing::WithParamInterface<platform::RadioButton TfrmCorvane::*> {};

// In these modes the drop is an input, so a new inlet pressure must leave it as entered and refit
// only the percentage: 10 / 114.696 = 8.72. The black set by hand would turn green if the rewrite
// recoloured the box.
TEST_P(InletInInputMode, InletChangeRewritesOnlyThePercentageAndKeepsItsColour) {
  {
    StartUp(frm.*GetParam());
    frm.txtPdPsi.SetText("10.00");
    frm.txtPercent.SetFontColor(clBlack);  // as if the user had typed it
    Type(frm.txtPsi, "100");
    ExpectShows({
        {&CalcFields::txtPsi, "100", clBlack},
        {&CalcFields::txtKpa, "689.00", clGreen},
        {&CalcFields::txtPdPsi, "10.00", clBlack},
        {&CalcFields::txtPdKpa, "68.90", clGreen},
        {&CalcFields::txtPercent, "8.72", clBlack},
    });
    // Six backspaces remove 689.00. Without an inlet pressure there is nothing to relate the drop
    // to, so the percentage empties while the drop stays.
    Type(frm.txtKpa, "\b\b\b\b\b\b");  // empty: kPa leads now, the percentage goes
    ExpectShows({
        {&CalcFields::txtKpa, "", clBlack},
        {&CalcFields::txtPsi, "", clGreen},
        {&CalcFields::txtPercent, "", clBlack},
        {&CalcFields::txtPdPsi, "10.00", clBlack},
    });
    // The percentage comes back from the drop that was kept: 689 / 6.89 = 100.00 psi, and with it
    // 8.72 again.
    Type(frm.txtKpa, "689");
    ExpectShows({
        {&CalcFields::txtKpa, "689", clBlack},
        {&CalcFields::txtPsi, "100.00", clGreen},
        {&CalcFields::txtPercent, "8.72", clBlack},
    });
  }
}

// The pressure drop mode is left out because the percentage belongs to the result there; a test of
// its own covers it below.
INSTANTIATE_TEST_SUITE_P(FlowAndCv, InletInInputMode,
                         ::testing::Values(&TfrmCorvane::rbFlow, &TfrmCorvane::rbCV));

TEST_F(LinkedFields, KpaPercentageUsesThePsiTextJustWritten) {
  StartUp(frm.rbCV);
  // The inlet is still empty here, so the percentage stays empty until the key typed next.
  frm.txtPdPsi.SetText("10");
  // 7 kPa is 1.01596... psi, written as 1.02; the percentage is 10 of 15.716 (63.65 from the
  // unrounded psi).
  Type(frm.txtKpa, "7");
  EXPECT_EQ(frm.txtPsi.GetText(), "1.02");
  EXPECT_EQ(frm.txtPercent.GetText(), "63.63");
}

// The change empties the result before it converts. When the percentage is due, the drop is
// already gone, so nothing may be worked out from the old 9.98. The three boxes stay blue, as the
// frame is still the result.
TEST_F(LinkedFields, InPressureDropModeAnInletChangeLeavesTheEmptiedPercentageEmpty) {
  StartUp(frm.rbPd);
  Type(frm.txtScfm, "32.61");
  Type(frm.txtCv, "1");
  Type(frm.txtPsi, "100");
  frm.btnCalc.Click();
  ASSERT_EQ(frm.txtPercent.GetText(), "8.70");
  Type(frm.txtPsi, "\b");
  ExpectShows({
      {&CalcFields::txtPsi, "10", clBlack},
      {&CalcFields::txtKpa, "68.90", clGreen},
      {&CalcFields::txtPdPsi, "", clBlue},
      {&CalcFields::txtPdKpa, "", clBlue},
      {&CalcFields::txtPercent, "", clBlue},
  });
}

// --- The result frame and the flags ---------------------------------------------------------

struct ResultCase {
  const char* name;
  // A pointer to a member, so the same row works for the fresh window of each test.
  platform::RadioButton TfrmCorvane::*mode;
  std::vector<FieldOf> result;
};

// The boxes that have to be empty once an input changes. The first box of each list is also the
// one that a later test writes a text into.
const ResultCase kModes[] = {
    {"Flow", &TfrmCorvane::rbFlow, {&F::txtScfm, &F::txtM3min, &F::txtLpm, &F::txtLps}},
    {"Cv", &TfrmCorvane::rbCV, {&F::txtCv}},
    {"Pd", &TfrmCorvane::rbPd, {&F::txtPdKpa, &F::txtPdPsi, &F::txtPercent}},
};

// A change made to an input box after a calculation.
struct InputEdit {
  const char* name;
  FieldOf field;
  const char* keys;  // typed at the end; nullptr: paste `paste` instead
  // Goes in through UserEdit and not key by key, so it can hold texts that the key filter would
  // never let through.
  const char* paste = nullptr;
};

// PsiSameNumber turns 100 into 100., the same number in another text, and still has to empty the
// result: the change counts, not the value. The two invalid rows show that an unusable entry does
// so as well.
const InputEdit kEdits[] = {
    {"Sg", &F::txtSg, "\b"},
    {"F", &F::txtF, "\b"},
    {"C", &F::txtC, "\b"},
    {"PsiSameNumber", &F::txtPsi, "."},
    {"Psi", &F::txtPsi, "0"},
    {"Kpa", &F::txtKpa, "\b"},
    {"Cv", &F::txtCv, "\b"},
    {"Scfm", &F::txtScfm, "\b"},
    {"Lps", &F::txtLps, "\b"},
    {"PdPsi", &F::txtPdPsi, "\b"},
    {"Percent", &F::txtPercent, "\b"},
    {"PsiInvalid", &F::txtPsi, nullptr, "1.2.3"},
    {"PdKpaInvalid", &F::txtPdKpa, nullptr, "--5"},
};

class ResultFrame : public CorvaneTest {
 protected:
  // The inputs of the mode typed in, then Calculate.
  void Calculated(const ResultCase& mode) {
    // StartUp has filled the specific gravity and the temperature, so only the four values below
    // remain to be typed. They belong together: Cv 1, 100 psi and a drop of 10 give a flow of
    // 32.61.
    StartUp(frm.*mode.mode);
    // The first element fixes the pair type for the whole list, so the later ones can be plain
    // braces.
    for (auto [field, text] : {std::pair{&frm.txtScfm, "32.61"},
                               {&frm.txtCv, "1.00"},
                               {&frm.txtPsi, "100"},
                               {&frm.txtPdPsi, "10.00"}}) {
      // The frame of the result is read-only in its mode, so this check leaves out just the value
      // that is to be calculated.
      if (!field->ReadOnly()) Type(*field, text);
    }
    frm.btnCalc.Click();
    ASSERT_TRUE(dialogs.shown.empty());
    // Without a result in place, a later check for empty boxes would pass and prove nothing.
    for (FieldOf f : mode.result) ASSERT_NE((frm.*f).GetText(), "") << (frm.*f).Name();
  }
  // The colour is checked along with the text, because an emptied result has to keep the blue of
  // its frame.
  void ExpectResultEmpty(const ResultCase& mode) {
    for (FieldOf f : mode.result) {
      EXPECT_EQ((frm.*f).GetText(), "") << (frm.*f).Name();
      EXPECT_EQ((frm.*f).FontColor(), clBlue) << (frm.*f).Name();
    }
  }
};

// Each mode is paired with each edit, also where the edited box belongs to the result of that
// mode, as Scfm does in flow mode.
class StaleResult : public ResultFrame,
                    public ::testing::WithParamInterface<std::tuple<ResultCase, InputEdit>> {};

TEST_P(StaleResult, AnyAcceptedInputChangeEmptiesTheResultFrame) {
  const auto& [mode, edit] = GetParam();
  Calculated(mode);
  // Copied before the edit, since the read-only branch below has to compare with the texts as they
  // were.
  std::vector<std::string> result;
  for (FieldOf f : mode.result) result.push_back((frm.*f).GetText());
  platform::EntryField& field = frm.*edit.field;
  const std::string before = field.GetText();
  if (edit.keys != nullptr) {
    Type(field, edit.keys);
  } else {
    field.UserEdit(edit.paste, 0);
  }
  if (field.ReadOnly()) {
    // A box of the result frame takes no keys and no pastes: the result stays.
    for (size_t i = 0; i < result.size(); ++i) {
      EXPECT_EQ((frm.*mode.result[i]).GetText(), result[i]);
    }
    return;
  }
  // Makes sure the edit really changed the box; an edit that was refused would say nothing about
  // the result.
  ASSERT_NE(field.GetText(), before);
  ExpectResultEmpty(mode);
  // These two have no other unit, and their handler sets no colour, so black is not expected of
  // them.
  if (&field != &frm.txtSg && &field != &frm.txtCv) {
    EXPECT_EQ(field.FontColor(), clBlack);
  }
  EXPECT_TRUE(AllIdle());
}

INSTANTIATE_TEST_SUITE_P(ModesAndEdits, StaleResult,
                         ::testing::Combine(::testing::ValuesIn(kModes),
                                            ::testing::ValuesIn(kEdits)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

class ModeResult : public ResultFrame, public ::testing::WithParamInterface<ResultCase> {};

// The specific gravity has no siblings, so its handler may touch the result and nothing else. The
// test compares every colour, and every text outside the result and the edited box, with a copy
// taken before the key.
TEST_P(ModeResult, SingleUnitFieldsOnlyEmptyTheResult) {
  Calculated(GetParam());
  std::vector<platform::Color> colours;
  std::vector<std::string> texts;
  for (auto* f : frm.All()) {
    colours.push_back(f->FontColor());
    texts.push_back(f->GetText());
  }
  Type(frm.txtSg, "\b");
  ExpectResultEmpty(GetParam());
  const auto all = frm.All();
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i]->FontColor(), colours[i]) << all[i]->Name();
    const auto& result = GetParam().result;
    // A row holds pointers to members while All gives pointers to boxes, so the two are matched by
    // the address inside this window.
    const bool inResult =
        std::any_of(result.begin(), result.end(), [&](FieldOf f) { return &(frm.*f) == all[i]; });
    if (!inResult && all[i] != &frm.txtSg) {
      EXPECT_EQ(all[i]->GetText(), texts[i]) << all[i]->Name();
    }
  }
}

// Calculating stops two things, emptying the result and recolouring, but not the conversion: -40 F
// still writes -40.00 into the other box. Without the flag the first write would empty the result
// and turn the box black.
TEST_P(ModeResult, WhileCalculatingSiblingsConvertButNothingIsEmptiedOrRecoloured) {
  Calculated(GetParam());
  std::vector<platform::Color> colours;
  for (auto* f : frm.All()) colours.push_back(f->FontColor());
  std::vector<std::string> result;
  for (FieldOf f : GetParam().result) result.push_back((frm.*f).GetText());
  State.Calculating = true;
  frm.txtF.SetText("-40");
  frm.txtSg.SetText("2");
  State.Calculating = false;
  EXPECT_EQ(frm.txtC.GetText(), "-40.00");
  for (size_t i = 0; i < result.size(); ++i) {
    EXPECT_EQ((frm.*GetParam().result[i]).GetText(), result[i]);
  }
  const auto all = frm.All();
  for (size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(all[i]->FontColor(), colours[i]) << all[i]->Name();
}

// A text written into the result frame from outside (as the settings do at start-up) is
// emptied again at once, together with its siblings.
TEST_P(ModeResult, ATextWrittenIntoTheResultFrameIsEmptiedAgain) {
  StartUp(frm.*GetParam().mode);
  // The read-only state stops keys and pastes but not SetText, so the text does arrive and its
  // handler has to remove it.
  platform::EntryField& first = frm.*GetParam().result.front();
  first.SetText("12.00");
  for (FieldOf f : GetParam().result) EXPECT_EQ((frm.*f).GetText(), "") << (frm.*f).Name();
  EXPECT_TRUE(AllIdle());
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeResult, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkedFields, AHandlerOfABusyFrameDoesNothingAtAll) {
  StartUp(frm.rbCV);
  frm.txtScfm.SetText("20");
  frm.txtPsi.SetText("100");
  frm.txtPdPsi.SetText("10");
  frm.btnCalc.Click();
  ASSERT_EQ(frm.txtCv.GetText(), "0.61");
  // Set by hand to stand for a conversion that is under way. The green given next would turn black
  // if the handler ran at all.
  State.FlowFrameIdle = false;
  frm.txtScfm.SetFontColor(clGreen);
  frm.txtScfm.SetText("30");
  EXPECT_EQ(frm.txtCv.GetText(), "0.61");       // no InvalidateResult
  EXPECT_EQ(frm.txtM3min.GetText(), "0.57");    // no conversion
  EXPECT_EQ(frm.txtScfm.FontColor(), clGreen);  // no colour
  // A handler that finds its frame busy has not taken the flag and must not release it, or the
  // outer conversion would lose its protection halfway.
  EXPECT_FALSE(State.FlowFrameIdle);

  State.FlowFrameIdle = true;
  State.InletFrameIdle = false;
  // The percentage is worked out from the inlet pressure, so a busy inlet frame stops it even
  // though its own frame is idle. The drop stays at 10.
  frm.txtPercent.SetText("20");  // needs the inlet frame idle as well
  EXPECT_EQ(frm.txtCv.GetText(), "0.61");
  EXPECT_EQ(frm.txtPdPsi.GetText(), "10");
}

TEST_F(LinkedFields, WhileClearingResultsEveryHandlerIsStill) {
  StartUp(frm.rbCV);
  frm.txtScfm.SetText("20");
  frm.txtPsi.SetText("100");
  frm.txtPdPsi.SetText("10");
  frm.btnCalc.Click();
  // Every box but the result is written in turn, and each must keep its own 7. A handler that
  // still ran would put converted values over the boxes written earlier and empty the 0.61.
  State.ClearingResults = true;
  for (auto* f : frm.All()) {
    if (f != &frm.txtCv) f->SetText("7");
  }
  State.ClearingResults = false;
  EXPECT_EQ(frm.txtCv.GetText(), "0.61");
  EXPECT_EQ(frm.txtKpa.GetText(), "7");
  EXPECT_EQ(frm.txtC.GetText(), "7");
  EXPECT_EQ(frm.txtPsi.FontColor(), clBlack);  // from the earlier typed-in colour
}

// --- The red caution colour -----------------------------------------------------------------

TEST_F(LinkedFields, ChokedCautionRedGoesBackToTheColourItHadBefore) {
  // A drop of 60 at 100 psi is 60 / 114.696 = 52.31 % of the absolute inlet pressure. The flow is
  // still calculated, but one dialog appears and the percentage turns red.
  StartUp(frm.rbFlow);
  Type(frm.txtCv, "1");
  Type(frm.txtPsi, "100");
  Type(frm.txtPdPsi, "60");
  ASSERT_EQ(frm.txtPercent.FontColor(), clGreen);
  frm.btnCalc.Click();
  ASSERT_EQ(frm.txtScfm.GetText(), "68.92");
  ASSERT_EQ(frm.txtPercent.FontColor(), clRed);
  ASSERT_EQ(dialogs.shown.size(), 1u);

  // Any accepted input change ends the caution. Only the colour goes back, to the green of a
  // converted value; the percentage itself still fits the inputs and stays.
  Type(frm.txtSg, "\b");
  EXPECT_EQ(frm.txtScfm.GetText(), "");
  EXPECT_EQ(frm.txtPercent.FontColor(), clGreen);
  EXPECT_EQ(frm.txtPercent.GetText(), "52.31");
}

struct RestoreCase {
  platform::Color saved;
  platform::Color restored;
};

class RedRestore : public CorvaneTest, public ::testing::WithParamInterface<RestoreCase> {};

// Red and the saved colour are set by hand, so each colour can be tried without a choked
// calculation. StartUp in each round gives every mode the same fresh beginning.
TEST_P(RedRestore, SavedColourPicksTheSetter) {
  for (platform::RadioButton* mode : {&frm.rbFlow, &frm.rbCV, &frm.rbPd}) {
    StartUp(*mode);
    frm.txtPercent.SetFontColor(clRed);
    State.SavedPercentColor = GetParam().saved;
    Type(frm.txtSg, "\b");
    EXPECT_EQ(frm.txtPercent.FontColor(), GetParam().restored) << mode->Name();
  }
}

// The last row shows that a saved colour need not return as itself: the untouched window colour
// comes back as blue.
INSTANTIATE_TEST_SUITE_P(SavedColours, RedRestore,
                         ::testing::Values(RestoreCase{clBlack, clBlack},
                                           RestoreCase{clGreen, clGreen},
                                           RestoreCase{clBlue, clBlue},
                                           RestoreCase{clWindowText, clBlue}));

// Two cases in which the saved black must not be used. While Silent the red stays; afterwards the
// box is green, and a colour other than red is nobody's caution and is left as it is.
TEST_F(LinkedFields, RedIsKeptWhileSilentAndWhenNotRed) {
  StartUp(frm.rbCV);
  frm.txtPercent.SetFontColor(clRed);
  State.SavedPercentColor = clBlack;
  State.Silent = true;
  frm.txtSg.SetText("2");
  EXPECT_EQ(frm.txtPercent.FontColor(), clRed);
  State.Silent = false;
  frm.txtPercent.SetFontColor(clGreen);
  frm.txtSg.SetText("3");
  EXPECT_EQ(frm.txtPercent.FontColor(), clGreen);
}

// --- Invalid texts --------------------------------------------------------------------------

struct InvalidCase {
  const char* name;
  FieldOf field;
  const char* message;  // nullptr: no dialog
  // The other units of the frame, and for inlet and drop also the percentage that depends on them.
  std::vector<FieldOf> emptied;
};

const InvalidCase kInvalid[] = {
    {"F", &F::txtF, kTemperatureInvalid, {&F::txtC}},
    {"C", &F::txtC, kTemperatureInvalid, {&F::txtF}},
    {"Psi", &F::txtPsi, kInletInvalid, {&F::txtKpa, &F::txtPercent}},
    {"Kpa", &F::txtKpa, kInletInvalid, {&F::txtPsi, &F::txtPercent}},
    {"PdPsi", &F::txtPdPsi, kDropInvalid, {&F::txtPdKpa, &F::txtPercent}},
    {"PdKpa", &F::txtPdKpa, kDropInvalid, {&F::txtPdPsi, &F::txtPercent}},
    // An unusable percentage is a drop of 0: both drop boxes empty, no dialog.
    {"Percent", &F::txtPercent, nullptr, {&F::txtPdPsi, &F::txtPdKpa}},
    {"Scfm", &F::txtScfm, kFlowInvalid, {&F::txtM3min, &F::txtLpm, &F::txtLps}},
    {"M3min", &F::txtM3min, kFlowInvalid, {&F::txtScfm, &F::txtLpm, &F::txtLps}},
    {"Lpm", &F::txtLpm, kFlowInvalid, {&F::txtScfm, &F::txtM3min, &F::txtLps}},
    {"Lps", &F::txtLps, kFlowInvalid, {&F::txtScfm, &F::txtM3min, &F::txtLpm}},
};

class InvalidText : public CorvaneTest,
                    public ::testing::WithParamInterface<std::tuple<InvalidCase, const char*>> {};

// The window is filled and calculated first, so that the boxes expected to be empty held something
// before. The bad text itself stays in its box in black, where the user can correct it, and
// exactly one warning may appear.
TEST_P(InvalidText, ShowsTheFrameMessageAndEmptiesTheOtherUnits) {
  const auto& [c, bad] = GetParam();
  StartUp(frm.rbCV);
  frm.txtScfm.SetText("20");
  frm.txtPsi.SetText("100");
  frm.txtPdPsi.SetText("10");
  frm.btnCalc.Click();
  ASSERT_EQ(frm.txtCv.GetText(), "0.61");
  ASSERT_TRUE(dialogs.shown.empty());

  (frm.*c.field).UserEdit(bad, 0);  // pasted
  if (c.message != nullptr) {
    EXPECT_EQ(dialogs.shown,
              (std::vector<platform::RecordingDialogs::Shown>{{c.message, DialogKind::Warning}}));
  } else {
    EXPECT_TRUE(dialogs.shown.empty());
  }
  for (FieldOf f : c.emptied) EXPECT_EQ((frm.*f).GetText(), "") << (frm.*f).Name();
  EXPECT_EQ((frm.*c.field).GetText(), bad);
  EXPECT_EQ((frm.*c.field).FontColor(), clBlack);
  EXPECT_EQ(frm.txtCv.GetText(), "");
  EXPECT_TRUE(AllIdle());
}

// Two blanks are invalid, unlike an empty box or a lone minus, which count as no value.
INSTANTIATE_TEST_SUITE_P(Handlers, InvalidText,
                         ::testing::Combine(::testing::ValuesIn(kInvalid),
                                            ::testing::Values("1.2.3", "--5", "  ", "abc")),
                         [](const auto& info) {
                           std::string bad;
                           for (char ch : std::string(std::get<1>(info.param))) {
                             // Test names take only letters, digits and underscores, so 1.2.3
                             // becomes 1_2_3. The cast is needed because isalnum is undefined for
                             // negative char values.
                             bad += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return std::string(std::get<0>(info.param).name) + "_" + bad;
                         });

TEST_F(LinkedFields, TwoMinusSignsInATemperatureShowTheTemperatureMessage) {
  // The filter lets a minus in at the start even when one is there already, so the conversion has
  // to catch the text. The warning comes from the second sign only, since -5 alone converts.
  StartUp(frm.rbCV);
  frm.txtC.SetText("-5");
  frm.txtC.SetCaretPosition(0);
  frm.txtC.TypeChar('-');
  EXPECT_EQ(frm.txtC.GetText(), "--5");
  EXPECT_EQ(DialogTexts(), Lines{kTemperatureInvalid});
  EXPECT_EQ(frm.txtF.GetText(), "");
}

TEST_F(LinkedFields, AValueBeyondTheDoubleRangeShowsTheFrameMessage) {
  StartUp(frm.rbCV);
  frm.txtScfm.UserEdit("1e308", 0);  // the litres overflow
  EXPECT_EQ(DialogTexts(), Lines{kFlowInvalid});
  // The cubic metres alone would still fit into a double, at about 2.8e306, but one overflowing
  // unit empties all of them, so the frame never shows a partial conversion.
  for (auto* f : {&frm.txtM3min, &frm.txtLpm, &frm.txtLps}) EXPECT_EQ(f->GetText(), "");
  // Cleared after each step, so that every entry has to raise its own single warning.
  dialogs.shown.clear();
  frm.txtLps.UserEdit("1e308", 0);  // x 60 overflows
  EXPECT_EQ(DialogTexts(), Lines{kFlowInvalid});
  dialogs.shown.clear();
  frm.txtPsi.UserEdit("1e308", 0);  // x 6.89 overflows
  EXPECT_EQ(DialogTexts(), Lines{kInletInvalid});
  EXPECT_EQ(frm.txtKpa.GetText(), "");
  dialogs.shown.clear();
  // A narrow case: 1e308 / 5 x 9 is 1.8e308, just beyond the largest double of about 1.798e308.
  frm.txtC.UserEdit("-1e308", 0);  // / 5 x 9 overflows
  EXPECT_EQ(DialogTexts(), Lines{kTemperatureInvalid});
  EXPECT_TRUE(AllIdle());
}

// Silent keeps handlers from changing colours, but it does not hold back a warning about an
// unusable text.
TEST_F(LinkedFields, TheWarningIsShownAlsoWhileSilent) {
  StartUp(frm.rbCV);
  State.Silent = true;
  frm.txtPsi.SetText("1.2.3");
  EXPECT_EQ(DialogTexts(), Lines{kInletInvalid});
}

TEST_F(LinkedFields, TheFrameIsBusyWhileTheWarningIsOpenAndIdleAfterwards) {
  StartUp(frm.rbCV);
  bool busyWhileOpen = false;
  // Runs while the handler is still waiting for the dialog, the only moment at which the busy flag
  // can be seen from outside.
  dialogs.onShow = [&](const auto&) { busyWhileOpen = !State.TempFrameIdle; };
  frm.txtF.SetText("x");
  EXPECT_TRUE(busyWhileOpen);
  EXPECT_TRUE(State.TempFrameIdle);
}

// The exception passes through the handler while its frame is busy. A flag left behind would make
// that frame ignore every later change, so it has to be released on this way out too, here for the
// flow and the drop frame.
TEST_F(LinkedFields, TheFrameFlagIsRestoredWhenTheDialogFails) {
  StartUp(frm.rbCV);
  dialogs.onShow = [](const auto&) { throw std::runtime_error("dialog failed"); };
  EXPECT_THROW(frm.txtLpm.SetText("x"), std::runtime_error);
  EXPECT_TRUE(AllIdle());
  EXPECT_THROW(frm.txtPdKpa.SetText("x"), std::runtime_error);
  EXPECT_TRUE(AllIdle());
}

TEST_F(LinkedFields, AFailingSiblingStillLeavesEveryFlagAtRest) {
  StartUp(frm.rbCV);
  // The exception comes from a sibling in the middle of the conversion, with the flow frame held
  // busy by the txtScfm handler.
  frm.txtM3min.OnChange = [](platform::Component&) { throw std::runtime_error("boom"); };
  EXPECT_THROW(frm.txtScfm.SetText("5"), std::runtime_error);
  EXPECT_TRUE(AllIdle());
  // Here it comes from the result box while it is being emptied, so the flag for clearing results
  // is at stake as well. Nothing has been calculated, but emptying an empty box still runs its
  // OnChange.
  frm.txtCv.OnChange = [](platform::Component&) { throw std::runtime_error("boom"); };
  EXPECT_THROW(frm.txtSg.SetText("5"), std::runtime_error);
  EXPECT_TRUE(AllIdle());
}

}  // namespace
}  // namespace window::test
