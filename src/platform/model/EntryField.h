#pragma once
#include <string>

#include "platform/model/Component.h"

namespace platform {

// An edit box. Handlers run to their end before the operation that raised them returns, and
// nest: a handler that writes another box runs that box's handler inside its own.
class EntryField : public Component {
 public:
  using KeyPressEvent = std::function<void(Component& sender, char& key)>;
  static constexpr char kBackspace = 8;

  explicit EntryField(std::string name);

  const std::string& GetText() const { return text_; }
  // Replaces the text and raises OnChange, unless the text is already the same. The caret goes
  // to the start with nothing selected.
  void SetText(const std::string& text);
  // Empties the text and always raises OnChange, also on an empty box.
  void Clear();

  Color FontColor() const { return font.color; }
  void SetFontColor(Color color);
  Color Background() const { return color; }
  void SetBackground(Color background);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);

  // Characters in front of the caret, or in front of the selection when there is one.
  int CaretPosition() const { return selStart_; }
  int SelectionLength() const { return selLength_; }
  // Puts the caret at the position with nothing selected.
  void SetCaretPosition(int position);
  void SetSelection(int start, int length);
  void SelectAll() { SetSelection(0, static_cast<int>(text_.size())); }

  // A character typed by the user: OnKeyPress sees it first and may replace it or refuse it by
  // setting it to '\0'; a kept character replaces the selection at the caret (backspace deletes
  // the selection, or the character in front of the caret), and OnChange follows when the text
  // changed. A read-only box takes no typed characters: the key is dropped before OnKeyPress.
  void TypeChar(char key);
  // An edit made by an editing key of the view (delete, cut, paste, undo): the text the view now
  // shows, with its caret. Raises OnChange once when the text differs.
  void UserEdit(const std::string& text, int caret);

  NotifyEvent OnChange;
  KeyPressEvent OnKeyPress;

 private:
  void Replace(const std::string& text, int caret, bool always);
  int Clamp(int position) const;

  std::string text_;
  bool readOnly_ = false;
  int selStart_ = 0;
  int selLength_ = 0;
};

}  // namespace platform
