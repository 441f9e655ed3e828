/*
 * Plays script actions on the window's model while keeping, per box, the text, selection and undo
 * steps that a real widget would hold. An action changes the widget record, the model or both, and
 * ShowModel then copies the model's result back into the records. Dialogs and caught exceptions
 * collect in alerts_ until Dump writes them and moves them to lastAlerts_, where a following
 * expect line looks. The window lives from Open to Close, and the records are keyed by its boxes,
 * so both are made and dropped together.
 */
#include "Driver.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <stdexcept>

#include "engine/State.h"
#include "settings/Settings.h"
#include "web/CssColor.h"
#include "window/Startup.h"

namespace replay {
namespace {

using platform::Color;
using platform::Component;
using platform::ComponentKind;
using platform::EntryField;

bool TakesFocus(ComponentKind kind) {
  return kind == ComponentKind::Edit || kind == ComponentKind::Button ||
         kind == ComponentKind::RadioButton;
}

// Depth first: a child that takes the focus is added before its own children. A child with a
// negative tab order is left out, but its children are still walked.
void Chain(const Component& container, std::vector<Component*>& chain) {
  std::vector<Component*> children = container.Children();
  std::stable_sort(children.begin(), children.end(), [](const Component* a, const Component* b) {
    // A negative tab order counts as INT_MAX and sorts last: 2, -1, 0 becomes 0, 2, -1. The stable
    // sort keeps equal orders in the container's own child order.
    return (a->tabOrder < 0 ? INT_MAX : a->tabOrder) < (b->tabOrder < 0 ? INT_MAX : b->tabOrder);
  });
  for (Component* child : children) {
    if (TakesFocus(child->Kind()) && child->tabOrder >= 0) chain.push_back(child);
    Chain(*child, chain);
  }
}

// The decimal key of a language tag: a comma where the language writes one.
char DecimalKeyOf(const std::string& locale) {
  // "de-DE" is cut to "de" and gives a comma; "en-US" gives a point. A tag without a separator is
  // compared whole, because find_first_of then returns npos.
  const std::string lang = locale.substr(0, locale.find_first_of("-_"));
  static const char* const comma[] = {"de", "fr", "es", "it", "nl", "pt", "ru", "pl", "cs",
                                      "sv", "da", "fi", "nb", "tr", "el", "hu", "ro", "sk"};
  for (const char* c : comma) {
    if (lang == c) return ',';
  }
  return '.';
}

}  // namespace

// The window is built but not put through FormCreate or shown, so these are the names it has
// straight after construction.
void WriteAccessibleNames(std::ostream& out) {
  platform::RecordingDialogs dialogs;
  platform::RecordingApplication app;
  platform::RecordingShell shell;
  engine::ResetState();
  window::TfrmCorvane frm(dialogs, app, shell);
  for (EntryField* box : frm.All()) {
    out << "{\"box\":" << JsonString(box->Name()) << ",\"name\":" << JsonString(box->accessibleName)
        << "}\n";
  }
}

Driver::Driver(std::ostream& out) : out_(out) {
  dialogs_.onShow = [this](const platform::RecordingDialogs::Shown& shown) {
    alerts_.push_back(shown.text);
  };
}

Driver::~Driver() = default;

// A std::exception ends only the action it came from and becomes an alert of the current step.
// Script errors, such as an unknown key or box, are thrown outside this wrapper and so end the
// replay.
void Driver::Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    alerts_.push_back(e.what());
  }
}

void Driver::Open() {
  engine::ResetState();
  frm_ = std::make_unique<window::TfrmCorvane>(dialogs_, app_, shell_);
  window::TfrmCorvane& frm = *frm_;
  // Set before FormCreate, so the key is in place when the settings are loaded.
  frm.SetDecimalKey(decimalKey_);
  widgets_.clear();
  // Makes an empty record for each box; later code uses widgets_.at, which throws for a box
  // without one.
  for (EntryField* box : frm.All()) widgets_[box];
  Guarded([&] {
    window::FormCreate(frm, login_, [&] {
      settings::LoadSettings({frm, frm.rbFlow, frm.rbCV, frm.rbPd}, store_);
    });
  });
  // The window is shown, as the desktop's start shows it; hidden, nothing could take the focus.
  Guarded([&] { frm.Show(); });
  ShowModel();
  for (auto& [box, w] : widgets_) w.undo.clear();
}

void Driver::Close() {
  window::TfrmCorvane& frm = *frm_;
  Guarded([&] {
    window::FormDestroy([&] {
      settings::SaveSettings({frm, frm.rbFlow, frm.rbCV, frm.rbPd}, store_);
    });
  });
  // The window goes after saving, since the save callback reads it. The records go too, because
  // their keys point to its boxes. store_ is a member of the driver, so a reload finds the saved
  // settings there.
  frm_.reset();
  widgets_.clear();
}

void Driver::Run(const std::vector<Action>& script) {
  size_t first = 0;
  if (!script.empty() && script[0].Has("locale")) {
    decimalKey_ = DecimalKeyOf(script[0].Get("locale"));
    first = 1;
  }
  Open();
  Dump(0, nullptr);
  int step = 0;
  for (size_t i = first; i < script.size(); ++i) {
    Do(script[i]);
    // An expect line is neither dumped nor counted: key, expect, click gives steps 1 and 2, after
    // step 0 for the opened window.
    if (!script[i].Has("expect")) Dump(++step, &script[i]);
  }
  Close();
}

void Driver::Dump(int step, const Action* action) {
  (void)action;
  for (EntryField* box : frm_->All()) {
    out_ << "{\"step\":" << step << ",\"box\":" << JsonString(box->Name())
         << ",\"text\":" << JsonString(box->GetText())
         << ",\"readOnly\":" << (box->ReadOnly() ? "true" : "false")
         << ",\"background\":" << JsonString(web::CssColor(box->Background()))
         << ",\"color\":" << JsonString(web::CssColor(box->FontColor())) << "}\n";
  }
  for (const std::string& alert : alerts_) {
    out_ << "{\"step\":" << step << ",\"alert\":" << JsonString(alert) << "}\n";
  }
  lastAlerts_ = std::move(alerts_);
  // A moved-from vector has no specified content, so it is emptied before the next action adds
  // alerts.
  alerts_.clear();
}

void Driver::Expect(const Action& a) {
  const std::string& name = a.Get("expect");
  if (name == "alert") {
    const std::string& text = a.Get("text");
    if (std::find(lastAlerts_.begin(), lastAlerts_.end(), text) == lastAlerts_.end())
      failures_.push_back("line " + std::to_string(a.line) + ": no alert " + JsonString(text));
    return;
  }
  EntryField& box = Box(name);
  // Compares only the fields the line names. A mismatch is recorded rather than thrown, so one run
  // can report several.
  auto check = [&](const char* what, const std::string& shown) {
    if (a.Has(what) && a.Get(what) != shown)
      failures_.push_back("line " + std::to_string(a.line) + ": " + name + " " + what + " is " +
                          JsonString(shown) + ", expected " + JsonString(a.Get(what)));
  };
  check("text", box.GetText());
  check("readOnly", box.ReadOnly() ? "true" : "false");
  check("background", web::CssColor(box.Background()));
  check("color", web::CssColor(box.FontColor()));
}

void Driver::Do(const Action& a) {
  if (a.Has("locale"))
    throw std::runtime_error("line " + std::to_string(a.line) +
                             ": the locale is the first line only");
  // The order of these tests matters: a "type" line also holds "keys", so "type" has to be tested
  // before "keys".
  if (a.Has("expect")) {
    Expect(a);
  } else if (a.Has("reload")) {
    Close();
    Open();
  } else if (a.Has("type")) {
    FocusBox(Box(a.Get("type")));
    Type(a.Get("keys"));
  } else if (a.Has("focus")) {
    FocusBox(Box(a.Get("focus")));
  } else if (a.Has("keys")) {
    Type(a.Get("keys"));
  } else if (a.Has("key")) {
    Key(a.Get("key"));
  } else if (a.Has("paste")) {
    Paste(a.Get("paste"));
  } else if (a.Has("click")) {
    Click(a.Get("click"));
  } else {
    throw std::runtime_error("line " + std::to_string(a.line) + ": no action");
  }
}

EntryField& Driver::Box(const std::string& name) {
  for (EntryField* box : frm_->All()) {
    if (box->Name() == name) return *box;
  }
  throw std::runtime_error("no box " + name);
}

EntryField* Driver::FocusedBox() {
  Component* c = frm_->FocusedControl();
  // The kind test is what makes the cast below valid; with a button or nothing focused the result
  // is null.
  if (c == nullptr || c->Kind() != ComponentKind::Edit) return nullptr;
  return static_cast<EntryField*>(c);
}

std::vector<Component*> Driver::TabChain() {
  std::vector<Component*> chain;
  Chain(*frm_, chain);
  return chain;
}

bool Driver::IsTabStop(Component& c) {
  if (!c.CanFocus()) return false;
  if (c.Kind() != ComponentKind::RadioButton) return true;
  // Of a group of mode buttons only the checked one, or each while none is.
  bool anyChecked = false;
  // The group is the radio buttons under the same parent. With the second of three checked, only
  // that one is a tab stop.
  for (Component* sibling : c.Parent()->Children()) {
    if (sibling->Kind() == ComponentKind::RadioButton &&
        static_cast<platform::RadioButton*>(sibling)->Checked())
      anyChecked = true;
  }
  return !anyChecked || static_cast<platform::RadioButton&>(c).Checked();
}

void Driver::PushSelection(EntryField& box) {
  const Widget& w = widgets_.at(&box);
  if (w.anchor == w.cursor) {
    box.SetCaretPosition(w.cursor);
  } else {
    // The model gets a start and a length, so the direction is lost: anchor 5 and cursor 2 become
    // start 2, length 3. Only the widget record knows which end moves.
    box.SetSelection(std::min(w.anchor, w.cursor), std::abs(w.anchor - w.cursor));
  }
}

// The focus moves: the box left loses its selection, a box entered by Tab selects its text.
void Driver::MoveFocus(Component* to, bool byTab) {
  Component* from = frm_->FocusedControl();
  // Keeps the selection as it is when the focus is already there, for instance when Tab comes
  // round to the only tab stop.
  if (from == to) return;
  Guarded([&] {
    if (from != nullptr && from->Kind() == ComponentKind::Edit) {
      auto& box = static_cast<EntryField&>(*from);
      Widget& w = widgets_.at(&box);
      if (w.anchor != w.cursor) {
        w.anchor = w.cursor;
        PushSelection(box);
      }
    }
    if (to->Kind() == ComponentKind::Edit && byTab) {
      auto& box = static_cast<EntryField&>(*to);
      Widget& w = widgets_.at(&box);
      // A box that already has a selection keeps it. Otherwise "12.5" gets anchor 0 and cursor 4,
      // set before the box takes the focus.
      if (w.anchor == w.cursor) {
        w.anchor = 0;
        w.cursor = static_cast<int>(w.shown.size());
        PushSelection(box);
      }
    }
    to->SetFocus();
  });
  ShowModel();
}

// A click into the box, then End.
void Driver::FocusBox(EntryField& box) {
  MoveFocus(&box, false);
  Widget& w = widgets_.at(&box);
  // Read after the focus has moved, so the end is that of the text now shown. This also runs when
  // the box was already focused.
  w.anchor = w.cursor = static_cast<int>(w.shown.size());
  Guarded([&] { PushSelection(box); });
  ShowModel();
}

void Driver::UserAction(const std::function<void()>& action) {
  // Noted before the action runs, so ShowModel still treats this box's change as the user's if the
  // action moves the focus.
  editing_ = FocusedBox();
  Guarded(action);
  ShowModel();
  editing_ = nullptr;
}

// The widgets show what the model holds: a box's text written by the program clears the box's
// undo history, unless it is the user's own edit in progress; the caret and selection follow
// the model unless the widget already shows the same selection.
void Driver::ShowModel() {
  if (!frm_) return;
  for (EntryField* box : frm_->All()) {
    Widget& w = widgets_.at(box);
    if (w.shown != box->GetText()) {
      if (box == editing_ && !box->ReadOnly()) {
        w.undo.push_back(w.shown);
      } else {
        w.undo.clear();
      }
      w.shown = box->GetText();
    }
    const int start = box->CaretPosition();
    const int length = box->SelectionLength();
    // Compared without direction, so a selection made leftwards keeps its anchor on the right and
    // the next Shift+Arrow moves the correct end.
    if (start != std::min(w.anchor, w.cursor) || length != std::abs(w.anchor - w.cursor)) {
      w.anchor = start;
      w.cursor = start + length;
    }
  }
}

void Driver::Type(const std::string& keys) {
  // Characters typed on a button or mode button do nothing.
  EntryField* box = FocusedBox();
  if (box == nullptr) return;
  for (char key : keys) {
    // Tested for each character, since an earlier one may have changed the box's state. Each
    // accepted character is its own UserAction and so can be its own undo step.
    if (box->ReadOnly()) continue;
    UserAction([&] { box->TypeChar(key); });
  }
}

void Driver::Paste(const std::string& text) {
  EntryField* box = FocusedBox();
  if (box == nullptr) throw std::runtime_error("pasting with no box focused");
  if (box->ReadOnly()) return;
  Widget& w = widgets_.at(box);
  const int start = std::min(w.anchor, w.cursor);
  const int length = std::abs(w.anchor - w.cursor);
  // Nothing would change, so no undo step is added.
  if (text.empty() && length == 0) return;
  std::string shown = w.shown;
  // With "12.5", anchor 1 and cursor 3, pasting "0" replaces "2." and gives "105" with the caret
  // at 2.
  shown.replace(start, length, text);
  const int caret = start + static_cast<int>(text.size());
  // The record is changed before the model is told. If the model keeps this text, ShowModel sees
  // no difference and adds no second step.
  w.undo.push_back(w.shown);
  w.shown = shown;
  w.anchor = w.cursor = caret;
  UserAction([&] { box->UserEdit(shown, caret); });
}

void Driver::Undo() {
  EntryField* box = FocusedBox();
  if (box == nullptr || box->ReadOnly()) return;
  Widget& w = widgets_.at(box);
  if (w.undo.empty()) return;
  // A copy, because pop_back destroys the string that back() refers to.
  const std::string text = w.undo.back();
  w.undo.pop_back();
  w.shown = text;
  w.anchor = w.cursor = static_cast<int>(text.size());
  const int caret = w.cursor;
  // Without this, ShowModel would clear the remaining history if the model altered the undone
  // text. The step it pushes instead is cut off again by the resize.
  editing_ = box;
  Guarded([&] { box->UserEdit(text, caret); });
  // The undone text is not a new step.
  const size_t depth = w.undo.size();
  ShowModel();
  if (w.undo.size() > depth) w.undo.resize(depth);
  editing_ = nullptr;
}

void Driver::Key(const std::string& key) {
  if (key == "Tab" || key == "Shift+Tab") {
    const std::vector<Component*> chain = TabChain();
    const int n = static_cast<int>(chain.size());
    const auto at = std::find(chain.begin(), chain.end(), frm_->FocusedControl());
    int i = at == chain.end() ? -1 : static_cast<int>(at - chain.begin());
    const int step = key == "Tab" ? 1 : -1;
    // With nothing in the chain focused, Shift+Tab starts from 0 and so tries the last entry
    // first; Tab goes from -1 to 0.
    if (i < 0 && step < 0) i = 0;
    for (int k = 0; k < n; ++k) {
      // Adding n keeps the index from going negative: with n = 4, one step back from 0 gives 3. An
      // empty chain never gets here, so n is not zero.
      i = ((i + step) % n + n) % n;
      if (IsTabStop(*chain[i])) return MoveFocus(chain[i], true);
    }
    return;
  }
  if (key == "Enter") {
    if (FocusedBox() != nullptr && frm_->defaultButton != nullptr &&
        frm_->defaultButton->Enabled()) {
      Guarded([&] { frm_->defaultButton->Click(); });
      ShowModel();
    }
    return;
  }
  EntryField* box = FocusedBox();
  if (box == nullptr) throw std::runtime_error("key " + key + " with no box focused");
  Widget& w = widgets_.at(box);
  const int size = static_cast<int>(w.shown.size());
  auto move = [&](int to, bool extend) {
    w.cursor = std::clamp(to, 0, size);
    if (!extend) w.anchor = w.cursor;
    // The model must have the new selection before ShowModel runs, or ShowModel would put the old
    // one back into the record.
    Guarded([&] { PushSelection(*box); });
    ShowModel();
  };
  if (key == "Backspace") {
    if (!box->ReadOnly()) UserAction([&] { box->TypeChar(EntryField::kBackspace); });
  } else if (key == "Delete") {
    if (box->ReadOnly()) return;
    const int start = std::min(w.anchor, w.cursor);
    int length = std::abs(w.anchor - w.cursor);
    // With no selection the character after the caret goes: "125" with the caret at 1 becomes
    // "15". At the end of the text there is nothing to delete.
    if (length == 0 && start < size) length = 1;
    if (length == 0) return;
    std::string shown = w.shown;
    shown.erase(start, length);
    w.undo.push_back(w.shown);
    w.shown = shown;
    w.anchor = w.cursor = start;
    UserAction([&] { box->UserEdit(shown, start); });
  } else if (key == "Home") {
    move(0, false);
  } else if (key == "End") {
    move(size, false);
  } else if (key == "Shift+Home") {
    move(0, true);
  } else if (key == "Shift+End") {
    move(size, true);
  } else if (key == "ArrowLeft") {
    move(w.cursor - 1, false);
  } else if (key == "ArrowRight") {
    move(w.cursor + 1, false);
  } else if (key == "Shift+ArrowLeft") {
    move(w.cursor - 1, true);
  } else if (key == "Shift+ArrowRight") {
    move(w.cursor + 1, true);
  } else if (key == "Control+a") {
    // The anchor is set first because an extending move leaves it alone, so the selection runs
    // from 0 to the end.
    w.anchor = 0;
    move(size, true);
  } else if (key == "Control+z") {
    Undo();
  } else {
    throw std::runtime_error("unknown key " + key);
  }
}

void Driver::Click(const std::string& name) {
  window::TfrmCorvane& frm = *frm_;
  for (platform::RadioButton* b : {&frm.rbFlow, &frm.rbCV, &frm.rbPd}) {
    if (b->Name() == name) {
      // The focus moves before the click, so the box left has already lost its selection when the
      // click is handled.
      MoveFocus(b, false);
      Guarded([&] { b->Click(); });
      return ShowModel();
    }
  }
  for (platform::Button* b : {&frm.btnCalc, &frm.btnClear}) {
    if (b->Name() == name) {
      MoveFocus(b, false);
      if (b->Enabled()) Guarded([&] { b->Click(); });
      return ShowModel();
    }
  }
  throw std::runtime_error("no mode button or button " + name + " to click");
}

}  // namespace replay
