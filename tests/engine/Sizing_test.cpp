/*
 * Tests the valve-sizing engine from the entry boxes down to the arithmetic. The box tests fill
 * CalcFields, run Calculate, ReadInputs or ShowChokedFlowCaution, and then look at the texts,
 * focus, colours and recorded dialogs. Further down, the equations and checks run on plain
 * SizingValues, and the checked arithmetic runs on bare numbers. The fixtures that touch the
 * global State reset it before and after each test, since the engine reads its mode, decimals and
 * Silent flag from there and leaves its working values there. Tables of named cases drive much of
 * the coverage, with inputs and expected texts side by side.
 */
#include "engine/Sizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/CalcFields.h"
#include "engine/CheckedMath.h"
#include "engine/UnitMath.h"
#include "engine/commonUnit.h"
#include "fakes/Fakes.h"
#include "platform/model/AppError.h"
#include "platform/model/Form.h"

namespace engine {
namespace {

using platform::clBlack;
using platform::clGreen;
using platform::clRed;
using platform::DialogKind;
using platform::EntryField;
using Shown = platform::RecordingDialogs::Shown;
using FieldOf = EntryField CalcFields::*;

// The messages are compared as whole strings, so a change of wording, spelling or \r\n breaks on
// either side makes the tests fail.
const std::string kCaution =
    "CAUTION: Pressure drop exceeds 50% of absolute inlet pressure.\r\n"
    "A choked flow condition can exist and Flow calculations will reflect this.\r\n\r\n"
    "Unless the valve is venting to atmosphere it is recommended that a valve with a higher CV "
    "is used and/or the Pressure drop reduced.";
const std::string kInvalidNumber =
    "An invalid (non numeric) value has been entered. - Check that all entries are numbers "
    "only.";
const std::string kTooHigh =
    "The flow required for the given CV value is too high - Increase the CV and/or reduce the "
    "Flow and/or Increase the Inlet pressure";
const std::string kNeedFlow = "A flow rate is required for this calculation.";
const std::string kNeedSg = "A Specific Gravity value is required for this calculation.";
const std::string kNeedInlet = "An Inlet pressure value is required for this calculation.";
const std::string kNeedDrop = "A Pressure drop value is required for this calculation.";
const std::string kNeedTemperature = "A Temperature value is required for this calculation.";
const std::string kNeedCv = "A CV value is required for this calculation.";
const std::string kDropAboveInlet =
    "Pressure drop cannot exceed the Inlet pressure - Adjust the Inlet pressure and/or Pressure "
    "drop values";
const std::string kTemperatureTooLow =
    "Set the Temperature to greater than -400 degrees farenheit.";

// Names the rows of the case tables in the test log.
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
// GoogleTest finds this overload by argument-dependent lookup, because the case structs live in
// the same namespace. The constraint limits it to types with a name member; without it a failing
// case would be logged as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Wraps an arithmetic or handler failure the way the error dialog is expected to show it:
// "Floating point overflow" becomes Unable to calculate - "Floating point overflow", inner quotes
// included.
std::string UnableToCalculate(const std::string& message) {
  return "Unable to calculate - \"" + message + "\"";
}

// The texts of the seven boxes a calculation reads, as the window holds them.
struct Inputs {
  std::string scfm{};
  std::string cv{};
  // The defaults for SG, inlet and temperature are valid entries, so a case names just the boxes
  // that matter to it. Designated initializers must follow this declaration order, which fixes the
  // order in the tables below.
  std::string sg = "1.00";
  std::string psi = "100.00";
  std::string pdPsi{};
  std::string percent{};
  std::string f = "70.00";
};

// Gives each test its own form, fields and dialog recorder around the shared global State.
// Parametrised suites derive from it and add their case type.
class SizingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first so that the settings below are made on a fresh State; a mode, Silent
    // flag or saved colour left by another test would change the outcome.
    ResetState();
    // Expected results such as "32.61" are texts rounded to two decimals, and the entries use a
    // point as separator, so both settings are part of the expected values.
    State.Decimals = 2;
    SetDecimalSeparator('.');
    // A field can take the focus only while its form is visible, and the check tests look at the
    // form's focused control. Hence the visible form and the parent given to each field.
    form.SetVisible(true);
    for (EntryField* field : f.All()) field->SetParent(&form);
    // The window's converted percentage is green before any caution.
    f.txtPercent.SetFontColor(clGreen);
  }
  void TearDown() override { ResetState(); }

  // Sets the mode and writes the seven boxes. SetText runs a box's OnChange handler, so a test
  // that installs a handler before this call sees it fire here as well as during Calculate.
  void Enter(CalcType mode, const Inputs& in) {
    State.calcType = mode;
    f.txtScfm.SetText(in.scfm);
    f.txtCv.SetText(in.cv);
    f.txtSg.SetText(in.sg);
    f.txtPsi.SetText(in.psi);
    f.txtPdPsi.SetText(in.pdPsi);
    // The percentage is written after the drop. Where a handler on the drop box fills txtPercent,
    // the case's own text therefore replaces what the handler wrote.
    f.txtPercent.SetText(in.percent);
    f.txtF.SetText(in.f);
  }

  // Takes a copy of the fields' texts in the order All() gives them, so that two snapshots can be
  // compared to show that a refused calculation changed nothing.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (EntryField* field : f.All()) texts.push_back(field->GetText());
    return texts;
  }

  // Declared before f: members are destroyed in reverse order, so the form outlives the fields
  // that were given it as their parent.
  platform::Form form{"frmCorvane"};
  CalcFields f;
  platform::RecordingDialogs dialogs;
};

// ---------------------------------------------------------------------------------------------
// Results of the three equations.

struct ResultCase {
  const char* name;
  CalcType mode;
  Inputs in;
  // A pointer to member, applied as f.*c.result. The table is built without a fixture, so it
  // cannot hold the address of a real field.
  FieldOf result;
  const char* expected;
  bool caution;
};

// SizingTest already derives from testing::Test, so the parameter support comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class SizingResultTest : public SizingTest, public ::testing::WithParamInterface<ResultCase> {};

// Checks the result and the caution together, because the caution depends on the percentage box
// and not on which equation ran: the CV case at 52.31% is cautioned although its result is
// subcritical.
TEST_P(SizingResultTest, WritesTheResultAndCautionsAboveFiftyPercent) {
  const ResultCase& c = GetParam();
  Enter(c.mode, c.in);
  Calculate(f, dialogs);

  EXPECT_EQ((f.*c.result).GetText(), c.expected);
  if (c.caution) {
    EXPECT_EQ(dialogs.shown, (std::vector<Shown>{{kCaution, DialogKind::Warning}}));
    EXPECT_EQ(f.txtPercent.FontColor(), clRed);
    // The caution turns the percentage red and must first put the former colour away, here the
    // green set in SetUp, so that it can be restored later.
    EXPECT_EQ(State.SavedPercentColor, clGreen);
  } else {
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(f.txtPercent.FontColor(), clGreen);
  }
  EXPECT_FALSE(State.Calculating);
}

constexpr FieldOf kScfm = &CalcFields::txtScfm;
constexpr FieldOf kCv = &CalcFields::txtCv;
constexpr FieldOf kPdPsi = &CalcFields::txtPdPsi;

// The percentages are the drop over the absolute inlet: 10 / 114.696 gives 8.72. The pair around
// the limit shows that the rounded text decides: 57.35 / 114.696 is 50.0017%, but the box says
// 50.00 and the flow stays subcritical at 69.15. At 57.36 the box says 50.01 and the choked value
// 68.92 appears, the same as for a drop of 60, since choked flow no longer rises with the drop.
// PressureDrop brings no caution because this fixture has no handler to fill the percentage from
// the result.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, SizingResultTest,
    ::testing::Values(
        // An empty flow box in flow mode is the result box: check 1 is not made.
        ResultCase{"FlowSubcritical",
                   CalcType::ctFlow,
                   {.cv = "1.00", .pdPsi = "10.00", .percent = "8.72"},
                   kScfm,
                   "32.61",
                   false},
        ResultCase{"FlowOverwritesAStaleResult",
                   CalcType::ctFlow,
                   {.scfm = "5.00", .cv = "1.00", .pdPsi = "10.00", .percent = "8.72"},
                   kScfm,
                   "32.61",
                   false},
        ResultCase{"CvSubcritical",
                   CalcType::ctCV,
                   {.scfm = "32.61", .pdPsi = "10.00", .percent = "8.72"},
                   kCv,
                   "1.00",
                   false},
        ResultCase{
            "PressureDrop", CalcType::ctPd, {.scfm = "32.61", .cv = "1.00"}, kPdPsi, "9.98", false},
        ResultCase{"FlowChoked",
                   CalcType::ctFlow,
                   {.cv = "1.00", .pdPsi = "60.00", .percent = "52.31"},
                   kScfm,
                   "68.92",
                   true},
        // 50 is not above 50: still the subcritical equation.
        ResultCase{"FlowAtFiftyPercentIsSubcritical",
                   CalcType::ctFlow,
                   {.cv = "1.00", .pdPsi = "57.35", .percent = "50.00"},
                   kScfm,
                   "69.15",
                   false},
        ResultCase{"FlowJustAboveFiftyPercentIsChoked",
                   CalcType::ctFlow,
                   {.cv = "1.00", .pdPsi = "57.36", .percent = "50.01"},
                   kScfm,
                   "68.92",
                   true},
        // CV never uses the choked equation, but the caution still follows.
        ResultCase{"CvAboveFiftyPercentStaysSubcritical",
                   CalcType::ctCV,
                   {.scfm = "68.92", .pdPsi = "60.00", .percent = "52.31"},
                   kCv,
                   "0.98",
                   true},
        ResultCase{"LowestTemperatureAccepted",
                   CalcType::ctFlow,
                   {.cv = "1.00", .pdPsi = "10.00", .percent = "8.72", .f = "-400.00"},
                   kScfm,
                   "96.92",
                   false},
        // An empty CV box in CV mode is the result box: check 6 is not made.
        ResultCase{"CvEmptyInCvMode",
                   CalcType::ctCV,
                   {.scfm = "32.61", .cv = "", .pdPsi = "10.00", .percent = "8.72"},
                   kCv,
                   "1.00",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The eight checks: order, modes, messages and focus.

struct CheckCase {
  const char* name;
  CalcType mode;
  Inputs in;
  // Points at one of the message constants above, so a case names the message rather than
  // repeating its text.
  const std::string* message;
  FieldOf focus;
};

class SizingCheckTest : public SizingTest, public ::testing::WithParamInterface<CheckCase> {};

// A failed check must stop the calculation before the result box is emptied. The snapshot is taken
// after Enter and compared after Calculate, so a stale result has to survive along with the
// inputs.
TEST_P(SizingCheckTest, WarnsFocusesAndLeavesEveryBoxAsItWas) {
  const CheckCase& c = GetParam();
  Enter(c.mode, c.in);
  const std::vector<std::string> before = Texts();

  Calculate(f, dialogs);

  EXPECT_EQ(dialogs.shown, (std::vector<Shown>{{*c.message, DialogKind::Warning}}));
  EXPECT_EQ(form.FocusedControl(), &(f.*c.focus));
  EXPECT_EQ(Texts(), before);
  EXPECT_FALSE(State.Calculating);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SizingCheckTest,
    ::testing::Values(
        CheckCase{"FlowEmptyInCvMode",
                  CalcType::ctCV,
                  {.cv = "2.00", .pdPsi = "10.00", .percent = "8.72"},
                  &kNeedFlow,
                  kScfm},
        CheckCase{"FlowEmptyInPdMode", CalcType::ctPd, {.cv = "1.00"}, &kNeedFlow, kScfm},
        CheckCase{"FlowZeroInCvMode",
                  CalcType::ctCV,
                  {.scfm = "0.00", .pdPsi = "10.00", .percent = "8.72"},
                  &kNeedFlow,
                  kScfm},
        CheckCase{"SgEmpty",
                  CalcType::ctFlow,
                  {.cv = "1.00", .sg = "", .pdPsi = "10.00", .percent = "8.72"},
                  &kNeedSg,
                  &CalcFields::txtSg},
        CheckCase{"SgBeforeInlet",
                  CalcType::ctFlow,
                  {.cv = "1.00", .sg = "", .psi = "", .pdPsi = "10.00"},
                  &kNeedSg,
                  &CalcFields::txtSg},
        CheckCase{"InletEmpty",
                  CalcType::ctFlow,
                  {.cv = "1.00", .psi = "", .pdPsi = "10.00"},
                  &kNeedInlet,
                  &CalcFields::txtPsi},
        // -20 psi gauge is below vacuum: the absolute pressure is negative.
        CheckCase{"InletBelowVacuum",
                  CalcType::ctCV,
                  {.scfm = "32.61", .psi = "-20.00", .pdPsi = "10.00"},
                  &kNeedInlet,
                  &CalcFields::txtPsi},
        CheckCase{"DropEmptyInFlowMode", CalcType::ctFlow, {.cv = "1.00"}, &kNeedDrop, kPdPsi},
        CheckCase{"DropEmptyInCvMode", CalcType::ctCV, {.scfm = "32.61"}, &kNeedDrop, kPdPsi},
        // The temperature comes before the missing CV.
        CheckCase{"TemperatureEmptyBeforeCv",
                  CalcType::ctFlow,
                  {.pdPsi = "10.00", .percent = "8.72", .f = ""},
                  &kNeedTemperature,
                  &CalcFields::txtF},
        CheckCase{"CvEmptyInFlowMode",
                  CalcType::ctFlow,
                  {.pdPsi = "10.00", .percent = "8.72"},
                  &kNeedCv,
                  kCv},
        CheckCase{"CvEmptyInPdMode", CalcType::ctPd, {.scfm = "32.61"}, &kNeedCv, kCv},
        // Inlet '0' passes check 3 (P1 = 14.696); any drop is then above the gauge inlet.
        CheckCase{"InletZeroFlowMode",
                  CalcType::ctFlow,
                  {.cv = "1.00", .psi = "0", .pdPsi = "0.01", .percent = "0.07"},
                  &kDropAboveInlet,
                  kPdPsi},
        CheckCase{"InletZeroCvMode",
                  CalcType::ctCV,
                  {.scfm = "32.61", .psi = "0", .pdPsi = "0.01", .percent = "0.07"},
                  &kDropAboveInlet,
                  kPdPsi},
        // In pressure-drop mode the check tests whatever the result box holds.
        CheckCase{"StaleDropAboveInletInPdMode",
                  CalcType::ctPd,
                  {.scfm = "32.61", .cv = "1.00", .pdPsi = "150.00", .percent = "130.78"},
                  &kDropAboveInlet,
                  kPdPsi},
        CheckCase{"DropCheckBeforeTemperatureCheck",
                  CalcType::ctFlow,
                  {.cv = "1.00", .pdPsi = "110.00", .percent = "95.91", .f = "-500.00"},
                  &kDropAboveInlet,
                  kPdPsi},
        CheckCase{"TemperatureBelowLimit",
                  CalcType::ctFlow,
                  {.cv = "1.00", .pdPsi = "10.00", .percent = "8.72", .f = "-400.01"},
                  &kTemperatureTooLow,
                  &CalcFields::txtF}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SizingTest, FailedCheckMovesNoFocusWhenTheFieldCannotTakeIt) {
  // On a hidden form no field can take the focus. The warning must still appear, and Calculate
  // must not fail or force the focus.
  form.SetVisible(false);
  Enter(CalcType::ctFlow, {.cv = "1.00", .sg = "", .pdPsi = "10.00", .percent = "8.72"});
  Calculate(f, dialogs);
  EXPECT_EQ(dialogs.shown, (std::vector<Shown>{{kNeedSg, DialogKind::Warning}}));
  EXPECT_EQ(form.FocusedControl(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Texts that do not convert.

struct BadTextCase {
  const char* name;
  CalcType mode;
  Inputs in;
};

class SizingBadTextTest : public SizingTest, public ::testing::WithParamInterface<BadTextCase> {};

// Unlike a failed check, a text that does not convert moves no focus, even on a visible form. The
// boxes keep their texts, including the bad one, so that it can be corrected.
TEST_P(SizingBadTextTest, WarnsOfTheInvalidNumberAndComputesNothing) {
  const BadTextCase& c = GetParam();
  Enter(c.mode, c.in);
  const std::vector<std::string> before = Texts();

  Calculate(f, dialogs);

  EXPECT_EQ(dialogs.shown, (std::vector<Shown>{{kInvalidNumber, DialogKind::Warning}}));
  EXPECT_EQ(form.FocusedControl(), nullptr);
  EXPECT_EQ(Texts(), before);
  EXPECT_FALSE(State.Calculating);
}

// The comma case depends on the point set as separator in SetUp. The result box is converted too,
// so rubbish left there blocks the calculation that would have overwritten it.
INSTANTIATE_TEST_SUITE_P(
    BadTexts, SizingBadTextTest,
    ::testing::Values(BadTextCase{"DashTemperature",
                                  CalcType::ctFlow,
                                  {.cv = "1.00", .pdPsi = "10.00", .percent = "8.72", .f = "-"}},
                      BadTextCase{"LettersInSg",
                                  CalcType::ctFlow,
                                  {.cv = "1.00", .sg = "abc", .pdPsi = "10.00", .percent = "8.72"}},
                      // The result box of the mode is read like any other.
                      BadTextCase{
                          "BadTextInTheResultBox",
                          CalcType::ctCV,
                          {.scfm = "32.61", .cv = "x", .pdPsi = "10.00", .percent = "8.72"}},
                      BadTextCase{"CommaInPercent",
                                  CalcType::ctFlow,
                                  {.cv = "1.00", .pdPsi = "10.00", .percent = "8,72"}},
                      // 1e307 SCFM is a double, 60 times it in SCFH is not.
                      BadTextCase{"FlowBeyondDoubleRangeInScfh",
                                  CalcType::ctCV,
                                  {.scfm = "1e307", .pdPsi = "10.00", .percent = "8.72"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A temperature just above the largest double lies beyond the double range: it does not convert,
// so the reading stops there with the warning instead of computing from the largest double.
TEST_F(SizingTest, TemperatureJustAboveTheLargestDoubleIsAnInvalidNumber) {
  // The largest double is about 1.7976931348623157e308, so this text differs from it in the last
  // digit alone and still rounds past the range.
  Enter(CalcType::ctFlow,
        {.cv = "1.00", .pdPsi = "10.00", .percent = "8.72", .f = "1.7976931348623159e308"});
  const std::vector<std::string> before = Texts();

  Calculate(f, dialogs);

  EXPECT_EQ(dialogs.shown, (std::vector<Shown>{{kInvalidNumber, DialogKind::Warning}}));
  EXPECT_EQ(Texts(), before);
}

// ---------------------------------------------------------------------------------------------
// ReadInputs on its own.

constexpr double kUntouched = 111;

// Gives the seven working values one recognisable number, so that a test can tell which of them
// ReadInputs assigned and which it left alone.
void FillWorkingValues(double v) {
  State.FlowScfh = State.Cv = State.Sg = State.InletPsia = State.DropPsi = State.TemperatureF =
      State.DropPercent = v;
}

struct ReadStopCase {
  const char* name;
  FieldOf bad;
  // Also the index of the bad box in the reading order, so 0 means that nothing was assigned and 6
  // that the temperature alone was not.
  int readBefore;  // working values, in reading order, that take their new values
};

class ReadInputsStopTest : public SizingTest, public ::testing::WithParamInterface<ReadStopCase> {};

// ReadInputs assigns each working value as soon as its text converts, and stops at the first one
// that does not. With "abc" in the SG box, the flow becomes 120 and the CV 3, while the other five
// stay at 111.
TEST_P(ReadInputsStopTest, KeepsTheValuesFromTheBadTextOn) {
  const ReadStopCase& c = GetParam();
  Enter(CalcType::ctFlow, {.scfm = "2.00",
                           .cv = "3.00",
                           .sg = "0.50",
                           .psi = "100.00",
                           .pdPsi = "10.00",
                           .percent = "8.72",
                           .f = "70.00"});
  (f.*c.bad).SetText("abc");
  FillWorkingValues(kUntouched);

  EXPECT_FALSE(ReadInputs(f, dialogs));

  // The values as the engine holds them: the flow times 60 for SCFH and the inlet with the
  // atmosphere added. Both arrays follow the reading order, in which the percentage comes before
  // the temperature; the loop below relies on their matching.
  const double fresh[] = {2.00 * 60, 3.00, 0.50, 100.00 + AtmospherePsi, 10.00, 8.72, 70.00};
  const double* values[] = {&State.FlowScfh,    &State.Cv,      &State.Sg,
                            &State.InletPsia,   &State.DropPsi, &State.DropPercent,
                            &State.TemperatureF};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(*values[i], i < c.readBefore ? fresh[i] : kUntouched) << "working value " << i;
  }
  EXPECT_EQ(dialogs.shown, (std::vector<Shown>{{kInvalidNumber, DialogKind::Warning}}));
}

INSTANTIATE_TEST_SUITE_P(EachBox, ReadInputsStopTest,
                         ::testing::Values(ReadStopCase{"Scfm", &CalcFields::txtScfm, 0},
                                           ReadStopCase{"Cv", &CalcFields::txtCv, 1},
                                           ReadStopCase{"Sg", &CalcFields::txtSg, 2},
                                           ReadStopCase{"Psi", &CalcFields::txtPsi, 3},
                                           ReadStopCase{"PdPsi", &CalcFields::txtPdPsi, 4},
                                           ReadStopCase{"Percent", &CalcFields::txtPercent, 5},
                                           ReadStopCase{"F", &CalcFields::txtF, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty inlet becomes 0 and not atmospheric pressure, which lets the checks tell it from an
// entered "0" that gives 14.696. An empty temperature gets its own marker, because 0 degrees is a
// valid entry. Without a drop the percentage box is not read at all: "junk" causes no warning and
// the old 111 remains.
TEST_F(SizingTest, ReadInputsGivesTheEmptyValuesAndSkipsThePercentWithoutADrop) {
  Enter(CalcType::ctFlow, {.sg = "", .psi = "", .percent = "junk", .f = ""});
  FillWorkingValues(kUntouched);

  EXPECT_TRUE(ReadInputs(f, dialogs));

  EXPECT_EQ(State.FlowScfh, 0);
  EXPECT_EQ(State.Cv, 0);
  EXPECT_EQ(State.Sg, 0);
  EXPECT_EQ(State.InletPsia, 0);
  EXPECT_EQ(State.DropPsi, 0);
  EXPECT_EQ(State.DropPercent, kUntouched);
  EXPECT_EQ(State.TemperatureF, NoTemperature);
  EXPECT_TRUE(dialogs.shown.empty());
}

// With a drop present the percentage is read, and an empty box counts as 0 instead of keeping the
// 111 from before. A calculation on such inputs is therefore treated as below the choked limit.
TEST_F(SizingTest, ReadInputsReadsAnEmptyPercentAsZeroWhenThereIsADrop) {
  Enter(CalcType::ctFlow, {.pdPsi = "10.00", .percent = ""});
  FillWorkingValues(kUntouched);
  EXPECT_TRUE(ReadInputs(f, dialogs));
  EXPECT_EQ(State.DropPsi, 10.0);
  EXPECT_EQ(State.DropPercent, 0);
}

// Silent suppresses the dialog but not the failure: the caller still gets false and must not go on
// to calculate.
TEST_F(SizingTest, ReadInputsIsQuietWhileSilent) {
  State.Silent = true;
  Enter(CalcType::ctFlow, {.cv = "-"});
  EXPECT_FALSE(ReadInputs(f, dialogs));
  EXPECT_TRUE(dialogs.shown.empty());
}

// ---------------------------------------------------------------------------------------------
// Pressure-drop results out of range.

struct TooHighCase {
  const char* name;
  const char* scfm;
};

class SizingTooHighTest : public SizingTest, public ::testing::WithParamInterface<TooHighCase> {};

// The old drop of 50.00 has to be below the inlet of 100, or the drop check would refuse the
// calculation before the equation ran. It also makes the later emptiness meaningful. No OnChange
// handler is installed here, so the engine itself must empty the psi, kPa and percentage boxes.
TEST_P(SizingTooHighTest, WarnsAndLeavesTheDropFrameEmpty) {
  Enter(CalcType::ctPd,
        {.scfm = GetParam().scfm, .cv = "1.00", .pdPsi = "50.00", .percent = "43.59"});
  f.txtPdKpa.SetText("344.50");

  Calculate(f, dialogs);

  EXPECT_EQ(dialogs.shown, (std::vector<Shown>{{kTooHigh, DialogKind::Warning}}));
  EXPECT_EQ(f.txtPdPsi.GetText(), "");
  EXPECT_EQ(f.txtPdKpa.GetText(), "");
  EXPECT_EQ(f.txtPercent.GetText(), "");
  EXPECT_FALSE(State.Calculating);
}

// The two flows reach the same message by different ways: one gives a positive drop above the
// inlet, the other passes the point where the divisor changes sign and gives a negative one.
INSTANTIATE_TEST_SUITE_P(
    Flows, SizingTooHighTest,
    ::testing::Values(TooHighCase{"AboveTheGaugeInlet", "100.00"},  // x = 147.9 > 100
                      TooHighCase{"NegativeDrop", "200.00"}),       // factor < 0, so x < 0
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Arithmetic faults reached through the inputs.

struct FaultCase {
  const char* name;
  CalcType mode;
  Inputs in;
  FieldOf result;
  const char* message;
};

class SizingFaultTest : public SizingTest, public ::testing::WithParamInterface<FaultCase> {};

// An arithmetic fault comes after the checks, so unlike a failed check it leaves the result box
// empty and shows an error instead of a warning. No caution follows, hence the test that the
// percentage is not red.
TEST_P(SizingFaultTest, ShowsTheErrorAndLeavesTheResultEmpty) {
  const FaultCase& c = GetParam();
  Enter(c.mode, c.in);
  // An empty result box would prove nothing afterwards, so it is given a text first. 1.23 converts
  // and, as a drop, lies below the inlet, so it disturbs neither the reading nor the checks.
  if ((f.*c.result).GetText().empty()) (f.*c.result).SetText("1.23");

  Calculate(f, dialogs);

  EXPECT_EQ(dialogs.shown, (std::vector<Shown>{{UnableToCalculate(c.message), DialogKind::Error}}));
  EXPECT_EQ((f.*c.result).GetText(), "");
  EXPECT_NE(f.txtPercent.FontColor(), clRed);
  EXPECT_FALSE(State.Calculating);
}

// The inputs of PdFactorExactlyZero belong together: 85.304 + 14.696 makes the inlet 100, and the
// others bring the divisor to exactly zero. With a slightly different number the division would
// succeed and give a very large drop, which ends in the too-high warning instead of the fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, SizingFaultTest,
    ::testing::Values(
        // P1 = 100 exactly, a = 50, b = 2, so x0 = 200 = 2 P1 and the factor is exactly 0.
        FaultCase{"PdFactorExactlyZero",
                  CalcType::ctPd,
                  {.scfm = "68.00", .cv = "1.50", .sg = "10.00", .psi = "85.304", .f = "40.00"},
                  kPdPsi,
                  "Floating point division by zero"},
        // The radicand underflows to 0, so the flow is divided by 0.
        FaultCase{"CvRootUnderflowsToZero",
                  CalcType::ctCV,
                  {.scfm = "32.61", .sg = "1e300", .pdPsi = "1e-30", .percent = "0.00"},
                  kCv,
                  "Floating point division by zero"},
        FaultCase{"PdHugeFlow",
                  CalcType::ctPd,
                  {.scfm = "1e300", .cv = "1.00"},
                  kPdPsi,
                  "Floating point overflow"},
        // The fault ends the calculation before the caution, although the drop is above 50%.
        FaultCase{"ChokedFlowHugeCv",
                  CalcType::ctFlow,
                  {.cv = "1e307", .pdPsi = "60.00", .percent = "52.31"},
                  kScfm,
                  "Floating point overflow"},
        FaultCase{"SubcriticalFlowHugeCv",
                  CalcType::ctFlow,
                  {.cv = "1e307", .pdPsi = "10.00", .percent = "8.72"},
                  kScfm,
                  "Floating point overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SizingTest, FailureFromAResultHandlerIsShownAsAnErrorAndEndsTheCalculation) {
  // The handler stands for a window that rejects the result being written to it. It lets empty
  // texts pass, because both Enter and Calculate empty the box before the result of 0.98 arrives.
  f.txtCv.OnChange = [](platform::Component& sender) {
    auto& field = static_cast<EntryField&>(sender);
    if (!field.GetText().empty()) {
      throw platform::AppError("'" + field.GetText() + "' is not a valid floating point value");
    }
  };
  Enter(CalcType::ctCV, {.scfm = "68.92", .pdPsi = "60.00", .percent = "52.31"});

  Calculate(f, dialogs);

  // No caution follows the error, although the percentage is above 50.
  EXPECT_EQ(dialogs.shown,
            (std::vector<Shown>{{UnableToCalculate("'0.98' is not a valid floating point value"),
                                 DialogKind::Error}}));
  // Still the colour from SetUp: at 52.31% a completed calculation would have turned it red.
  EXPECT_EQ(f.txtPercent.FontColor(), clGreen);
  EXPECT_FALSE(State.Calculating);
}

// ---------------------------------------------------------------------------------------------
// The Calculating flag.

TEST_F(SizingTest, CalculatingIsSetWhileTheResultFrameIsRewritten) {
  // Records the flag at each change of the result box, since handlers that react to a change can
  // look at it only while the change is happening.
  std::vector<bool> seen;
  f.txtScfm.OnChange = [&](platform::Component&) { seen.push_back(State.Calculating); };
  Enter(CalcType::ctFlow, {.cv = "1.00", .pdPsi = "10.00", .percent = "8.72"});
  // Enter has already fired the handler, outside any calculation. Those entries are dropped so
  // that the two expected ones come from Calculate alone.
  seen.clear();

  Calculate(f, dialogs);

  ASSERT_EQ(seen.size(), 2u);  // emptied, then the result written
  EXPECT_TRUE(seen[0]);
  EXPECT_TRUE(seen[1]);
  EXPECT_FALSE(State.Calculating);
}

TEST_F(SizingTest, CalculatingIsResetWhenAnUnexpectedFailurePassesThrough) {
  Enter(CalcType::ctFlow, {.cv = "1.00", .pdPsi = "10.00", .percent = "8.72"});
  // Installed after Enter, which would otherwise set off the exception itself. The type is a plain
  // std::runtime_error and not an AppError, so Calculate does not turn it into a dialog but lets
  // it through, and must still reset the flag on the way out.
  f.txtScfm.OnChange = [](platform::Component&) { throw std::runtime_error("handler failed"); };

  EXPECT_THROW(Calculate(f, dialogs), std::runtime_error);
  EXPECT_FALSE(State.Calculating);
}

// ---------------------------------------------------------------------------------------------
// The choked-flow caution.

TEST_F(SizingTest, SecondCautionKeepsTheColourFromBeforeTheFirst) {
  // On the second run the percentage is already red. Saving the current colour again would replace
  // the green with red, and the original colour could not be restored.
  Enter(CalcType::ctFlow, {.cv = "1.00", .pdPsi = "60.00", .percent = "52.31"});

  Calculate(f, dialogs);
  Calculate(f, dialogs);

  EXPECT_EQ(dialogs.shown,
            (std::vector<Shown>{{kCaution, DialogKind::Warning}, {kCaution, DialogKind::Warning}}));
  EXPECT_EQ(f.txtPercent.FontColor(), clRed);
  EXPECT_EQ(State.SavedPercentColor, clGreen);
}

struct CautionCase {
  const char* name;
  const char* percent;
  bool shown;
};

class CautionTest : public SizingTest, public ::testing::WithParamInterface<CautionCase> {};

// Calls the caution without a calculation, so the percentage text alone decides. A text that is
// empty, is not a number or exceeds the double range counts as no caution and raises no warning of
// its own.
TEST_P(CautionTest, ShowsOnlyAboveFiftyPercent) {
  f.txtPercent.SetText(GetParam().percent);
  ShowChokedFlowCaution(f, dialogs);
  if (GetParam().shown) {
    EXPECT_EQ(dialogs.shown, (std::vector<Shown>{{kCaution, DialogKind::Warning}}));
    EXPECT_EQ(f.txtPercent.FontColor(), clRed);
    EXPECT_EQ(State.SavedPercentColor, clGreen);
  } else {
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(f.txtPercent.FontColor(), clGreen);
    // Black is what ResetState leaves here, so this shows that no colour was saved.
    EXPECT_EQ(State.SavedPercentColor, clBlack);
  }
}

INSTANTIATE_TEST_SUITE_P(Percentages, CautionTest,
                         ::testing::Values(CautionCase{"Empty", "", false},
                                           CautionCase{"NotANumber", "-", false},
                                           CautionCase{"BeyondTheDoubleRange", "1e400", false},
                                           CautionCase{"Fifty", "50.00", false},
                                           CautionCase{"JustAboveFifty", "50.01", true},
                                           CautionCase{"WellAbove", "130.78", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window's pressure-drop handler writes the percentage of the drop it is given; the engine
// relies on that to caution after a pressure-drop result.
class SizingWithPercentTest : public SizingTest {
 protected:
  // The base set-up has to run first, because it resets State and attaches the fields; the handler
  // is added to the finished fixture.
  void SetUp() override {
    SizingTest::SetUp();
    f.txtPdPsi.OnChange = [this](platform::Component&) {
      const std::string& text = f.txtPdPsi.GetText();
      if (text.empty()) {
        f.txtPercent.Clear();
        return;
      }
      // The percentage is rounded to text like any other box, and the engine later judges that
      // text. A drop of 76.84 on an inlet of 100 gauge gives 76.84 / 114.696, shown as 66.99.
      f.txtPercent.SetText(
          FormatDecimals(DropPercentOfInlet(f.txtPsi.GetText(), TextToNumber(text))));
    };
  }
};

// The percentage box starts empty, so the caution can come only from the value the handler writes
// while Calculate stores the result. This fixes the order: write the drop first, then judge the
// percentage.
TEST_F(SizingWithPercentTest, PressureDropResultAboveHalfTheInletCautions) {
  Enter(CalcType::ctPd, {.scfm = "80.00", .cv = "1.00"});

  Calculate(f, dialogs);

  EXPECT_EQ(f.txtPdPsi.GetText(), "76.84");
  EXPECT_EQ(f.txtPercent.GetText(), "66.99");
  EXPECT_EQ(dialogs.shown, (std::vector<Shown>{{kCaution, DialogKind::Warning}}));
  EXPECT_EQ(f.txtPercent.FontColor(), clRed);
  EXPECT_EQ(State.SavedPercentColor, clGreen);
}

// ---------------------------------------------------------------------------------------------
// The start-up calculation.

struct SilentCase {
  const char* name;
  CalcType mode;
  Inputs in;
  FieldOf result;
  // The text after the run, which need not be a new result: it is the old text where reading or a
  // check stopped the calculation, and empty where the equation ran but failed.
  const char* expected;
};

class SilentTest : public SizingTest, public ::testing::WithParamInterface<SilentCase> {};

// Silent changes what the user sees, not what is calculated: results are still written and failed
// results still emptied, but dialogs, focus moves and the red percentage are left out.
TEST_P(SilentTest, ShowsNothingMovesNoFocusAndKeepsTheColours) {
  const SilentCase& c = GetParam();
  Enter(c.mode, c.in);
  // Set after Enter and before Calculate; the reset in TearDown clears it, so that later tests get
  // their dialogs again.
  State.Silent = true;

  Calculate(f, dialogs);

  EXPECT_EQ((f.*c.result).GetText(), c.expected);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(form.FocusedControl(), nullptr);
  EXPECT_EQ(f.txtPercent.FontColor(), clGreen);
  EXPECT_EQ(State.SavedPercentColor, clBlack);
  EXPECT_FALSE(State.Calculating);
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, SilentTest,
    ::testing::Values(
        SilentCase{"ChokedResultWithoutCaution",
                   CalcType::ctFlow,
                   {.cv = "1.00", .pdPsi = "60.00", .percent = "52.31"},
                   kScfm,
                   "68.92"},
        SilentCase{"FailedCheck",
                   CalcType::ctCV,
                   {.cv = "2.00", .sg = "", .pdPsi = "10.00", .percent = "8.72"},
                   kCv,
                   "2.00"},
        SilentCase{"InvalidNumber",
                   CalcType::ctFlow,
                   {.scfm = "5.00", .cv = "1.00", .pdPsi = "10.00", .f = "-"},
                   kScfm,
                   "5.00"},
        SilentCase{"TooHigh", CalcType::ctPd, {.scfm = "100.00", .cv = "1.00"}, kPdPsi, ""},
        SilentCase{"ArithmeticFault", CalcType::ctPd, {.scfm = "1e300", .cv = "1.00"}, kPdPsi, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The checked arithmetic under the equations.

struct CheckedCase {
  const char* name;
  // Holds the operation uncalled, so that an expected exception is thrown inside the test body,
  // where it can be caught, and not while the table is built.
  std::function<double()> op;
  const char* failure;  // nullptr: succeeds with `value`
  double value;
};

class CheckedMathTest : public ::testing::TestWithParam<CheckedCase> {};

// Successful results are compared exactly, which works because 0.25, 10, 2.5 and 0 have exact
// binary forms. A failing operation must throw an AppError; if it returns instead, ADD_FAILURE
// reports it.
TEST_P(CheckedMathTest, FailsWithTheFaultsMessage) {
  const CheckedCase& c = GetParam();
  if (c.failure == nullptr) {
    EXPECT_EQ(c.op(), c.value);
    return;
  }
  try {
    c.op();
    ADD_FAILURE() << "no failure";
  } catch (const platform::AppError& e) {
    EXPECT_STREQ(e.what(), c.failure);
  }
}

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr const char* kDbz = "Floating point division by zero";
constexpr const char* kInvalid = "Invalid floating point operation";
constexpr const char* kOver = "Floating point overflow";

// The cases separate the kinds of fault. A nonzero number over 0 is a division by zero, but 0 over
// 0 is an invalid operation, as is infinity times 0. Overflow is reported for both signs: 1e200
// times 1e200 would be 1e400. The root allows no tolerance below zero, so even -1e-300 is invalid.
INSTANTIATE_TEST_SUITE_P(
    Operations, CheckedMathTest,
    ::testing::Values(
        CheckedCase{"DivOrdinary", [] { return CheckedDiv(1, 4); }, nullptr, 0.25},
        CheckedCase{"DivByZero", [] { return CheckedDiv(1, 0); }, kDbz, 0},
        CheckedCase{"DivNegativeByZero", [] { return CheckedDiv(-5, 0); }, kDbz, 0},
        CheckedCase{"DivZeroByZero", [] { return CheckedDiv(0, 0); }, kInvalid, 0},
        CheckedCase{"DivBeyondRange", [] { return CheckedDiv(kMax, 0.5); }, kOver, 0},
        CheckedCase{"MulOrdinary", [] { return CheckedMul(2.5, 4); }, nullptr, 10},
        CheckedCase{"MulBeyondRange", [] { return CheckedMul(1e200, 1e200); }, kOver, 0},
        CheckedCase{"MulBeyondNegativeRange", [] { return CheckedMul(-1e200, 1e200); }, kOver, 0},
        CheckedCase{"MulInfinityByZero", [] { return CheckedMul(kInf, 0); }, kInvalid, 0},
        CheckedCase{"SqrtOrdinary", [] { return CheckedSqrt(6.25); }, nullptr, 2.5},
        CheckedCase{"SqrtOfZero", [] { return CheckedSqrt(0); }, nullptr, 0},
        CheckedCase{"SqrtOfNegative", [] { return CheckedSqrt(-1); }, kInvalid, 0},
        CheckedCase{"SqrtOfTinyNegative", [] { return CheckedSqrt(-1e-300); }, kInvalid, 0},
        CheckedCase{"SqrtOfNaN", [] { return CheckedSqrt(kNaN); }, kInvalid, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The equations and checks as plain functions of the working values: no boxes, no dialogs.

// SG 1, 70 F, 100 psi gauge: the working values of the worked examples.
SizingValues Values(double scfm, double cv, double drop, double percent) {
  // Takes the flow in SCFM as the boxes do and stores it in SCFH, so 32.61 becomes 1956.6. Cases
  // pass 0 for the quantity that the equation is to find.
  return {.FlowScfh = scfm * 60,
          .Cv = cv,
          .Sg = 1,
          .InletPsia = 100 + AtmospherePsi,
          .DropPsi = drop,
          .TemperatureF = 70,
          .DropPercent = percent};
}

struct EquationCase {
  const char* name;
  // A plain function pointer is enough, since the equations take their inputs from the argument
  // and need no fields or dialogs.
  double (*equation)(const SizingValues&);
  SizingValues in;
  double value;  // to 1e-6, as the worked examples give it
  const char* shown;
};

// The equations do not need this set-up; FormatRounded does, as the expected texts depend on the
// decimals and the separator.
class EquationTest : public ::testing::TestWithParam<EquationCase> {
 protected:
  void SetUp() override {
    ResetState();
    State.Decimals = 2;
    SetDecimalSeparator('.');
  }
  void TearDown() override { ResetState(); }
};

// Compares the raw value to 1e-6 before rounding it, so a small drift shows up even where two
// decimals would hide it. For the CV, 1.0000131 is expected although the box shows 1.00.
TEST_P(EquationTest, GivesTheValueTheBoxWouldShow) {
  const EquationCase& c = GetParam();
  const double value = c.equation(c.in);
  EXPECT_NEAR(value, c.value, 1e-6);
  EXPECT_EQ(FormatRounded(value), c.shown);
}

// FlowScfm returns SCFM although the working values hold SCFH. DropPsi in this table is the
// equation, not the field of SizingValues with the same name. The values match the box results
// above, so a failure in just one of the two suites tells the equations from the handling of the
// boxes.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, EquationTest,
    ::testing::Values(
        EquationCase{"Flow", FlowScfm, Values(0, 1, 10, 8.72), 32.609574, "32.61"},
        EquationCase{"FlowChoked", FlowScfm, Values(0, 1, 60, 52.31), 68.918716, "68.92"},
        EquationCase{"FlowAtFiftyPercent", FlowScfm, Values(0, 1, 57.35, 50), 69.154218, "69.15"},
        EquationCase{"Cv", ValveCv, Values(32.61, 0, 10, 8.72), 1.0000131, "1.00"},
        // The CV equation ignores the percentage: subcritical even above 50.
        EquationCase{"CvAboveFifty", ValveCv, Values(68.92, 0, 60, 52.31), 0.981948, "0.98"},
        EquationCase{"Drop", DropPsi, Values(32.61, 1, 0, 0), 9.9804417, "9.98"},
        EquationCase{"DropHighFlow", DropPsi, Values(80, 1, 0, 0), 76.844063, "76.84"}),
    [](const auto& info) { return std::string(info.param.name); });

// A drop of 0 is still in range while anything negative is not, and exactly 50 does not count as
// choked. DropOutOfRange is given the absolute inlet, here 114.696, so callers must not pass the
// gauge value.
TEST(SizingValuesTest, DropRangeAndChokedPercentBoundaries) {
  const double p1 = 100 + AtmospherePsi;
  EXPECT_TRUE(DropOutOfRange(147.9, p1));
  EXPECT_TRUE(DropOutOfRange(-0.01, p1));
  EXPECT_FALSE(DropOutOfRange(0, p1));
  EXPECT_FALSE(DropOutOfRange(99.99, p1));
  EXPECT_FALSE(AboveChokedPercent(50));
  EXPECT_TRUE(AboveChokedPercent(50.01));
}

TEST(SizingValuesTest, EquationFaultsThrowTheirMessage) {
  // The same numbers as the PdFactorExactlyZero case, given directly as working values: 4080 SCFH
  // and an absolute inlet of 100. Here the fault must leave the equation as an AppError, which
  // Calculate turns into a dialog.
  SizingValues zeroFactor{.FlowScfh = 68 * 60,
                          .Cv = 1.5,
                          .Sg = 10,
                          .InletPsia = 85.304 + AtmospherePsi,
                          .TemperatureF = 40};
  try {
    DropPsi(zeroFactor);
    ADD_FAILURE() << "no failure";
  } catch (const platform::AppError& e) {
    EXPECT_STREQ(e.what(), "Floating point division by zero");
  }
  EXPECT_EQ(UnableToCalculate("Floating point overflow"),
            "Unable to calculate - \"Floating point overflow\"");
}

struct ValueCheckCase {
  const char* name;
  CalcType mode;
  SizingValues in;
  const std::string* message;  // nullptr: every check passes
  // Names the input that the message is about, so that the check needs no knowledge of the boxes.
  // It is ignored when message is null.
  SizingInput input;
};

class ValueCheckTest : public ::testing::TestWithParam<ValueCheckCase> {};

// The checks report the first failure as a value instead of showing it, so order and message can
// be tested without a form.
TEST_P(ValueCheckTest, NamesTheFirstFailedCheckAndItsInput) {
  const ValueCheckCase& c = GetParam();
  const std::optional<FailedCheck> failed = FirstFailedCheck(c.mode, c.in);
  if (c.message == nullptr) {
    EXPECT_FALSE(failed.has_value());
    return;
  }
  // ASSERT ends the test here, because the lines below read through the optional and must not do
  // so when it is empty.
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->message, *c.message);
  EXPECT_EQ(failed->input, c.input);
}

// AllPass has a CV of 0, which is accepted because CV is the result in that mode.
// NoTemperatureBeforeNoCv leaves out the temperature and the CV, whose defaults count as missing,
// and the temperature must be named first. A drop of 100.01 fails against the gauge inlet of 100,
// recovered from the absolute 114.696.
INSTANTIATE_TEST_SUITE_P(
    Checks, ValueCheckTest,
    ::testing::Values(ValueCheckCase{"AllPass", CalcType::ctCV, Values(32.61, 0, 10, 8.72), nullptr,
                                     SizingInput::Flow},
                      ValueCheckCase{"NoFlowInPdMode", CalcType::ctPd, Values(0, 1, 0, 0),
                                     &kNeedFlow, SizingInput::Flow},
                      ValueCheckCase{"NoTemperatureBeforeNoCv", CalcType::ctFlow,
                                     SizingValues{.Sg = 1, .InletPsia = 114.696, .DropPsi = 10},
                                     &kNeedTemperature, SizingInput::Temperature},
                      ValueCheckCase{"DropAboveGaugeInlet", CalcType::ctFlow,
                                     Values(0, 1, 100.01, 87.2), &kDropAboveInlet,
                                     SizingInput::Drop}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
