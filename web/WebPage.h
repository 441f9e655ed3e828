#pragma once
// The program in a web page: the main window, the help and glossary viewers and their services,
// the same components as on the desktop, drawn by the page.
//
// The page hands in a host object (JavaScript) that does what only a browser can do:
//   alert(text)               a model dialog, modal and synchronous as on the desktop
//   open(url) -> bool         a link (http, https or mailto only: the shell checks first)
//   setTitle(text)            the application's title
//   terminate()               Exit: the page ends the program after the current event
//   about(version)            Help, "About Brevanto"
//   storageRead(key) -> text  the settings store's saved text of one key, null when none
//   storageWrite(key, text) -> bool
//   changed(handle, change, state)   a component changed; state is State(handle)
//   announce(handle, message)        something to tell a screen-reader user now
//
// Every component (forms, their children, the menu items) has a handle, its index in
// Describe(). One view per component tells the host of each change the model makes; the page's
// events come back by handle (TypeChar, UserEdit, Select, Click, Focus, FormKey, CloseForm), as
// the desktop's widgets feed the model. An error that escapes a model event is shown with
// alert(), as the desktop's error box shows it, and the page goes on.
#include <emscripten/val.h>

#include <memory>
#include <string>
#include <vector>

#include "CssColor.h"
#include "platform/model/Color.h"
#include "platform/model/Component.h"
#include "platform/model/Services.h"
#include "viewers/Glossary.h"
#include "viewers/Help.h"
#include "window/Corvane.h"

namespace web {

// The address a link opens, or an empty text for a target the page refuses: http and https with
// a host, mailto with an address; "http:\\host" is read as "http://host". Blanks around the
// target are dropped; control characters, blanks inside and quotes refuse it.
std::string LinkUrl(const std::string& target);

// The boxes hold 8-bit text, the page UTF-16: the two directions, a character beyond 8 bits
// arriving as '?' (as in the desktop's boxes).
std::string BytesToUtf8(const std::string& bytes);
std::string Utf8ToBytes(const std::string& utf8);

// The settings store on the host's storage: each key path is one stored text under
// "brevanto." + path, a JSON object of its values. Written values are stored when the key is
// closed, all of them together when any of them changed, merged into the key as saved at that
// moment: of two pages saving the same key, the one that saves last leaves its whole set, and
// values it did not write stay. A key whose stored text is not such an object cannot be opened
// (and is left as it is).
class HostStore : public platform::RegistryFactory {
 public:
  explicit HostStore(emscripten::val host) : host_(std::move(host)) {}
  std::unique_ptr<platform::Registry> Create() override;
  static constexpr const char* kPrefix = "brevanto.";

 private:
  emscripten::val host_;
};

class Page {
 public:
  // Creates the windows and runs the main window's creation sequence (settings loaded from the
  // host's store); `decimalKey` is the character the user's language writes between the whole
  // number and its fraction.
  Page(emscripten::val host, const std::string& decimalKey);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // The decimal key learnt after the start (asking the browser for it is slow): from the next
  // typed character on.
  void SetDecimalKey(const std::string& decimalKey);

  // Every component: {handle, id, form, kind, parent, bounds, font, colours, caption, ...}.
  emscripten::val Describe();
  // A component's current state: text, caret and selection, read-only, colours, caption,
  // checked, visible, enabled, focused, accessible description.
  emscripten::val State(int handle);
  // A rich-text box's text and its runs of attributes.
  emscripten::val RichText(int handle);
  // The form's tab stops in the model's tab order (containers by their order, each followed by
  // its own children), focus holders under a cover left out.
  emscripten::val TabChain(int formHandle);
  int HandleOf(const std::string& id) const;

  // Events of the page.
  void TypeChar(int handle, int code);
  void UserEdit(int handle, const std::string& text, int caret);
  void Select(int handle, int start, int length);
  void Click(int handle);
  void Focus(int handle);
  // "Enter" (in an edit box), "F1", "Escape", "CtrlQ".
  void FormKey(int formHandle, const std::string& key);
  void CloseForm(int formHandle);
  void OpenLink(const std::string& url);

  // Saves the settings now, the whole set (as at the end).
  void SaveSettings();
  // The end of the program: the main window's destruction saves the settings.
  void Shutdown();

  window::TfrmCorvane& Main() { return *frm_; }

 private:
  class View;
  void Register(platform::Component& component, platform::Component* form);
  void RegisterMenu(platform::MenuItem& item, platform::Component* form);
  void Changed(int handle, platform::Change change);
  void Guarded(const std::function<void()>& action);
  platform::Component& At(int handle) const;
  // The handle of a registered component, -1 for none.
  int IndexOf(const platform::Component* component) const;
  // A component's state as a JSON object (State).
  void WriteState(std::string& out, platform::Component& component);
  void AddTabStops(const platform::Component& container, emscripten::val& chain);

  emscripten::val host_;
  std::unique_ptr<platform::DialogService> dialogs_;
  std::unique_ptr<platform::ShellService> shell_;
  std::unique_ptr<platform::ApplicationService> application_;
  std::unique_ptr<platform::LoginNameService> login_;
  HostStore store_;
  std::unique_ptr<window::TfrmCorvane> frm_;
  std::unique_ptr<viewers::TfrmHelp> help_;
  std::unique_ptr<viewers::TfrmGloss> gloss_;

  struct Entry {
    platform::Component* component;
    platform::Component* form;
    std::string id;
    int parent;
  };
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<View>> views_;
  bool shutDown_ = false;
};

}  // namespace web
