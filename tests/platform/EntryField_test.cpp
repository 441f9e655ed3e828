/*
 * Exercises the control model directly, with no widget toolkit, and pins down when its events
 * fire. Each test builds controls on the stack, hooks lambdas to their events, drives them through
 * program writes or simulated keys, and compares the resulting state or recorded trace. The
 * handlers run synchronously inside the call that raised them, so the records are complete as soon
 * as that call returns. The later tests add parents, because radio grouping, focus and enabling
 * depend on the parent chain.
 */
#include "platform/model/EntryField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/model/Controls.h"
#include "platform/model/Form.h"

using platform::EntryField;

namespace {

// The handler captures this, so a recorder must stay at its address for as long as the attached
// field can raise a change.
struct Recorder {
  std::vector<std::string> changes;
  void Attach(EntryField& f) {
    f.OnChange = [this](platform::Component& sender) {
      changes.push_back(sender.Name() + "=" + static_cast<EntryField&>(sender).GetText());
    };
  }
};

TEST(EntryField, SetTextRaisesOnlyOnADifferentTextAndClearAlwaysRaises) {
  EntryField f("txtA");
  Recorder r;
  r.Attach(f);
  f.SetText("");    // same as the empty start: nothing
  f.SetText("12");  // raises
  f.SetText("12");  // same: nothing
  f.Clear();        // raises
  f.Clear();        // raises again on an empty box
  EXPECT_EQ(r.changes, (std::vector<std::string>{"txtA=12", "txtA=", "txtA="}));
}

TEST(EntryField, HandlersNestInsideTheWriteThatRaisedThem) {
  EntryField a("a"), b("b");
  std::vector<std::string> trace;
  a.OnChange = [&](platform::Component&) {
    trace.push_back("a begins");
    // Writing b here runs b's handler before a's handler resumes, so "b sees x!" lands between the
    // two a entries.
    b.SetText(a.GetText() + "!");
    trace.push_back("a ends");
  };
  b.OnChange = [&](platform::Component&) { trace.push_back("b sees " + b.GetText()); };
  a.SetText("x");
  trace.push_back("SetText returned");
  EXPECT_EQ(trace,
            (std::vector<std::string>{"a begins", "b sees x!", "a ends", "SetText returned"}));
}

struct TypeCase {
  std::string text;
  int selStart, selLength;
  char key;
  std::string after;
  int caretAfter;
  int changes;
};

class TypeCharTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TypeCharTest, KeyReplacesSelectionAtCaret) {
  const TypeCase& c = GetParam();
  EntryField f("f");
  f.SetText(c.text);
  f.SetSelection(c.selStart, c.selLength);
  int changes = 0;
  // Hooked up after the initial SetText, so only changes caused by the key are counted.
  f.OnChange = [&](platform::Component&) { ++changes; };
  f.TypeChar(c.key);
  EXPECT_EQ(f.GetText(), c.after);
  EXPECT_EQ(f.CaretPosition(), c.caretAfter);
  EXPECT_EQ(f.SelectionLength(), 0);
  EXPECT_EQ(changes, c.changes);
}

// With "1234", start 1 and length 2, typing 9 replaces "23", giving "194" with the caret at 2. In
// the last case 7 replaces a selected 7: the caret moves to 1, but the equal text raises no
// change.
INSTANTIATE_TEST_SUITE_P(Cases, TypeCharTest,
                         ::testing::Values(TypeCase{"12", 2, 0, '3', "123", 3, 1},
                                           TypeCase{"12", 0, 0, '3', "312", 1, 1},
                                           TypeCase{"1234", 1, 2, '9', "194", 2, 1},
                                           TypeCase{"12", 1, 0, EntryField::kBackspace, "2", 0, 1},
                                           TypeCase{"12", 0, 0, EntryField::kBackspace, "12", 0, 0},
                                           TypeCase{"1234", 1, 2, EntryField::kBackspace, "14", 1,
                                                    1},
                                           TypeCase{"7", 0, 1, '7', "7", 1, 0}));

TEST(EntryField, KeyPressCanRefuseOrReplaceTheKey) {
  EntryField f("f");
  // The handler gets the key by reference: setting it to '\0' drops the key, and any other value
  // is typed in its place, so 'z' arrives as '1'.
  f.OnKeyPress = [](platform::Component&, char& key) { key = key == 'a' ? '\0' : '1'; };
  int changes = 0;
  f.OnChange = [&](platform::Component&) { ++changes; };
  f.TypeChar('a');
  EXPECT_EQ(f.GetText(), "");
  EXPECT_EQ(changes, 0);
  f.TypeChar('z');
  EXPECT_EQ(f.GetText(), "1");
  EXPECT_EQ(changes, 1);
}

TEST(EntryField, ReadOnlyBoxDropsTypedKeysBeforeTheFilterButTakesProgramTexts) {
  EntryField f("f");
  f.SetReadOnly(true);
  bool filtered = false;
  f.OnKeyPress = [&](platform::Component&, char&) { filtered = true; };
  f.TypeChar('5');
  f.UserEdit("99", 2);
  EXPECT_FALSE(filtered);
  EXPECT_EQ(f.GetText(), "");
  f.SetText("1.00");
  EXPECT_EQ(f.GetText(), "1.00");
}

TEST(RadioButton, CheckingOneUnchecksTheGroupAndClicksBeforeReturning) {
  platform::Panel panel("pnl");
  platform::RadioButton a("a"), b("b");
  a.SetParent(&panel);
  b.SetParent(&panel);
  std::vector<std::string> clicks;
  auto record = [&](platform::Component& s) {
    // Reads both buttons at the moment of the click, so "b+b" proves that a was already unchecked
    // when b's handler ran.
    clicks.push_back(s.Name() + (a.Checked() ? "+a" : "") + (b.Checked() ? "+b" : ""));
  };
  a.OnClick = record;
  b.OnClick = record;
  EXPECT_FALSE(a.Checked());
  EXPECT_FALSE(b.Checked());
  a.SetChecked(true);
  a.SetChecked(true);  // already checked: nothing
  b.Click();
  EXPECT_EQ(clicks, (std::vector<std::string>{"a+a", "b+b"}));
  EXPECT_FALSE(a.Checked());
}

TEST(Component, FocusIsHeldByOneControlOfTheWindowAndCanFocusLooksUpTheChain) {
  platform::Form form("frm");
  platform::Panel panel("pnl");
  EntryField a("a"), b("b");
  panel.SetParent(&form);
  a.SetParent(&panel);
  b.SetParent(&panel);
  a.SetFocus();
  b.SetFocus();
  EXPECT_FALSE(a.Focused());
  EXPECT_TRUE(b.Focused());
  EXPECT_EQ(form.FocusedControl(), &b);
  EXPECT_FALSE(a.CanFocus());  // the window itself is hidden
  form.SetVisible(true);
  EXPECT_TRUE(a.CanFocus());
  // Only the panel is disabled; a keeps its own setting and still loses the ability to take focus.
  panel.SetEnabled(false);
  EXPECT_FALSE(a.CanFocus());
}

}  // namespace
