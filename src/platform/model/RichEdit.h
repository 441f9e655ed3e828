#pragma once
#include <string>
#include <vector>

#include "platform/model/Component.h"

namespace platform {

// Text attributes as the rich-text box keeps them. A height is written in the window-font
// convention (a negative value is the character height in pixels); the box keeps the size in
// points, |height| x 72 / 96 rounded to the nearest, and reports a height back as the positive
// pixel size of that point size. So -13 is kept as 10 points and read back as 13.
struct TextAttributes {
  Color color = clWindowText;
  int size = 10;  // points
  std::string name = "Tahoma";
  bool bold = false;
  friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

int HeightToPoints(int height);
int PointsToHeight(int points);

// A read-only rich-text box. Line breaks are CR LF pairs; positions count characters from 0.
class RichEdit : public Component {
 public:
  explicit RichEdit(std::string name);

  const std::string& Text() const { return text_; }
  // Sets the whole text; every character takes the default attributes.
  void SetText(const std::string& text);
  // Empties the text and clears the modified flag.
  void Clear();
  bool modified = false;

  bool readOnly = true;
  bool wordWrap = true;
  bool scrollBars = true;  // both
  Cursor cursor = Cursor::Default;

  const TextAttributes& DefAttributes() const { return defAttributes_; }
  int DefHeight() const { return PointsToHeight(defAttributes_.size); }
  void SetDefHeight(int height);
  // Copies the default attributes' colour, name and style to the selection attributes (not the
  // size).
  void AssignDefToSelection();

  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  void SetSelStart(int start);  // collapses the selection to a caret
  void SetSelLength(int length);

  // The attributes of the selection: those of its first character (of the character in front of
  // the caret when nothing is selected). Setting them applies to every selected character.
  TextAttributes SelAttributes() const;
  int SelHeight() const { return PointsToHeight(SelAttributes().size); }
  void SetSelColor(Color color);
  void SetSelHeight(int height);

  // The attributes of the character at a position.
  const TextAttributes& AttributesAt(int position) const;

 private:
  template <typename F>
  void ApplyToSelection(F&& f);

  std::string text_;
  std::vector<TextAttributes> attrs_;
  TextAttributes defAttributes_;
  TextAttributes caretAttributes_;  // what new text at the caret would take
  int selStart_ = 0;
  int selLength_ = 0;
};

}  // namespace platform
