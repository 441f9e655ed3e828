#pragma once
#include <string>
#include <vector>

#include "platform/model/Component.h"

namespace platform {

// A component with a caption (labels, buttons, panels, check boxes, group boxes).
class CaptionedControl : public Component {
 public:
  CaptionedControl(std::string name, ComponentKind kind, std::string caption = {});
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 private:
  std::string caption_;
};

class Label : public CaptionedControl {
 public:
  explicit Label(std::string name, std::string caption = {});
  Alignment alignment = Alignment::Left;
  bool transparent = false;
  Cursor cursor = Cursor::Default;
  // The box this label names: a screen reader relates the two.
  Component* focusControl = nullptr;
  NotifyEvent OnClick;
  void Click();
};

class Button : public CaptionedControl {
 public:
  explicit Button(std::string name, std::string caption = {});
  NotifyEvent OnClick;
  void Click();
};

enum class BevelCut { None, Raised, Lowered };

class Panel : public CaptionedControl {
 public:
  explicit Panel(std::string name);
  BevelCut bevelOuter = BevelCut::Raised;
};

enum class BevelShape { Box, BottomLine };

class Bevel : public Component {
 public:
  explicit Bevel(std::string name);
  BevelShape shape = BevelShape::Box;
  BevelCut style = BevelCut::Raised;
};

// A picture named by its resource path, drawn stretched to the component's size.
class Image : public Component {
 public:
  explicit Image(std::string name, std::string resource = {});
  std::string resource;
  bool stretch = true;
};

// Radio buttons with the same parent form one group: checking one unchecks the others.
class RadioButton : public CaptionedControl {
 public:
  explicit RadioButton(std::string name, std::string caption = {});
  bool Checked() const { return checked_; }
  // Checking an unchecked button unchecks the rest of its group and then fires OnClick before
  // returning; checking a button that is already checked fires nothing.
  void SetChecked(bool checked);
  // The user's click: the same as checking the button.
  void Click() { SetChecked(true); }
  NotifyEvent OnClick;

 private:
  bool checked_ = false;
};

class CheckBox : public CaptionedControl {
 public:
  explicit CheckBox(std::string name, std::string caption = {});
  bool checked = false;
};

class GroupBox : public CaptionedControl {
 public:
  explicit GroupBox(std::string name, std::string caption = {});
};

class RadioGroup : public CaptionedControl {
 public:
  explicit RadioGroup(std::string name, std::string caption = {});
  std::vector<std::string> items;
  int itemIndex = -1;
};

class Memo : public Component {
 public:
  explicit Memo(std::string name);
  std::vector<std::string> lines;
  // The lines joined, each followed by a line break (CR LF).
  std::string Text() const;
};

class ListBox : public Component {
 public:
  explicit ListBox(std::string name, ComponentKind kind = ComponentKind::ListBox);
  std::vector<std::string> items;
};

class CheckListBox : public ListBox {
 public:
  explicit CheckListBox(std::string name);
};

class ComboBox : public Component {
 public:
  explicit ComboBox(std::string name);
  std::vector<std::string> items;
  std::string text;
};

class StringGrid : public Component {
 public:
  StringGrid(std::string name, int columns, int rows);
  int col = 0;
  int row = 0;
  int ColCount() const { return columns_; }
  int RowCount() const { return columns_ > 0 ? static_cast<int>(cells_.size()) / columns_ : 0; }
  const std::string& Cell(int column, int r) const;
  void SetCell(int column, int r, std::string text);

 private:
  int columns_;
  std::vector<std::string> cells_;
};

}  // namespace platform
