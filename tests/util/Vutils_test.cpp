#include "util/Vutils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/Fakes.h"
#include "platform/model/Controls.h"
#include "platform/model/EntryField.h"
#include "platform/model/Form.h"
#include "platform/model/MenuItem.h"

using util::TaggedValue;
using util::ValueKind;

namespace {

// --- JoinValues -------------------------------------------------------------------------------

struct JoinCase {
  const char* name;
  // A braced list converts element by element, so {"%1.", 2, 'f'} mixes a zero-terminated text, an
  // integer and a character.
  std::vector<TaggedValue> values;
  std::string separator;
  // Decides what happens around empty pieces; lists without an empty piece give the same text
  // either way, as the two NumberPattern rows show.
  bool alwaysSeparate;
  std::string expected;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
  *os << c.name;
}

class Join : public ::testing::TestWithParam<JoinCase> {};

TEST_P(Join, JoinsThePieces) {
  const JoinCase& c = GetParam();
  EXPECT_EQ(util::JoinValues(c.values, c.separator, c.alwaysSeparate), c.expected);
}

// With the flag set, a separator stands between every two neighbours, so two empty pieces give
// ",". With it clear, the separator after an empty piece is dropped: "a", "", "b" gives "a,b" and
// "", "a" gives "a". An empty last piece still leaves the separator that follows the piece before
// it, hence "a,". Neither an empty list nor a single value gets a separator.
INSTANTIATE_TEST_SUITE_P(
    Lists, Join,
    ::testing::Values(
        // the number pattern of the two-decimal formatting
        JoinCase{"NumberPattern", {"%1.", 2, 'f'}, "", true, "%1.2f"},
        JoinCase{"NumberPatternFlagClear", {"%1.", 2, 'f'}, "", false, "%1.2f"},
        JoinCase{"EmptyMiddleFlagClear", {"a", "", "b"}, ",", false, "a,b"},
        JoinCase{"EmptyMiddleFlagSet", {"a", "", "b"}, ",", true, "a,,b"},
        JoinCase{"EmptyLastFlagClear", {"a", ""}, ",", false, "a,"},
        JoinCase{"EmptyFirstFlagClear", {"", "a"}, ",", false, "a"},
        JoinCase{"EmptyFirstFlagSet", {"", "a"}, ",", true, ",a"},
        JoinCase{"AllEmptyFlagSet", {"", ""}, ",", true, ","},
        JoinCase{"EmptyListFlagClear", {}, ",", false, ""},
        JoinCase{"EmptyListFlagSet", {}, ",", true, ""},
        JoinCase{"OneValueHasNoSeparator", {"a"}, ", ", true, "a"},
        JoinCase{"LongSeparator", {1, -2, std::int64_t{3}}, " | ", false, "1 | -2 | 3"},
        JoinCase{"Booleans", {false, true}, "", false, "FT"},
        JoinCase{
            "WideTextAndPointer",
            {std::string("w="), TaggedValue(ValueKind::WideText), TaggedValue(ValueKind::Pointer)},
            "",
            false,
            "w=??"},
        JoinCase{"MixedKinds",
                 {'x', 2.5, util::Currency{5000}, TaggedValue::ShortText("s")},
                 ";",
                 false,
                 "x;2.5;0.5;s"}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return info.param.name; });

// --- AppendValues -----------------------------------------------------------------------------

struct AppendCase {
  const char* name;
  std::string target;
  std::vector<TaggedValue> values;
  std::string separator;
  std::string expected;
};

void PrintTo(const AppendCase& c, std::ostream* os) {
  *os << c.name;
}

class Append : public ::testing::TestWithParam<AppendCase> {};

TEST_P(Append, AppendsToTheTarget) {
  const AppendCase& c = GetParam();
  // AppendValues changes its argument in place, while the parameter is const, so the test works on
  // a copy.
  std::string target = c.target;
  util::AppendValues(target, c.values, c.separator);
  EXPECT_EQ(target, c.expected);
}

// What counts is whether the target already holds text when a piece is added, not whether the
// piece is empty. From "x", the empty piece makes "x," and "b" then makes "x,,b". From an empty
// target, the empty piece adds nothing, the target is still empty, and "b" arrives without a
// separator.
INSTANTIATE_TEST_SUITE_P(
    Lists, Append,
    ::testing::Values(
        AppendCase{"SeparatorBeforeFirstWhenTargetHasText", "x", {"a", "b"}, ",", "x,a,b"},
        AppendCase{"EmptyTarget", "", {"a", "b"}, ",", "a,b"},
        AppendCase{"EmptyTargetAndEmptyFirst", "", {"", "b"}, ",", "b"},
        AppendCase{"EmptyPieceAfterText", "x", {"", "b"}, ",", "x,,b"},
        AppendCase{"EmptyListLeavesTarget", "x", {}, ",", "x"},
        AppendCase{"EmptySeparator", "Caution.", {"\r\n", "More."}, "", "Caution.\r\nMore."},
        AppendCase{"Kinds", "n", {7, true, 'c'}, "-", "n-7-T-c"}),
    [](const ::testing::TestParamInfo<AppendCase>& info) { return info.param.name; });

// --- IsEmptyText ------------------------------------------------------------------------------

TEST(IsEmptyText, OnlyTheTextWithoutCharactersIsEmpty) {
  EXPECT_TRUE(util::IsEmptyText(""));
  EXPECT_TRUE(util::IsEmptyText(std::string()));
  EXPECT_FALSE(util::IsEmptyText(" "));
  // One zero character is still a character: the length decides, not the place where a C string
  // would end.
  EXPECT_FALSE(util::IsEmptyText(std::string(1, '\0')));
  EXPECT_FALSE(util::IsEmptyText("0"));
}

// --- ReplaceAllText and UnescapeAmpersands ----------------------------------------------------

struct ReplaceCase {
  std::string text;
  std::string searched;
  std::string replacement;
  std::string expected;
};

// These cases have no name field, so the three texts, in quotes to make blanks and empty ones
// visible, identify a case in the output.
void PrintTo(const ReplaceCase& c, std::ostream* os) {
  *os << "'" << c.text << "' '" << c.searched << "' -> '" << c.replacement << "'";
}

class Replace : public ::testing::TestWithParam<ReplaceCase> {};

// Replacing goes on over its own result: "a&&&&b" becomes "a&&b" and then "a&b". That could never
// finish if the replacement contained the searched text, so such a call returns the text
// unchanged, as does an empty searched text.
TEST_P(Replace, ReplacesUntilNoneIsLeft) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(util::ReplaceAllText(c.text, c.searched, c.replacement), c.expected)
      << "'" << c.text << "' '" << c.searched << "' -> '" << c.replacement << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Replace,
    ::testing::Values(ReplaceCase{"a&&&&b", "&&", "&",
                                  "a&b"},  // the pairs formed by replacing go too
                      ReplaceCase{"a&&b&&c", "&&", "&", "a&b&c"},
                      ReplaceCase{"abcabc", "b", "XY", "aXYcaXYc"},
                      ReplaceCase{"abc", "abc", "", ""},
                      ReplaceCase{"aabb", "ab", "", ""},     // "aabb" -> "ab" -> ""
                      ReplaceCase{"xaab", "ab", "b", "xb"},  // "xaab" -> "xab" -> "xb"
                      ReplaceCase{"Abc", "a", "x", "Abc"},   // letter case counts
                      ReplaceCase{"abc", "z", "y", "abc"},
                      // a replacement holding the searched text replaces nothing
                      ReplaceCase{"abc", "a", "aa", "abc"}, ReplaceCase{"a", "a", "aa", "a"},
                      ReplaceCase{"abc", "b", "b", "abc"},
                      // nothing to search for, or nothing to search in
                      ReplaceCase{"abc", "", "x", "abc"}, ReplaceCase{"", "a", "x", ""}));

TEST(Replace, LongRunsCollapseInOneCall) {
  // One sweep over the 10000 ampersands would turn 5000 pairs into 5000 characters, so a single
  // "&" proves that the call repeats until no pair is left.
  std::string text = "<" + std::string(10000, '&') + ">";
  EXPECT_EQ(util::ReplaceAllText(text, "&&", "&"), "<&>");
}

struct UnescapeCase {
  std::string text;
  std::string expected;
};

void PrintTo(const UnescapeCase& c, std::ostream* os) {
  *os << "'" << c.text << "'";
}

class Unescape : public ::testing::TestWithParam<UnescapeCase> {};

TEST_P(Unescape, CollapsesRunsOfAmpersands) {
  EXPECT_EQ(util::UnescapeAmpersands(GetParam().text), GetParam().expected);
}

// A run of two or more ampersands ends as one, whether its length is odd or even: five become
// three, then two, then one. A lone "&" has no partner and stays, as in "&File".
INSTANTIATE_TEST_SUITE_P(Texts, Unescape,
                         ::testing::Values(UnescapeCase{"Save && Exit", "Save & Exit"},
                                           UnescapeCase{"&File", "&File"},
                                           UnescapeCase{"a&&&b", "a&b"}, UnescapeCase{"&&&&&", "&"},
                                           UnescapeCase{"a&b&&c", "a&b&c"}, UnescapeCase{"", ""},
                                           UnescapeCase{"plain", "plain"}));

// --- GetControlText ---------------------------------------------------------------------------

// A window class counts as the form it derives from; a label class as a label.
class SomeWindow : public platform::Form {
 public:
  SomeWindow() : platform::Form("frmSome") {}
};

class LinkLabel : public platform::Label {
 public:
  // The doubled ampersand shows that the derived class gets the label's treatment: the expected
  // text has just one.
  LinkLabel() : platform::Label("lblLink", "Drop && Flow") {}
};

std::unique_ptr<platform::Component> MakeMemo() {
  auto memo = std::make_unique<platform::Memo>("memNotes");
  // The second line holds a pair of ampersands to show that memo lines, unlike captions, are not
  // collapsed.
  memo->lines = {"first", "second && third"};
  return memo;
}

std::unique_ptr<platform::Component> MakeListBox() {
  auto list = std::make_unique<platform::ListBox>("lstUnits");
  list->items = {"SCFM", "LPM"};
  return list;
}

std::unique_ptr<platform::Component> MakeCheckListBox() {
  auto list = std::make_unique<platform::CheckListBox>("clbUnits");
  list->items = {"PSI", "KPa"};
  return list;
}

std::unique_ptr<platform::Component> MakeComboBox() {
  auto combo = std::make_unique<platform::ComboBox>("cboUnit");
  combo->items = {"F", "C"};
  // Differs from both items, so a result tells whether it came from the list or from the edit
  // part.
  combo->text = "typed";
  return combo;
}

// Builds three columns by two rows. The cell texts spell out their own position, so swapping
// column and row would show: column 2, row 1 must read "r1c2".
std::unique_ptr<platform::Component> MakeGrid(int col, int row) {
  auto grid = std::make_unique<platform::StringGrid>("grdValues", 3, 2);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c)
      grid->SetCell(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
  }
  // Set directly and without a range check here, which lets the cases place the current cell
  // outside the grid. If cells were found by row * 3 + column alone, column 3 of row 0 would land
  // on "r1c0".
  grid->col = col;
  grid->row = row;
  return grid;
}

struct ControlCase {
  const char* name;
  // A factory rather than a control: GoogleTest copies the parameters, which a unique_ptr does not
  // allow, and each test gets a fresh control.
  std::function<std::unique_ptr<platform::Component>()> make;
  // Its meaning depends on the control: a line or item number for memos and lists, with special
  // negative values for some, and no effect on captions, edits and grids.
  std::int32_t index;
  std::string expected;
};

void PrintTo(const ControlCase& c, std::ostream* os) {
  *os << c.name << " " << c.index;
}

class ControlText : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlText, ReadsWhatTheControlShows) {
  const ControlCase& c = GetParam();
  // Held as the base class, so GetControlText has to find out for itself which control it was
  // given.
  std::unique_ptr<platform::Component> control = c.make();
  EXPECT_EQ(util::GetControlText(*control, c.index), c.expected);
}

// Fits classes whose constructor takes a name and a caption; the form and panel factories below
// set the caption afterwards instead.
template <typename Class>
std::function<std::unique_ptr<platform::Component>()> Captioned(const char* caption) {
  // Copies just the pointer, and the lambda runs long after this call has returned, so the caption
  // must outlive it. String literals do.
  return [caption] { return std::make_unique<Class>("ctl", caption); };
}

std::unique_ptr<platform::Component> MakeEdit() {
  auto edit = std::make_unique<platform::EntryField>("txtPdPsi");
  edit->SetText("10 && 20");
  return edit;
}

std::unique_ptr<platform::Component> MakeForm() {
  auto form = std::make_unique<platform::Form>("frmMain");
  form->SetCaption("Drop && Flow");
  return form;
}

std::unique_ptr<platform::Component> MakeWindow() {
  auto form = std::make_unique<SomeWindow>();
  form->SetCaption("Drop && Flow");
  return form;
}

std::unique_ptr<platform::Component> MakePanel() {
  auto panel = std::make_unique<platform::Panel>("pnlFlow");
  panel->SetCaption("A && B");
  return panel;
}

// Captions have their ampersand runs collapsed, while forms, edits and memo lines keep them. For a
// memo, -2 asks for the whole text, with a line break after every line including the last; -1 and
// -3 give nothing. A combo box answers -1 with its typed text, but an index past the end gives an
// empty text and not the typed one. List boxes have no such special value, so -1 and -2 read
// nothing there.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlText,
    ::testing::Values(
        ControlCase{"Label", Captioned<platform::Label>("Drop && Flow"), 0, "Drop & Flow"},
        ControlCase{"DerivedLabel", [] { return std::make_unique<LinkLabel>(); }, 5, "Drop & Flow"},
        ControlCase{"FormKeepsAmpersands", MakeForm, 0, "Drop && Flow"},
        ControlCase{"DerivedFormKeepsAmpersands", MakeWindow, -2, "Drop && Flow"},
        ControlCase{"EditKeepsAmpersands", MakeEdit, -2, "10 && 20"},
        ControlCase{"EditAnyIndex", MakeEdit, 7, "10 && 20"},
        ControlCase{"Button", Captioned<platform::Button>("&&Calculate"), -1, "&Calculate"},
        ControlCase{"Panel", MakePanel, 0, "A & B"},
        ControlCase{"CheckBox", Captioned<platform::CheckBox>("a&&&b"), 0, "a&b"},
        ControlCase{"RadioButton", Captioned<platform::RadioButton>("&Flow"), 3, "&Flow"},
        ControlCase{"GroupBox", Captioned<platform::GroupBox>("In && Out"), 0, "In & Out"},
        ControlCase{"RadioGroup", Captioned<platform::RadioGroup>("Mode && Unit"), 0,
                    "Mode & Unit"},
        ControlCase{"MemoFirstLine", MakeMemo, 0, "first"},
        ControlCase{"MemoLineKeepsAmpersands", MakeMemo, 1, "second && third"},
        ControlCase{"MemoBeyondTheEnd", MakeMemo, 2, ""},
        ControlCase{"MemoWholeText", MakeMemo, -2, "first\r\nsecond && third\r\n"},
        ControlCase{"MemoMinusOne", MakeMemo, -1, ""},
        ControlCase{"MemoMinusThree", MakeMemo, -3, ""},
        ControlCase{"ListBoxItem", MakeListBox, 1, "LPM"},
        ControlCase{"ListBoxBeyondTheEnd", MakeListBox, 2, ""},
        ControlCase{"ListBoxNegative", MakeListBox, -1, ""},
        ControlCase{"CheckListBoxItem", MakeCheckListBox, 0, "PSI"},
        ControlCase{"CheckListBoxNegative", MakeCheckListBox, -2, ""},
        ControlCase{"ComboBoxItem", MakeComboBox, 1, "C"},
        ControlCase{"ComboBoxBeyondTheEnd", MakeComboBox, 9, ""},
        ControlCase{"ComboBoxNegativeGivesText", MakeComboBox, -1, "typed"},
        ControlCase{"GridCurrentCell", [] { return MakeGrid(2, 1); }, 0, "r1c2"},
        ControlCase{"GridAnyIndex", [] { return MakeGrid(1, 0); }, -7, "r0c1"},
        // a current cell outside the grid reads nothing rather than a neighbouring cell
        ControlCase{"GridColumnOutside", [] { return MakeGrid(3, 0); }, 0, ""},
        ControlCase{"GridRowOutside", [] { return MakeGrid(0, 2); }, 0, ""},
        ControlCase{"GridNegativeColumn", [] { return MakeGrid(-1, 1); }, 0, ""},
        // kinds the operation does not read
        ControlCase{"Bevel", [] { return std::make_unique<platform::Bevel>("bvl"); }, 0, ""},
        ControlCase{"Image", [] { return std::make_unique<platform::Image>("img", "logo.png"); }, 0,
                    ""},
        ControlCase{"MenuItem",
                    [] { return std::make_unique<platform::MenuItem>("mnuFile", "&&File"); }, 0,
                    ""},
        // a component whose class is not the one its kind names reads nothing
        ControlCase{"MismatchedKind",
                    [] {
                      // The object is a list box while its kind says memo. Trusting the kind alone
                      // would treat it as a class it is not.
                      auto list =
                          std::make_unique<platform::ListBox>("odd", platform::ComponentKind::Memo);
                      // An item at index 0, the index asked for, makes sure that the empty result
                      // comes from the mismatch and not from an empty list.
                      list->items = {"x"};
                      return list;
                    },
                    0, ""}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

// --- login name and shell ---------------------------------------------------------------------

TEST(GetLoginName, ReturnsTheServicesName) {
  platform::FixedLoginName named("jdoe");
  EXPECT_EQ(util::GetLoginName(named), "jdoe");
  // An empty name from the service is passed on as it is, with no replacement text or error.
  platform::FixedLoginName unknown("");
  EXPECT_EQ(util::GetLoginName(unknown), "");
}

TEST(OpenAddress, WebAddressFollowsHttpColonAndTwoBackslashes) {
  platform::RecordingShell shell;
  EXPECT_TRUE(util::OpenWebAddress(shell, "www.example.com"));
  // Put together from single characters so that the two backslashes can't be miscounted among
  // escapes.
  const std::string expected = std::string("http:") + '\\' + '\\' + "www.example.com";
  // Guards the expected text itself: 5 characters for the scheme and colon, 2 backslashes and 15
  // for the host make 22.
  ASSERT_EQ(expected.size(), 22u);
  // Comparing the whole list also checks that exactly one request reached the shell.
  EXPECT_EQ(shell.opened, std::vector<std::string>{expected});
}

TEST(OpenAddress, MailAddressFollowsMailto) {
  platform::RecordingShell shell;
  EXPECT_TRUE(util::OpenMailAddress(shell, "sales@example.com"));
  EXPECT_EQ(shell.opened, std::vector<std::string>{"mailto:sales@example.com"});
}

TEST(OpenAddress, ARefusedRequestIsReportedThroughTheResult) {
  platform::RecordingShell shell;
  shell.accept = false;
  EXPECT_FALSE(util::OpenWebAddress(shell, "a b"));
  EXPECT_FALSE(util::OpenMailAddress(shell, ""));
  // A refused request is still recorded, so the texts can be checked: the blank is not escaped,
  // and an empty mail address leaves the bare prefix. The four backslashes in the literal are two
  // in the text.
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"http:\\\\a b", "mailto:"}));
}

}  // namespace
