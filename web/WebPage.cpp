/*
 * Joins the program's component model to a host object in the browser. The constructor builds the
 * windows, runs the main window's creation with settings from the host's storage, then gives each
 * component a handle, its index in entries_, and sets a view on it. After that a model change goes
 * through the view to Changed, which sends the host the component's fresh state, while page events
 * come in by handle and run inside Guarded, so that a thrown error becomes an alert. Entries are
 * only appended, so a handle keeps its meaning as long as the Page lives.
 */
#include "WebPage.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <map>

#include "engine/State.h"
#include "platform/model/AppError.h"
#include "platform/model/Controls.h"
#include "platform/model/EntryField.h"
#include "platform/model/Form.h"
#include "platform/model/MenuItem.h"
#include "platform/model/RichEdit.h"
#include "settings/Settings.h"
#include "util/JsonText.h"
#include "window/Startup.h"

#ifndef BREVANTO_VERSION
// A build that defines no version still compiles; the host's about call then gets this word.
#define BREVANTO_VERSION "unknown"
#endif

namespace web {

using emscripten::val;
using platform::Change;
using platform::Component;
using platform::ComponentKind;

// --- Texts and colours ----------------------------------------------------------------------

std::string BytesToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out += c;
    } else {
      // A byte from 0x80 up is taken as the code point of the same number, which fits in two
      // bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToBytes(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto u = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the length. A byte that can lead nothing, such as a stray
    // continuation byte, counts as one character of its own value.
    int length = u < 0x80           ? 1
                 : (u >> 5) == 0x6  ? 2
                 : (u >> 4) == 0xE  ? 3
                 : (u >> 3) == 0x1E ? 4
                                    : 1;
    // A sequence cut off by the end of the text would be read past it, so its lead byte is kept as
    // a single character and the bytes after it are judged on their own.
    if (i + length > utf8.size()) length = 1;
    // The mask drops the length bits of the lead byte: for two bytes 0x7F >> 2 is 0x1F, so 0xC3
    // leaves 3, and the next byte 0xA9 makes (3 << 6) | 0x29 = 0xE9.
    unsigned code = length == 1 ? u : u & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    // One character gives one byte here, whatever its length in UTF-8: E2 82 AC decodes to 0x20AC,
    // which is above 0xFF and becomes a single '?'.
    out += code <= 0xFF ? static_cast<char>(code) : '?';
    i += length;
  }
  return out;
}

namespace {

// Model texts other than the boxes' are UTF-8; a text that is not (8-bit text from elsewhere)
// is taken as 8-bit.
bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto u = static_cast<unsigned char>(text[i]);
    int length = u < 0x80           ? 1
                 : (u >> 5) == 0x6  ? 2
                 : (u >> 4) == 0xE  ? 3
                 : (u >> 3) == 0x1E ? 4
                                    : 0;
    // One bad sequence makes the whole text count as 8-bit. A text of four bytes ending in 0xE9
    // fails here: that byte announces three bytes and only one is left.
    if (length == 0 || i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      // Bytes after the lead must have the form 10xxxxxx; this is what tells most accented 8-bit
      // text from UTF-8.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// The check has to come before the conversion: a text that is UTF-8 already would have each of its
// bytes above 0x7F encoded a second time.
val Text(const std::string& text) {
  return val(IsUtf8(text) ? text : BytesToUtf8(text));
}

std::string Trimmed(const std::string& text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  // In a text of blanks alone, begin runs up to end, the second loop has nothing to do and the
  // result is empty.
  size_t begin = 0, end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a signed char from 0x80 up would give.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The box's text of an error, as the desktop's error box shows it: a full stop is added when
// the last character sorts after ".".
std::string ErrorText(const std::string& message) {
  std::string text = message;
  // Compared as unsigned, so a last byte from 0x80 up also gets the stop. "Not found" becomes "Not
  // found.", while "Done." and "Done!" stay, since '!' sorts before '.'. An empty message stays
  // empty.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string WithNewlines(std::string text) {
  // The search starts again from the front after each replacement, so a pair formed by an earlier
  // one is replaced too: CR CR LF ends as one newline. A CR with no LF after it stays.
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
  return text;
}

// These words are what the page sees as "kind" in Describe, so renaming one here means changing
// the page as well. A kind without a case of its own arrives as "Other".
const char* KindName(ComponentKind kind) {
  switch (kind) {
    case ComponentKind::Form:
      return "Form";
    case ComponentKind::Panel:
      return "Panel";
    case ComponentKind::Bevel:
      return "Bevel";
    case ComponentKind::Label:
      return "Label";
    case ComponentKind::Image:
      return "Image";
    case ComponentKind::RadioButton:
      return "RadioButton";
    case ComponentKind::Button:
      return "Button";
    case ComponentKind::Edit:
      return "Edit";
    case ComponentKind::MenuItem:
      return "MenuItem";
    case ComponentKind::RichEdit:
      return "RichEdit";
    default:
      return "Other";
  }
}

// The words go to the host as the second argument of its changed call. The switch has no default,
// so a compiler that checks enum switches can point out a change added without a name.
const char* ChangeName(Change change) {
  switch (change) {
    case Change::Text:
      return "Text";
    case Change::Caption:
      return "Caption";
    case Change::FontColor:
      return "FontColor";
    case Change::Background:
      return "Background";
    case Change::ReadOnly:
      return "ReadOnly";
    case Change::Selection:
      return "Selection";
    case Change::Focus:
      return "Focus";
    case Change::Checked:
      return "Checked";
    case Change::Visible:
      return "Visible";
    case Change::Enabled:
      return "Enabled";
    case Change::Items:
      return "Items";
    case Change::Attributes:
      return "Attributes";
    case Change::Raise:
      return "Raise";
    case Change::Description:
      return "Description";
    case Change::Announcement:
      return "Announcement";
  }
  return "Other";
}

// Decides which controls AddTabStops may put in the tab chain. Containers are not stops
// themselves, but their children are still visited.
bool TakesFocus(ComponentKind kind) {
  return kind == ComponentKind::Edit || kind == ComponentKind::Button ||
         kind == ComponentKind::RadioButton || kind == ComponentKind::RichEdit;
}

// The model's text as UTF-8 (see Text).
std::string Utf8Of(const std::string& text) {
  return IsUtf8(text) ? text : BytesToUtf8(text);
}

// A JSON object written member by member. The page reads what the model describes as one JSON
// text: one call into the browser for the whole description, where a member set at a time
// crossed between the module and the browser thousands of times at the start.
class JsonObject {
 public:
  // The braces follow the object's lifetime: the opening one is written here and the closing one
  // by the destructor. The text is complete JSON only once the writer has gone out of scope.
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;
  ~JsonObject() { out_ += '}'; }

  // The model's text (UTF-8, or 8-bit text taken as such).
  void Text(const char* name, const std::string& text) { String(name, Utf8Of(text)); }
  // For text whose encoding is already settled: words fixed in the code, colours, and box text
  // that has been through BytesToUtf8. Other model texts go through Text.
  void String(const char* name, const std::string& utf8) {
    Name(name);
    util::AppendJsonString(out_, utf8);
  }
  void Int(const char* name, int value) {
    Name(name);
    out_ += std::to_string(value);
  }
  void Bool(const char* name, bool value) {
    Name(name);
    out_ += value ? "true" : "false";
  }
  // A member whose value the caller writes next into the same text.
  std::string& Member(const char* name) {
    // The name and colon are written at once, so the caller must append exactly one complete value
    // before the next member is added.
    Name(name);
    return out_;
  }

 private:
  void Name(const char* name) {
    // The comma goes before each member but the first, so no trailing comma is left whichever
    // optional members follow. Names are not escaped, which holds because the callers pass plain
    // literals.
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += name;
    out_ += "\":";
  }
  std::string& out_;
  bool first_ = true;
};

void WriteFont(std::string& out, const platform::Font& font) {
  JsonObject f(out);
  f.Text("name", font.name);
  // A height of zero or less counts as not given and is sent as 13.
  f.Int("px", font.pixelHeight > 0 ? font.pixelHeight : 13);
  f.String("color", CssColor(font.color));
  f.Bool("bold", font.bold);
  f.Bool("underline", font.underline);
}

val ParseJson(const std::string& json) {
  return val::global("JSON").call<val>("parse", json);
}

// --- Services on the host ---------------------------------------------------------------------

class HostDialogs : public platform::DialogService {
 public:
  explicit HostDialogs(val host) : host_(std::move(host)) {}
  void ShowMessageDialog(const std::string& text, platform::DialogKind) override {
    // The dialog kind is not passed on: each message becomes the same host alert, with CR LF pairs
    // turned into single newlines.
    host_.call<void>("alert", Text(WithNewlines(text)));
  }

 private:
  val host_;
};

class HostShell : public platform::ShellService {
 public:
  explicit HostShell(val host) : host_(std::move(host)) {}
  bool Open(const std::string& target) override {
    const std::string url = LinkUrl(target);
    // A target that LinkUrl refuses never reaches the host; the caller just gets false.
    if (url.empty()) return false;
    // Only a JavaScript true counts as opened; a host function that returns nothing gives false.
    return host_.call<val>("open", Text(url)).isTrue();
  }

 private:
  val host_;
};

class HostApplication : public platform::ApplicationService {
 public:
  explicit HostApplication(val host) : host_(std::move(host)) {}
  void SetTitle(const std::string& title) override {
    // Kept on this side so that Title can answer without a call into the browser.
    title_ = title;
    host_.call<void>("setTitle", Text(title));
  }
  std::string Title() const override { return title_; }
  void Terminate() override { host_.call<void>("terminate"); }

 private:
  val host_;
  std::string title_;
};

// Every page is the same user to the program: the browser keeps one store per site and user.
class WebLogin : public platform::LoginNameService {
 public:
  std::string LoginName() override { return "web"; }
};

// One key at a time: values_ is the object the host gave at the opening and written_ holds the
// writes since then. Nothing reaches the host's storage before CloseKey.
class HostKey : public platform::Registry {
 public:
  explicit HostKey(val host) : host_(std::move(host)) {}
  // A failure to store is reported only by an explicit CloseKey.
  ~HostKey() override {
    // CloseKey throws AppError when the store fails, and an exception leaving a destructor would
    // end the program.
    try {
      CloseKey();
    } catch (const platform::AppError&) {
    }
  }

  bool OpenKey(const std::string& path, bool createMissing) override {
    // Stores what was written to the key open before. If that throws, the new key is not opened.
    CloseKey();
    const std::string key = HostStore::kPrefix + BytesToUtf8(path);
    val saved = host_.call<val>("storageRead", key);
    // Null must be tested before the typeof check below, because JavaScript reports null as
    // "object" too.
    if (saved.isNull() || saved.isUndefined()) {
      if (!createMissing) return false;
      // The new key exists only in memory for now; it is stored when a value has been written and
      // the key is closed.
      saved = val::object();
    } else if (saved.isFalse() || saved.typeOf().as<std::string>() != "object") {
      return false;  // not the store's format: left as it is
    }
    // The members are set only after the checks, so a failed opening leaves the key closed, as
    // CloseKey left it above.
    key_ = key;
    values_ = saved;
    open_ = true;
    return true;
  }

  std::string ReadString(const std::string& name) override {
    if (!open_ || name.empty()) return {};
    // Values written since the opening win over the saved ones, so a caller reads back its own
    // writes before they are stored.
    for (const auto& [writtenName, text] : written_) {
      if (writtenName == name) return text;
    }
    const val value = values_[BytesToUtf8(name)];
    // A value that is not there reads as empty text, while one of another type is an error.
    if (value.isUndefined()) return {};
    if (!value.isString()) throw platform::AppError("Invalid data type for '" + name + "'");
    return Utf8ToBytes(value.as<std::string>());
  }

  void WriteString(const std::string& name, const std::string& text) override {
    if (!open_ || name.empty()) throw platform::AppError("Failed to set data for '" + name + "'");
    const val current = values_[BytesToUtf8(name)];
    // A name with no saved string counts as changed even when the new text is empty. The flag is
    // not taken back: writing B over a saved A and then A again still leads to a store.
    if (!current.isString() || Utf8ToBytes(current.as<std::string>()) != text) changed_ = true;
    // A repeated name replaces its earlier text, so written_ holds each name once, in the order of
    // the first writes.
    for (auto& [writtenName, writtenText] : written_) {
      if (writtenName == name) {
        writtenText = text;
        return;
      }
    }
    written_.emplace_back(name, text);
  }

  // Stores every value written since the key was opened, all of them, when any differs from
  // what the key held at the opening, merged into the key as it is saved now.
  void CloseKey() override {
    // The state is taken into locals and reset before anything below can throw. A failed close
    // therefore leaves the key closed, and the later call from the destructor finds nothing to
    // store.
    const bool open = open_;
    const auto written = std::move(written_);
    const bool changed = changed_;
    const std::string key = std::move(key_);
    open_ = false;
    changed_ = false;
    // A moved-from container is valid but its content is not specified, so it is emptied
    // explicitly.
    written_.clear();
    key_.clear();
    values_ = val::undefined();
    if (!open || written.empty() || !changed) return;
    // Built once for both ways of failing. It names the first value written, which exists because
    // the empty case has returned above.
    const platform::AppError failure("Failed to set data for '" + written.front().first + "'");
    // Read again instead of reusing values_, since another page may have saved the key in the
    // meantime. Names not written here keep what that page stored.
    val now = host_.call<val>("storageRead", key);
    if (now.isNull() || now.isUndefined()) {
      now = val::object();
    } else if (now.isFalse() || now.typeOf().as<std::string>() != "object") {
      throw failure;
    }
    // Names and texts are taken as 8-bit and stored as UTF-8; ReadString looks names up the same
    // way and turns the text back with Utf8ToBytes.
    for (const auto& [name, text] : written) now.set(BytesToUtf8(name), BytesToUtf8(text));
    if (!host_.call<val>("storageWrite", key, now).isTrue()) throw failure;
  }

 private:
  val host_;
  bool open_ = false;
  std::string key_;
  val values_ = val::undefined();
  std::vector<std::pair<std::string, std::string>> written_;
  bool changed_ = false;
};

}  // namespace

std::string LinkUrl(const std::string& target) {
  std::string text = Trimmed(target);
  for (const std::string scheme : {"http:", "https:"}) {
    const std::string prefix = scheme + "\\\\";
    if (Lower(text.substr(0, prefix.size())) == prefix) {
      text = scheme + "//" + text.substr(prefix.size());
    }
  }
  // Has to follow the rewriting above, because a backslash still left in the text refuses the
  // target.
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\') return {};
  }
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return {};
  const std::string scheme = Lower(text.substr(0, colon));
  const std::string rest = text.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.rfind("//", 0) != 0) return {};
    // The host part runs from after "//" to the first '/', '?' or '#', or to the end when there is
    // none. For "//me@host:80/x" the search stops at 12, so 10 characters from 2 give
    // "me@host:80".
    const std::string host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // Drops a user part up to the first '@', so "me@host:80" leaves "host:80" and a target with
    // nothing after the '@' counts as having no host.
    const std::string name =
        host.substr(host.find('@') == std::string::npos ? 0 : host.find('@') + 1);
    if (name.empty() || name[0] == ':') return {};
    // Only the scheme is put in lower case; the rest keeps its letters, as paths can depend on
    // case.
    return scheme + ":" + rest;
  }
  if (scheme == "mailto") return rest.empty() ? std::string() : "mailto:" + rest;
  // Any other scheme, such as "file" or "javascript", is refused.
  return {};
}

std::unique_ptr<platform::Registry> HostStore::Create() {
  return std::make_unique<HostKey>(host_);
}

// --- Views ---------------------------------------------------------------------------------

class Page::View : public platform::ComponentView {
 public:
  // The view holds its handle, so a change reaches the right entry without a search through
  // entries_.
  View(Page& page, int handle) : page_(page), handle_(handle) {}
  void ModelChanged(Component&, Change change) override { page_.Changed(handle_, change); }

 private:
  Page& page_;
  int handle_;
};

Page::Page(val host, const std::string& decimalKey)
    : host_(host),
      dialogs_(std::make_unique<HostDialogs>(host)),
      shell_(std::make_unique<HostShell>(host)),
      application_(std::make_unique<HostApplication>(host)),
      login_(std::make_unique<WebLogin>()),
      store_(host) {
  engine::ResetState();
  frm_ = std::make_unique<window::TfrmCorvane>(*dialogs_, *application_, *shell_);
  window::TfrmCorvane& frm = *frm_;
  SetDecimalKey(decimalKey);
  help_ = std::make_unique<viewers::TfrmHelp>();
  gloss_ = std::make_unique<viewers::TfrmGloss>();
  // The hooks capture this, which stays valid because a Page cannot be copied or moved and owns
  // the window that holds them.
  frm.mnuUseCalcHlpHook = [this] { help_->Show(); };
  frm.mnuGlossaryHook = [this] { gloss_->Show(); };
  frm.mnuAboutProgramHook = [this] { host_.call<void>("about", std::string(BREVANTO_VERSION)); };
  // Closing the main window ends the program exactly as Exit does.
  frm.OnCloseRequest = [this](Component&) { application_->Terminate(); };

  // An error during creation or while loading the settings is shown and the constructor goes on,
  // so the windows are still registered and the page can draw them.
  Guarded([&] {
    // Loading is handed over as a callback, so FormCreate decides at which point of its sequence
    // the settings are read.
    window::FormCreate(frm, *login_, [&] {
      settings::LoadSettings({frm, frm.rbFlow, frm.rbCV, frm.rbPd}, store_);
    });
  });

  // No component has a view until Register runs, so changes made during creation and by Show are
  // not sent one by one; the page finds their result in Describe. The main window is registered
  // first and gets handle 0.
  frm.Show();
  Register(frm, nullptr);
  Register(*help_, nullptr);
  Register(*gloss_, nullptr);
}

void Page::SetDecimalKey(const std::string& decimalKey) {
  const std::string key = Utf8ToBytes(decimalKey);
  // Only a text of exactly one character is used, such as ","; an empty or longer one gives '.'.
  frm_->SetDecimalKey(key.size() == 1 ? key[0] : '.');
}

Page::~Page() {
  // Members are destroyed in reverse order, so views_ goes before the windows. Detaching first
  // keeps a component from calling a view that no longer exists. Settings are not saved here; that
  // is the work of Shutdown.
  for (const Entry& e : entries_) e.component->SetView(nullptr);
}

void Page::Register(Component& component, Component* form) {
  const int handle = static_cast<int>(entries_.size());
  std::string id = component.Name();
  // Names can repeat between windows, so children of windows other than the main one get their
  // form's name in front: "Memo" on a form "Help" becomes "Help-Memo". Forms and the main window's
  // children keep the bare name.
  if (form != nullptr && form != frm_.get()) id = form->Name() + "-" + id;
  int parent = -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].component == component.Parent()) parent = static_cast<int>(i);
  }
  // The entry is added before the children are visited, so each child finds its parent already in
  // entries_ and gets a higher handle.
  entries_.push_back({&component, form, id, parent});
  views_.push_back(std::make_unique<View>(*this, handle));
  component.SetView(views_.back().get());
  // A form is registered with a null form and becomes the owner of everything below it; nested
  // containers pass the same form on.
  Component* owner = form != nullptr ? form : &component;
  for (Component* child : component.Children()) Register(*child, owner);
  // The menu is registered once per form, after all of the form's controls.
  if (form == nullptr) {
    if (auto* f = dynamic_cast<platform::Form*>(&component); f != nullptr && f->Menu() != nullptr) {
      RegisterMenu(*f->Menu(), &component);
    }
  }
}

void Page::RegisterMenu(platform::MenuItem& item, Component* form) {
  const int handle = static_cast<int>(entries_.size());
  int parent = -1;
  // The root of a menu has no parent item, so it is attached to the form itself.
  const Component* above =
      item.ParentItem() != nullptr ? static_cast<Component*>(item.ParentItem()) : form;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].component == above) parent = static_cast<int>(i);
  }
  // An unnamed item still needs an id of its own, so its handle is used: with handle 40 on a form
  // "Main" it is "Main-menu-40".
  const std::string id =
      item.Name().empty() ? form->Name() + "-menu-" + std::to_string(handle) : item.Name();
  entries_.push_back({&item, form, id, parent});
  views_.push_back(std::make_unique<View>(*this, handle));
  item.SetView(views_.back().get());
  for (int i = 0; i < item.Count(); ++i) RegisterMenu(item.Item(i), form);
}

Component& Page::At(int handle) const {
  // Handles come from the page as plain numbers. In an event method the error ends as an alert
  // through Guarded; State, RichText and TabChain let it pass to their caller.
  if (handle < 0 || handle >= static_cast<int>(entries_.size())) {
    throw platform::AppError("No component " + std::to_string(handle));
  }
  return *entries_[static_cast<size_t>(handle)].component;
}

int Page::HandleOf(const std::string& id) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

void Page::Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    host_.call<void>("alert", Text(WithNewlines(ErrorText(e.what()))));
  } catch (...) {
    host_.call<void>("alert", std::string("Unexpected error"));
  }
}

void Page::Changed(int handle, Change change) {
  // An announcement sends its message in place of a state, and no changed call follows.
  if (change == Change::Announcement) {
    host_.call<void>("announce", handle, Text(At(handle).Announcement()));
    return;
  }
  if (change == Change::Items) {
    // A menu gained items: they are views of this page too.
    auto& item = static_cast<platform::MenuItem&>(At(handle));
    Component* form = entries_[static_cast<size_t>(handle)].form;
    for (int i = 0; i < item.Count(); ++i) {
      // An item without a view has not been registered yet. RegisterMenu takes its sub-items along
      // and appends, so handles given out earlier stay as they are.
      if (item.Item(i).View() == nullptr) RegisterMenu(item.Item(i), form);
    }
  }
  // Sent after new items are registered, so the host can already look them up with Describe while
  // it handles the change.
  host_.call<void>("changed", handle, std::string(ChangeName(change)), State(handle));
}

// --- What the page reads --------------------------------------------------------------------

int Page::IndexOf(const Component* component) const {
  // Lets Describe pass optional links, such as a label's focusControl or a form's menu, without
  // testing them: none becomes -1.
  if (component == nullptr) return -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].component == component) return static_cast<int>(i);
  }
  return -1;
}

val Page::Describe() {
  std::string json = "[";
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    Component& c = *e.component;
    if (i > 0) json += ',';
    // The writer lives for one turn of the loop, so its closing brace is in place before the next
    // comma or the final bracket.
    JsonObject d(json);
    d.Int("handle", static_cast<int>(i));
    d.Text("id", e.id);
    d.Text("name", c.Name());
    d.Int("form", IndexOf(e.form));
    d.String("kind", KindName(c.Kind()));
    d.Int("parent", e.parent);
    d.Int("left", c.bounds.left);
    d.Int("top", c.bounds.top);
    d.Int("width", c.bounds.width);
    d.Int("height", c.bounds.height);
    WriteFont(d.Member("font"), c.font);
    d.String("color", CssColor(c.color));
    d.Int("tabOrder", c.tabOrder);
    d.Text("accessibleName", c.accessibleName);
    d.Bool("decorative", c.decorative);
    d.String("align", c.align == platform::Align::Top      ? "top"
                      : c.align == platform::Align::Client ? "client"
                                                           : "none");
    d.Int("coveredBy", IndexOf(c.focusCoveredBy));
    // The members from here on depend on the component's type; the page has to expect them only
    // for matching kinds.
    if (auto* label = dynamic_cast<platform::Label*>(&c)) {
      d.String("alignment", label->alignment == platform::Alignment::Center  ? "center"
                            : label->alignment == platform::Alignment::Right ? "right"
                                                                             : "left");
      d.Bool("transparent", label->transparent);
      d.Bool("hand", label->cursor == platform::Cursor::Hand);
      d.Int("labelFor", IndexOf(label->focusControl));
      d.Bool("clickable", static_cast<bool>(label->OnClick));
    }
    if (auto* panel = dynamic_cast<platform::Panel*>(&c)) {
      d.String("bevel", panel->bevelOuter == platform::BevelCut::Raised    ? "raised"
                        : panel->bevelOuter == platform::BevelCut::Lowered ? "lowered"
                                                                           : "none");
    }
    if (auto* bevel = dynamic_cast<platform::Bevel*>(&c)) {
      d.String("bevel", bevel->style == platform::BevelCut::Raised    ? "raised"
                        : bevel->style == platform::BevelCut::Lowered ? "lowered"
                                                                      : "none");
      d.String("shape", bevel->shape == platform::BevelShape::BottomLine ? "bottomLine" : "box");
    }
    if (auto* image = dynamic_cast<platform::Image*>(&c)) d.Text("resource", image->resource);
    if (auto* form = dynamic_cast<platform::Form*>(&c)) {
      d.Int("clientWidth", form->clientWidth);
      d.Int("clientHeight", form->clientHeight);
      d.Int("outerWidth", form->outerWidth);
      d.Int("outerHeight", form->outerHeight);
      d.Bool("closeOnEscape", form->closeOnEscape);
      d.Bool("sizeable", form->borderStyle == platform::BorderStyle::Sizeable);
      d.Int("menu", IndexOf(form->Menu()));
      d.Bool("helpKey", static_cast<bool>(form->OnHelpKey));
    }
    if (auto* item = dynamic_cast<platform::MenuItem*>(&c)) {
      d.Text("shortcut", item->shortcut);
      d.Int("items", item->Count());
    }
    // The same writer serves State, so the state in the description has the same members as the
    // one sent with each change.
    WriteState(d.Member("state"), c);
  }
  json += ']';
  return ParseJson(json);
}

void Page::WriteState(std::string& out, Component& c) {
  JsonObject s(out);
  s.Bool("visible", c.Visible());
  s.Bool("enabled", c.Enabled());
  s.Bool("focused", c.Focused());
  s.Text("description", c.AccessibleDescription());
  if (auto* field = dynamic_cast<platform::EntryField*>(&c)) {
    // Box text is always taken as 8-bit, without the UTF-8 check: the bytes C3 A9 in a box are two
    // characters. One byte becomes one UTF-16 unit in the page, so selStart and selLength count
    // the same on both sides.
    s.String("text", BytesToUtf8(field->GetText()));
    s.Int("selStart", field->CaretPosition());
    s.Int("selLength", field->SelectionLength());
    s.Bool("readOnly", field->ReadOnly());
    s.String("background", CssColor(field->Background()));
    s.String("fontColor", CssColor(field->FontColor()));
  }
  // One caption at most: a captioned control, a form or a menu item.
  if (auto* captioned = dynamic_cast<platform::CaptionedControl*>(&c)) {
    s.Text("caption", captioned->Caption());
  } else if (auto* form = dynamic_cast<platform::Form*>(&c)) {
    s.Text("caption", form->Caption());
  } else if (auto* item = dynamic_cast<platform::MenuItem*>(&c)) {
    s.Text("caption", item->Caption());
  }
  if (auto* radio = dynamic_cast<platform::RadioButton*>(&c)) s.Bool("checked", radio->Checked());
}

val Page::State(int handle) {
  std::string json;
  WriteState(json, At(handle));
  return ParseJson(json);
}

val Page::RichText(int handle) {
  auto* box = dynamic_cast<platform::RichEdit*>(&At(handle));
  if (box == nullptr) return val::object();
  std::string json;
  {
    // The enclosing block ends this writer before ParseJson is called; without it the closing
    // brace would be missing from the text.
    JsonObject r(json);
    std::string& runs = r.Member("runs");
    runs += '[';
    const std::string& text = box->Text();
    const int n = static_cast<int>(text.size());
    // Runs of one attribute set within a line; a line break (CR LF) is a run of its own.
    for (int i = 0; i < n;) {
      if (i > 0) runs += ',';
      JsonObject run(runs);
      if (text[i] == '\r' || text[i] == '\n') {
        // CR LF is taken as one break, and a lone CR or LF counts as one too. With equal
        // attributes "ab", CR, LF, "c" gives the runs "ab", "\n" and "c", as i goes 0, 2, 4, 5.
        const bool pair = text[i] == '\r' && i + 1 < n && text[i + 1] == '\n';
        run.String("text", "\n");
        i += pair ? 2 : 1;
        // Leaving the turn here still ends the writer, which closes the run's object; a break
        // carries no attributes.
        continue;
      }
      const platform::TextAttributes& a = box->AttributesAt(i);
      // Starting one past i means a run has at least one character, so the outer loop always moves
      // on.
      int end = i + 1;
      while (end < n && text[end] != '\r' && text[end] != '\n' && box->AttributesAt(end) == a)
        ++end;
      run.String("text", BytesToUtf8(text.substr(i, end - i)));
      run.String("color", CssColor(a.color));
      run.Int("points", a.size);
      run.Text("name", a.name);
      run.Bool("bold", a.bold);
      i = end;
    }
    runs += ']';
  }
  return ParseJson(json);
}

void Page::AddTabStops(const Component& container, val& chain) {
  // A copy is sorted, so the container's own order of children is left alone.
  std::vector<Component*> children = container.Children();
  std::stable_sort(children.begin(), children.end(), [](const Component* a, const Component* b) {
    // A negative order sorts last, and the stable sort keeps equal ones in the container's order:
    // 2, -1, 0, 0 becomes 0, 0, 2, -1.
    return (a->tabOrder < 0 ? INT_MAX : a->tabOrder) < (b->tabOrder < 0 ? INT_MAX : b->tabOrder);
  });
  for (Component* child : children) {
    // Hidden and disabled controls are not left out here; the page learns of those from their
    // state.
    if (TakesFocus(child->Kind()) && child->tabOrder >= 0 && child->focusCoveredBy == nullptr) {
      for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].component == child) chain.call<void>("push", static_cast<int>(i));
      }
    }
    // Children follow directly after their container, even when the container is no stop itself.
    AddTabStops(*child, chain);
  }
}

val Page::TabChain(int formHandle) {
  val chain = val::array();
  AddTabStops(At(formHandle), chain);
  return chain;
}

// --- Events of the page ---------------------------------------------------------------------

void Page::TypeChar(int handle, int code) {
  Guarded([&] {
    auto* field = dynamic_cast<platform::EntryField*>(&At(handle));
    if (field == nullptr) return;
    // The model's boxes hold 8-bit characters, so a code outside 0 to 0xFF is typed as '?', as
    // Utf8ToBytes does for whole texts.
    field->TypeChar(code >= 0 && code <= 0xFF ? static_cast<char>(code) : '?');
  });
}

void Page::UserEdit(int handle, const std::string& text, int caret) {
  Guarded([&] {
    auto* field = dynamic_cast<platform::EntryField*>(&At(handle));
    // Only the text is converted; the caret is passed on as the page gave it. A handle that is not
    // an entry field is ignored.
    if (field != nullptr) field->UserEdit(Utf8ToBytes(text), caret);
  });
}

void Page::Select(int handle, int start, int length) {
  Guarded([&] {
    auto* field = dynamic_cast<platform::EntryField*>(&At(handle));
    if (field != nullptr) field->SetSelection(start, length);
  });
}

void Page::Click(int handle) {
  Guarded([&] {
    Component& c = At(handle);
    // The page may send a click on something the model has disabled in the meantime; it has no
    // effect.
    if (!c.Enabled()) return;
    if (auto* button = dynamic_cast<platform::Button*>(&c)) return button->Click();
    if (auto* label = dynamic_cast<platform::Label*>(&c)) return label->Click();
    if (auto* radio = dynamic_cast<platform::RadioButton*>(&c)) return radio->Click();
    if (auto* item = dynamic_cast<platform::MenuItem*>(&c)) return item->Click();
  });
}

void Page::Focus(int handle) {
  Guarded([&] {
    Component& c = At(handle);
    // Focus the component already has is not set again, so a page event that merely answers the
    // model's own focus change stops here.
    if (!c.Focused()) c.SetFocus();
  });
}

void Page::FormKey(int formHandle, const std::string& key) {
  Guarded([&] {
    auto* form = dynamic_cast<platform::Form*>(&At(formHandle));
    if (form == nullptr) return;
    if (key == "Enter") {
      Component* focused = form->FocusedControl();
      platform::Button* button = form->defaultButton;
      // Enter presses the default button only from a single-line edit box and only while the
      // button is enabled; with the focus elsewhere the key does nothing here.
      if (button != nullptr && focused != nullptr && focused->Kind() == ComponentKind::Edit &&
          button->Enabled()) {
        button->Click();
      }
    } else if (key == "F1") {
      if (form->OnHelpKey) form->OnHelpKey();
    } else if (key == "CtrlQ") {
      if (form->OnQuitKey) form->OnQuitKey();
    } else if (key == "Escape") {
      if (form->closeOnEscape) form->Close();
    }
  });
}

void Page::CloseForm(int formHandle) {
  Guarded([&] {
    if (auto* form = dynamic_cast<platform::Form*>(&At(formHandle))) form->Close();
  });
}

void Page::OpenLink(const std::string& url) {
  // Goes through the shell service, so LinkUrl checks the address first. The result is dropped: a
  // refused link simply does not open.
  Guarded([&] { shell_->Open(url); });
}

void Page::SaveSettings() {
  // After Shutdown the main window's end sequence has run, so a late request to save is ignored.
  if (shutDown_) return;
  window::TfrmCorvane& frm = *frm_;
  Guarded([&] { settings::SaveSettings({frm, frm.rbFlow, frm.rbCV, frm.rbPd}, store_); });
}

void Page::Shutdown() {
  if (shutDown_) return;
  window::TfrmCorvane& frm = *frm_;
  Guarded([&] {
    // The save is handed over as a callback, so it runs at the point FormDestroy chooses, while
    // the window's controls still exist.
    window::FormDestroy([&] {
      settings::SaveSettings({frm, frm.rbFlow, frm.rbCV, frm.rbPd}, store_);
    });
  });
  // Set after a failed save as well: Guarded has shown the error by then, and a second call does
  // not try again.
  shutDown_ = true;
}

}  // namespace web
