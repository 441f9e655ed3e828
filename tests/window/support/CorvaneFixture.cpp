/*
 * Drives the window's boxes through simulated keystrokes and turns what they show into test
 * expectations. StartUp has to run before a test types, because it puts the global engine state,
 * the mode and the default texts in place. ChangeTrace hooks into the boxes' change events for as
 * long as it lives and then puts the original handlers back.
 */
#include "window/support/CorvaneFixture.h"

namespace platform {

// Has to be in the namespace of Color, where googletest finds it by argument-dependent lookup.
void PrintTo(const Color& color, std::ostream* os) {
  struct Named {
    Color color;
    const char* name;
  };
  static const Named names[] = {{clBlack, "black"},     {clGreen, "green"},
                                {clBlue, "blue"},       {clRed, "red"},
                                {clNavy, "navy"},       {clWindowText, "clWindowText"},
                                {clWindow, "clWindow"}, {clBtnFace, "clBtnFace"}};
  for (const Named& n : names) {
    if (n.color == color) {
      *os << n.name;
      return;
    }
  }
  *os << "colour 0x" << std::hex << color.value << std::dec;
}

}  // namespace platform

namespace window::test {

using engine::State;

CorvaneTest::CorvaneTest() {
  engine::ResetState();
}

void CorvaneTest::StartUp(platform::RadioButton& mode) {
  engine::ResetState();
  State.Silent = true;
  State.TempFrameIdle = State.DropFrameIdle = State.InletFrameIdle = State.FlowFrameIdle = true;
  State.Calculating = State.ClearingResults = false;
  State.Decimals = 2;
  // The mode is chosen before the texts go in, and all of it happens while Silent is set.
  mode.SetChecked(true);
  frm.txtSg.SetText("1.00");
  frm.txtF.SetText("70.00");
  State.Silent = false;
}

void CorvaneTest::Type(platform::EntryField& field, std::string_view keys) {
  field.SetCaretPosition(static_cast<int>(field.GetText().size()));
  for (char key : keys) field.TypeChar(key);
}

void CorvaneTest::Erase(platform::EntryField& field) {
  // The loop ends only once the box is empty, so use it on a box that accepts backspace. An empty
  // box gets no keys.
  field.SetCaretPosition(static_cast<int>(field.GetText().size()));
  while (!field.GetText().empty()) field.TypeChar(platform::EntryField::kBackspace);
}

void CorvaneTest::ExpectShows(std::initializer_list<Shows> expected) {
  for (const Shows& s : expected) {
    // The member pointer belongs to engine::CalcFields and works on the window because the window
    // derives from it.
    const platform::EntryField& field = frm.*s.field;
    EXPECT_EQ(field.GetText(), s.text) << field.Name();
    EXPECT_EQ(field.FontColor(), s.color) << field.Name();
  }
}

std::vector<std::string> CorvaneTest::DialogTexts() const {
  std::vector<std::string> texts;
  for (const auto& d : dialogs.shown) texts.push_back(d.text);
  return texts;
}

// The frame flags are true at rest, the other two false.
bool CorvaneTest::AllIdle() const {
  return State.TempFrameIdle && State.DropFrameIdle && State.InletFrameIdle &&
         State.FlowFrameIdle && !State.Calculating && !State.ClearingResults;
}

ChangeTrace::ChangeTrace(TfrmCorvane& frm) : frm_(frm) {
  for (platform::EntryField* field : frm_.All()) {
    saved_.push_back(field->OnChange);
    // The old handler is copied into the lambda before the assignment replaces it. Logging comes
    // before that handler runs, so changes it triggers in other boxes appear after their cause, in
    // lines such as "txtSg='1.00' flow-busy".
    field->OnChange = [this, field, inner = field->OnChange](platform::Component& sender) {
      std::string line = field->Name() + "='" + field->GetText() + "'";
      if (State.Calculating) line += " calculating";
      if (State.ClearingResults) line += " clearing";
      if (!State.FlowFrameIdle) line += " flow-busy";
      if (!State.InletFrameIdle) line += " inlet-busy";
      if (!State.DropFrameIdle) line += " drop-busy";
      if (!State.TempFrameIdle) line += " temp-busy";
      lines.push_back(line);
      inner(sender);
    };
  }
}

ChangeTrace::~ChangeTrace() {
  auto fields = frm_.All();
  // The handlers capture this object, so they must be gone before it is. Matching by index relies
  // on All() keeping its order.
  for (size_t i = 0; i < fields.size(); ++i) fields[i]->OnChange = saved_[i];
}

}  // namespace window::test
