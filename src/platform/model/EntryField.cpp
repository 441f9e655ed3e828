/*
 * Keeps an edit box's text, caret and selection consistent while event handlers run in the middle
 * of an operation. Text changes from code, typing and the view all end in Replace, which stores
 * the new state, notifies and then raises OnChange; moves of the caret alone go through
 * SetSelection.
 */
#include "platform/model/EntryField.h"

#include <algorithm>

namespace platform {

EntryField::EntryField(std::string name) : Component(std::move(name), ComponentKind::Edit) {
  color = clWindow;
  tabOrder = 0;
}

int EntryField::Clamp(int position) const {
  return std::clamp(position, 0, static_cast<int>(text_.size()));
}

void EntryField::Replace(const std::string& text, int caret, bool always) {
  if (!always && text == text_) return;
  // Text, caret and selection are all stored before the calls below, since OnChange may read or
  // write this box again; Clamp takes its limit from the new text_.
  text_ = text;
  selStart_ = Clamp(caret);
  selLength_ = 0;
  // What was announced about the old text no longer holds.
  EndAnnouncement();
  Notify(Change::Text);
  if (OnChange) OnChange(*this);
}

void EntryField::SetText(const std::string& text) {
  Replace(text, 0, false);
}

void EntryField::Clear() {
  Replace(std::string(), 0, true);
}

void EntryField::SetFontColor(Color c) {
  if (font.color == c) return;
  font.color = c;
  Notify(Change::FontColor);
}

void EntryField::SetBackground(Color background) {
  if (color == background) return;
  color = background;
  Notify(Change::Background);
}

void EntryField::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  Notify(Change::ReadOnly);
}

void EntryField::SetCaretPosition(int position) {
  SetSelection(position, 0);
}

void EntryField::SetSelection(int start, int length) {
  start = Clamp(start);
  // With 5 characters, start 3 and length 9 give length 2.
  length = std::clamp(length, 0, static_cast<int>(text_.size()) - start);
  if (start == selStart_ && length == selLength_) return;
  selStart_ = start;
  selLength_ = length;
  Notify(Change::Selection);
}

void EntryField::TypeChar(char key) {
  if (readOnly_) return;
  if (OnKeyPress) OnKeyPress(*this, key);
  if (key == '\0') return;
  // The handler may have rewritten the text; the caret and selection are read afresh.
  std::string text = text_;
  int start = Clamp(selStart_);
  int length = std::clamp(selLength_, 0, static_cast<int>(text.size()) - start);
  if (key == kBackspace) {
    if (length == 0) {
      if (start == 0) return;
      --start;
      length = 1;
    }
    text.erase(start, length);
    Replace(text, start, false);
    return;
  }
  text.replace(start, length, 1, key);
  // Typing b over a selected b in abc leaves the text equal, and Replace would return early with
  // the b still selected; moving the caret to 2 drops the selection without raising OnChange.
  if (text == text_) {
    SetCaretPosition(start + 1);
    return;
  }
  Replace(text, start + 1, false);
}

void EntryField::UserEdit(const std::string& text, int caret) {
  if (readOnly_) return;
  if (text == text_) {
    SetCaretPosition(caret);
    return;
  }
  Replace(text, caret, false);
}

}  // namespace platform
