// The key filter: which typed characters reach a box, and the point's replacements.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "window/support/CorvaneFixture.h"

namespace window::test {
namespace {

using engine::CalcFields;
using engine::State;
using F = CalcFields;

constexpr char kBs = platform::EntryField::kBackspace;
// No real selection has a negative length and 0 already means a plain caret, so -1 is free as a
// marker. Prepared turns it into the length of the row's text.
constexpr int kAll = -1;  // the whole text selected

// One row is a box before a key, the key, and the box after it. The name ends up in the test name,
// so it has to be unique and made of letters, digits and underscores.
struct KeyCase {
  std::string name;
  // A pointer to a member, so the table can be built before any window exists; the tests bind it
  // to their own window with frm.*c.field.
  FieldOf field;  // for "any field" rows: a flow box and a temperature box both run it
  bool anyField;
  const char* text;
  int caret;
  int selection;  // characters selected from the caret; kAll: the whole text
  char key;
  // When this equals the starting text, the second test below takes the key as refused. An
  // accepted key that happens to leave the text as it was, such as a 5 typed over a selected 5,
  // would break that reading.
  const char* after;  // the text afterwards
  int caretAfter;     // -1: not looked at
};

// Decimals = 2.
const KeyCase kWorked[] = {
    {"BackspaceAccepted", &F::txtScfm, true, "12", 1, 0, kBs, "2", 0},
    {"MinusRefusedInPsi", &F::txtPsi, false, "", 0, 0, '-', "", -1},
    {"MinusAcceptedInEmptyF", &F::txtF, false, "", 0, 0, '-', "-", 1},
    {"MinusRefusedBehindDigitInF", &F::txtF, false, "12", 1, 0, '-', "12", -1},
    {"MinusAcceptedAtStartOfC", &F::txtC, false, "5.25", 0, 0, '-', "-5.25", 1},
    {"SecondMinusAcceptedAtStartOfC", &F::txtC, false, "-5", 0, 0, '-', "--5", 1},
    {"LetterRefused", &F::txtScfm, true, "12", 2, 0, 'a', "12", -1},
    {"BlankRefused", &F::txtScfm, true, "12", 2, 0, ' ', "12", -1},
    {"PlusRefused", &F::txtScfm, true, "12", 2, 0, '+', "12", -1},
    {"PointIntoEmptyWritesZeroPoint", &F::txtScfm, true, "", 0, 0, '.', "0.", 2},
    {"PointBehindLoneMinus", &F::txtF, false, "-", 1, 0, '.', "-0.", 3},
    {"PointInFrontOfLoneMinus", &F::txtF, false, "-", 0, 0, '.', ".-", 1},
    {"PointOverWholeText", &F::txtScfm, true, "1.25", 0, kAll, '.', "0.", 2},
    {"SecondPointRefused", &F::txtScfm, true, "1.25", 4, 0, '.', "1.25", -1},
    {"PointOverThePointRefused", &F::txtScfm, true, "1.25", 1, 1, '.', "1.25", -1},
    {"PointAtEnd", &F::txtScfm, true, "12", 2, 0, '.', "12.", 3},
    {"PointLeavingThreeDecimalsRefused", &F::txtScfm, true, "12345", 2, 0, '.', "12345", -1},
    {"PointLeavingTwoDecimals", &F::txtScfm, true, "12345", 3, 0, '.', "123.45", 4},
    {"PointOverLastThreeRefused", &F::txtScfm, true, "12345", 2, 3, '.', "12345", -1},
    {"FirstDecimal", &F::txtScfm, true, "0.", 2, 0, '5', "0.5", 3},
    {"SecondDecimal", &F::txtScfm, true, "1.2", 3, 0, '5', "1.25", 4},
    {"ThirdDecimalRefused", &F::txtScfm, true, "1.25", 4, 0, '6', "1.25", -1},
    {"DigitRightBehindPointRefused", &F::txtScfm, true, "1.25", 2, 0, '6', "1.25", -1},
    {"DigitInFrontOfPoint", &F::txtScfm, true, "1.25", 1, 0, '6', "16.25", 2},
    {"DigitOverBothDecimals", &F::txtScfm, true, "1.25", 2, 2, '6', "1.6", 3},
    {"DigitOverWholeText", &F::txtScfm, true, "12", 0, kAll, '7', "7", 1},
    // Further edges.
    {"MinusOverWholeTextOfF", &F::txtF, false, "12.5", 0, kAll, '-', "-", 1},
    {"MinusBehindMinusRefused", &F::txtC, false, "-", 1, 0, '-', "-", -1},
    {"CommaIsNoPoint", &F::txtScfm, true, "12", 2, 0, ',', "12", -1},
    {"BackspaceOverSelection", &F::txtScfm, true, "123", 1, 2, kBs, "1", 1},
    {"MoreDecimalsThanAllowedRefuseBehind", &F::txtScfm, true, "1.234", 5, 0, '5', "1.234", -1},
    {"MoreDecimalsThanAllowedAcceptInFront", &F::txtScfm, true, "1.234", 1, 0, '5', "15.234", 2},
    {"MoreDecimalsThanAllowedAcceptOverSelection", &F::txtScfm, true, "1.234", 3, 1, '9', "1.294",
     4},
    {"TwoPointsFractionIsBetweenThem", &F::txtScfm, true, "1.2.3", 5, 0, '4', "1.2.34", 6},
    {"TwoPointsDigitBehindFirstPoint", &F::txtScfm, true, "1.2.3", 2, 0, '4', "1.42.3", 3},
};

// Each row for its box; the rows for any box run in txtC as well.
std::vector<KeyCase> AllRows() {
  // Rows marked anyField are added twice, once for their own box and once for txtC. No row with
  // the minus key carries that mark, because the sign is accepted in some boxes and refused in
  // others.
  std::vector<KeyCase> rows;
  for (const KeyCase& c : kWorked) {
    rows.push_back(c);
    if (c.anyField) {
      KeyCase copy = c;
      // The suffix keeps the copy's name apart from the original's, since test names within one
      // suite may not repeat.
      copy.name += "_InTxtC";
      copy.field = &F::txtC;
      rows.push_back(copy);
    }
  }
  return rows;
}

class WorkedCases : public CorvaneTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  // Brings the window to the state before the key. SetText does not pass the key filter, which is
  // how a row can start from 1.2.3 although a second point cannot be typed. The selection comes
  // last because kAll is measured from the text already in the box.
  platform::EntryField& Prepared() {
    const KeyCase& c = GetParam();
    StartUp(frm.rbCV);
    platform::EntryField& field = frm.*c.field;
    field.SetText(c.text);
    const int length = static_cast<int>(field.GetText().size());
    field.SetSelection(c.caret, c.selection == kAll ? length : c.selection);
    return field;
  }
};

// Sends the key the way a user would, so the filter and the edit that follows are checked
// together. Where the caret is looked at, the selection must be gone too: a 6 over both decimals
// of 1.25 leaves 1.6 with a bare caret at 3.
TEST_P(WorkedCases, KeyIsAcceptedRefusedOrReplaced) {
  const KeyCase& c = GetParam();
  platform::EntryField& field = Prepared();
  field.TypeChar(c.key);
  EXPECT_EQ(field.GetText(), c.after);
  if (c.caretAfter >= 0) {
    EXPECT_EQ(field.CaretPosition(), c.caretAfter);
    EXPECT_EQ(field.SelectionLength(), 0);
  }
  EXPECT_TRUE(AllIdle());
}

// Calls the filter directly and looks at the key it hands back by reference, not at the text. This
// tells a key that was let through from one the filter dealt with itself, which the text alone
// cannot show.
TEST_P(WorkedCases, TheFilterHandsBackTheKeyOrTheNullCharacter) {
  const KeyCase& c = GetParam();
  platform::EntryField& field = Prepared();
  char key = c.key;
  frm.txtKeyPress(field, key);
  // Refused keys and the point's replacements come back as '\0'; accepted keys unchanged.
  const std::string after = c.after;
  // A replaced point changes the text and still comes back as '\0', because the filter has written
  // the text itself. The point over the whole of 1.25 gives 0. and counts as replaced; the point
  // behind 12 gives 12. and is an ordinary accepted key.
  const bool replaced = c.key == '.' && (after == "0." || after == "-0.");
  const bool refused = after == c.text || replaced;
  EXPECT_EQ(key, refused ? '\0' : c.key);
}

INSTANTIATE_TEST_SUITE_P(Decimals2, WorkedCases, ::testing::ValuesIn(AllRows()),
                         [](const auto& info) { return info.param.name; });

// Where the locale writes a decimal comma, the comma key is the point: every row typed with the
// point gives the same text and caret typed with the comma.
class CommaKeyCases : public WorkedCases {};

// The separator is set before Prepared runs StartUp, so the rows with a point pass only if StartUp
// leaves it alone. The expected text still holds a point: a comma typed behind 12 gives 12. in the
// box.
TEST_P(CommaKeyCases, UnderADecimalCommaTheCommaKeyTypesThePoint) {
  const KeyCase& c = GetParam();
  frm.SetDecimalKey(',');
  platform::EntryField& field = Prepared();
  field.TypeChar(c.key == '.' ? ',' : c.key);
  EXPECT_EQ(field.GetText(), c.after);
  if (c.caretAfter >= 0) {
    EXPECT_EQ(field.CaretPosition(), c.caretAfter);
  }
}

// All rows but the one of the comma under a point.
std::vector<KeyCase> RowsUnderAComma() {
  std::vector<KeyCase> rows;
  for (const KeyCase& c : AllRows()) {
    // That row expects the comma to be refused behind 12, whereas here it would type the point.
    // Its copy for txtC drops out with it.
    if (c.key != ',') rows.push_back(c);
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Decimals2, CommaKeyCases, ::testing::ValuesIn(RowsUnderAComma()),
                         [](const auto& info) { return info.param.name; });

using EntryFilter = CorvaneTest;

TEST_F(EntryFilter, MinusIsRefusedEverywhereInTheElevenOtherBoxes) {
  StartUp(frm.rbCV);
  for (platform::EntryField* f : frm.All()) {
    if (f == &frm.txtF || f == &frm.txtC || f->ReadOnly()) continue;
    State.ClearingResults = true;  // the text only, no conversions
    f->SetText("1.5");
    State.ClearingResults = false;
    // Carets 0 to 3 cover every place in the three characters, including the very start, where the
    // two temperature boxes do take a minus.
    for (int caret = 0; caret <= 3; ++caret) {
      f->SetCaretPosition(caret);
      f->TypeChar('-');
      EXPECT_EQ(f->GetText(), "1.5") << f->Name() << " at " << caret;
    }
  }
}

TEST_F(EntryFilter, TheLocalesSeparatorKeyTypesThePointAndOnlyIt) {
  StartUp(frm.rbCV);
  EXPECT_EQ(frm.DecimalKey(), '.');
  Type(frm.txtScfm, "20,5");  // the comma groups thousands under a point
  EXPECT_EQ(frm.txtScfm.GetText(), "205");

  frm.SetDecimalKey(',');
  Erase(frm.txtScfm);
  Type(frm.txtScfm, "20,5");
  EXPECT_EQ(frm.txtScfm.GetText(), "20.5");
  EXPECT_EQ(frm.txtLpm.GetText(), "580.56");  // 20.5 x 28.32
  Erase(frm.txtPsi);
  Type(frm.txtPsi, "1.5,");  // the point still types the point; a second separator is refused
  EXPECT_EQ(frm.txtPsi.GetText(), "1.5");
  Erase(frm.txtF);
  Type(frm.txtF, "-,5");
  EXPECT_EQ(frm.txtF.GetText(), "-0.5");
  EXPECT_TRUE(dialogs.shown.empty());

  // A separator that is no separator leaves the point alone.
  for (char unusable : {'\0', '5', '-', kBs}) {
    // The loop starts with the comma still set, so its first round shows that an unusable key
    // brings back the point and does not merely keep the previous separator.
    frm.SetDecimalKey(unusable);
    EXPECT_EQ(frm.DecimalKey(), '.') << static_cast<int>(unusable);
  }
}

// A single key has to leave a number that converts, so the siblings show 0.00 at once. The caret
// stands behind the new point, and the 5 therefore lands as a decimal: 0.5 x 28.32 = 14.16.
TEST_F(EntryFilter, APointIntoAnEmptyFlowBoxConvertsZero) {
  StartUp(frm.rbCV);
  Type(frm.txtScfm, ".");
  EXPECT_EQ(frm.txtScfm.GetText(), "0.");
  EXPECT_EQ(frm.txtScfm.CaretPosition(), 2);
  EXPECT_EQ(frm.txtM3min.GetText(), "0.00");
  EXPECT_EQ(frm.txtLpm.GetText(), "0.00");
  EXPECT_EQ(frm.txtLps.GetText(), "0.00");
  Type(frm.txtScfm, "5");
  EXPECT_EQ(frm.txtScfm.GetText(), "0.5");
  EXPECT_EQ(frm.txtLpm.GetText(), "14.16");
}

// StartUp leaves a temperature in the box, so it is erased first. The lone minus on the way must
// not raise a warning; after that (-0.5 - 32) x 5 / 9 = -18.06.
TEST_F(EntryFilter, ANegativeTemperatureCanBeTypedFromItsSign) {
  StartUp(frm.rbCV);
  Erase(frm.txtF);
  Type(frm.txtF, "-.5");
  EXPECT_EQ(frm.txtF.GetText(), "-0.5");
  EXPECT_EQ(frm.txtC.GetText(), "-18.06");
  EXPECT_TRUE(dialogs.shown.empty());
}

// Decimals is changed without a new StartUp, so the filter has to read it at each key. With 3
// allowed, the 5 of 1.2345 is the fourth decimal and is dropped.
TEST_F(EntryFilter, TheDecimalsLimitFollowsDecimals) {
  StartUp(frm.rbCV);
  State.Decimals = 3;
  Type(frm.txtPsi, "1.2345");
  EXPECT_EQ(frm.txtPsi.GetText(), "1.234");
  State.Decimals = 0;
  frm.txtPsi.SetText("");
  Type(frm.txtPsi, "12");
  EXPECT_EQ(frm.txtPsi.GetText(), "");  // nothing fits behind a point that cannot be there
}

TEST_F(EntryFilter, TypingIntoTheResultFrameChangesNothing) {
  for (platform::RadioButton* mode : {&frm.rbFlow, &frm.rbCV, &frm.rbPd}) {
    StartUp(*mode);
    State.ClearingResults = true;  // a result in place, written without conversions
    for (auto* f : frm.All()) {
      if (f->ReadOnly()) f->SetText("1.00");
    }
    State.ClearingResults = false;
    // The trace begins only after the presets are written, so a single recorded line would mean
    // that a key reached a read-only box. Each key is tried both at the start of the text and over
    // all of it.
    ChangeTrace trace(frm);
    for (auto* f : frm.All()) {
      if (!f->ReadOnly()) continue;
      for (char key : std::string{'.', '5', '-', kBs}) {
        f->SetCaretPosition(0);
        f->TypeChar(key);
        f->SelectAll();
        f->TypeChar(key);
      }
      EXPECT_EQ(f->GetText(), "1.00") << f->Name();
    }
    EXPECT_TRUE(trace.lines.empty()) << mode->Name();
  }
}

}  // namespace
}  // namespace window::test
