#pragma once
// Replays an action script (Script.h) through the main window's model as the desktop's widgets
// feed it, and writes every edit box's state after each action.
//
// What the widgets do, and so what the driver does:
//   - a typed printable character and Backspace go to EntryField::TypeChar; in a read-only box
//     they do nothing;
//   - Delete, paste and undo change the text as the widget does and hand the result to
//     EntryField::UserEdit with the caret;
//   - caret and selection moves are pushed to the model (SetCaretPosition / SetSelection);
//   - Tab and Shift+Tab walk the tab stops of the model's tab order (containers by their tab
//     order, each followed by its own children; of a group of mode buttons only the checked one);
//     a box entered by Tab has its whole text selected, a box left loses its selection;
//   - Return or Enter in a box clicks the window's default button;
//   - a click on a button or mode button gives it the focus, then clicks it;
//   - a failure of the model is shown as an error box: here an alert line, as a dialog is.
// The widgets' own undo history is kept per box: a text the program writes into a box clears
// it, an edit by the user in the box adds one step.
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Script.h"
#include "fakes/Fakes.h"
#include "window/Corvane.h"

namespace replay {

// Writes {"box": name, "name": accessible name} for each edit box of the main window.
void WriteAccessibleNames(std::ostream& out);

class Driver {
 public:
  explicit Driver(std::ostream& out);
  ~Driver();

  // Runs the script; the state after opening (step 0) and after every action is written.
  void Run(const std::vector<Action>& script);
  // The {"expect": ...} lines that did not hold: a box's text, read-only state or colours, or
  // an alert of the last action ({"expect":"alert","text":...}).
  const std::vector<std::string>& Failures() const { return failures_; }

 private:
  void Open();
  void Close();
  void Do(const Action& action);
  void Expect(const Action& action);
  void Dump(int step, const Action* action);
  void Guarded(const std::function<void()>& action);

  void FocusBox(platform::EntryField& box);
  void MoveFocus(platform::Component* to, bool byTab);
  void Key(const std::string& key);
  void Type(const std::string& keys);
  void Paste(const std::string& text);
  void Undo();
  void Click(const std::string& name);
  // Runs an edit of the focused box by the user, then shows the model in the widgets.
  void UserAction(const std::function<void()>& action);
  void ShowModel();

  platform::EntryField* FocusedBox();
  platform::EntryField& Box(const std::string& name);
  std::vector<platform::Component*> TabChain();
  bool IsTabStop(platform::Component& c);
  void PushSelection(platform::EntryField& box);

  struct Widget {  // what the desktop's widget of a box holds beyond the model
    std::string shown;
    int anchor = 0;
    int cursor = 0;
    std::vector<std::string> undo;  // texts before each undoable edit, the last on top
  };

  std::ostream& out_;
  platform::MemoryRegistryFactory store_;
  platform::RecordingDialogs dialogs_;
  platform::RecordingApplication app_;
  platform::RecordingShell shell_;
  platform::FixedLoginName login_{"web"};
  std::unique_ptr<window::TfrmCorvane> frm_;
  std::map<platform::EntryField*, Widget> widgets_;
  platform::EntryField* editing_ = nullptr;  // the box of the user's edit in progress
  std::vector<std::string> alerts_;
  std::vector<std::string> lastAlerts_;  // of the last action written
  std::vector<std::string> failures_;
  char decimalKey_ = '.';
};

}  // namespace replay
