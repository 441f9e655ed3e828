#pragma once
// A fresh main window for each test, started the way the program starts it (without the
// settings), with helpers that type into the boxes like a user and read texts and colours.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commonUnit.h"
#include "fakes/Fakes.h"
#include "platform/model/Color.h"
#include "window/Corvane.h"

namespace platform {
// Colours print by name in failure messages.
void PrintTo(const Color& color, std::ostream* os);
}  // namespace platform

namespace window::test {

using FieldOf = platform::EntryField engine::CalcFields::*;

// What a box shows: its text and font colour.
struct Shows {
  FieldOf field;
  std::string text;
  platform::Color color;
};

class CorvaneTest : public ::testing::Test {
 protected:
  CorvaneTest();

  // As start-up does it: Silent; the four idle flags; Decimals 2; the mode's button checked
  // (which runs the mode switch); "1.00" and "70.00" in txtSg and txtF; Silent cleared.
  void StartUp(platform::RadioButton& mode);
  // Puts the caret at the end of the box and types the keys one by one.
  static void Type(platform::EntryField& field, std::string_view keys);
  // Empties the box by backspacing from its end.
  static void Erase(platform::EntryField& field);

  void ExpectShows(std::initializer_list<Shows> expected);
  std::vector<std::string> DialogTexts() const;
  bool AllIdle() const;

  platform::RecordingDialogs dialogs;
  platform::RecordingApplication app;
  platform::RecordingShell shell;
  TfrmCorvane frm{dialogs, app, shell};
};

// Logs every change event of the thirteen boxes with the box's new text and the flags that are
// busy at that moment, before the window's own handler runs.
class ChangeTrace {
 public:
  explicit ChangeTrace(TfrmCorvane& frm);
  ~ChangeTrace();
  std::vector<std::string> lines;

 private:
  TfrmCorvane& frm_;
  std::vector<platform::Component::NotifyEvent> saved_;
};

}  // namespace window::test
