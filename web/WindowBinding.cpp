// The main window's model for JavaScript (embind): the same TfrmCorvane as the desktop's, with
// recording services in place of the desktop's dialogs, application and shell.

#include <emscripten/bind.h>

#include <stdexcept>
#include <string>

#include "engine/State.h"
#include "fakes/Fakes.h"
#include "window/Corvane.h"
#include "window/Startup.h"

namespace {

class WebWindow {
 public:
  WebWindow() {
    engine::ResetState();
    window::FormCreate(frm_, login_, [] {});
  }

  // Puts the caret at the end of the box and types the keys one by one, as a user does.
  void Type(const std::string& box, const std::string& keys) {
    platform::EntryField& field = Field(box);
    field.SetCaretPosition(static_cast<int>(field.GetText().size()));
    for (char key : keys) field.TypeChar(key);
  }
  std::string Text(const std::string& box) { return Field(box).GetText(); }
  // Checks the mode's button: "rbFlow", "rbCV" or "rbPd".
  void Mode(const std::string& button) {
    for (platform::RadioButton* b : {&frm_.rbFlow, &frm_.rbCV, &frm_.rbPd}) {
      if (b->Name() == button) return b->SetChecked(true);
    }
    throw std::invalid_argument("no mode button " + button);
  }
  int DialogCount() const { return static_cast<int>(dialogs_.shown.size()); }

 private:
  platform::EntryField& Field(const std::string& name) {
    for (platform::EntryField* field : frm_.All()) {
      if (field->Name() == name) return *field;
    }
    throw std::invalid_argument("no box " + name);
  }

  platform::RecordingDialogs dialogs_;
  platform::RecordingApplication app_;
  platform::RecordingShell shell_;
  platform::FixedLoginName login_{"web"};
  window::TfrmCorvane frm_{dialogs_, app_, shell_};
};

}  // namespace

EMSCRIPTEN_BINDINGS(brevanto_window) {
  emscripten::class_<WebWindow>("Window")
      .constructor<>()
      .function("type", &WebWindow::Type)
      .function("text", &WebWindow::Text)
      .function("mode", &WebWindow::Mode)
      .function("dialogCount", &WebWindow::DialogCount);
}
