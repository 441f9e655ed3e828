/*
 * Gives the simple controls their behaviour on top of Component. The caption and the radio
 * button's checked state change through setters that ignore an equal value and otherwise store the
 * new one before calling Notify. Clicks end in OnClick, which may be unset and is tested first.
 * Radio buttons find their group by walking the parent's children, and the grid keeps its cells in
 * one flat vector.
 */
#include "platform/model/Controls.h"

#include <stdexcept>

namespace platform {

CaptionedControl::CaptionedControl(std::string name, ComponentKind kind, std::string caption)
    : Component(std::move(name), kind), caption_(std::move(caption)) {}

void CaptionedControl::SetCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Notify(Change::Caption);
}

Label::Label(std::string name, std::string caption)
    : CaptionedControl(std::move(name), ComponentKind::Label, std::move(caption)) {}

void Label::Click() {
  if (OnClick) OnClick(*this);
}

Button::Button(std::string name, std::string caption)
    : CaptionedControl(std::move(name), ComponentKind::Button, std::move(caption)) {}

void Button::Click() {
  if (OnClick) OnClick(*this);
}

Panel::Panel(std::string name) : CaptionedControl(std::move(name), ComponentKind::Panel) {}

Bevel::Bevel(std::string name) : Component(std::move(name), ComponentKind::Bevel) {}

Image::Image(std::string name, std::string res)
    : Component(std::move(name), ComponentKind::Image), resource(std::move(res)) {}

RadioButton::RadioButton(std::string name, std::string caption)
    : CaptionedControl(std::move(name), ComponentKind::RadioButton, std::move(caption)) {}

// Siblings are unchecked through this same method, and a call with false stops before the loop, so
// it neither spreads further nor fires OnClick. With A checked, checking B notifies for B, then
// for A, and fires B's OnClick last.
void RadioButton::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Notify(Change::Checked);
  if (!checked) return;
  if (Parent() != nullptr) {
    for (Component* sibling : Parent()->Children()) {
      // The kind test is what makes the static_cast below valid, so this kind must stay reserved
      // for RadioButton objects.
      if (sibling == this || sibling->Kind() != ComponentKind::RadioButton) continue;
      static_cast<RadioButton*>(sibling)->SetChecked(false);
    }
  }
  if (OnClick) OnClick(*this);
}

CheckBox::CheckBox(std::string name, std::string caption)
    : CaptionedControl(std::move(name), ComponentKind::CheckBox, std::move(caption)) {}

GroupBox::GroupBox(std::string name, std::string caption)
    : CaptionedControl(std::move(name), ComponentKind::GroupBox, std::move(caption)) {}

RadioGroup::RadioGroup(std::string name, std::string caption)
    : CaptionedControl(std::move(name), ComponentKind::RadioGroup, std::move(caption)) {}

Memo::Memo(std::string name) : Component(std::move(name), ComponentKind::Memo) {}

std::string Memo::Text() const {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

ListBox::ListBox(std::string name, ComponentKind kind) : Component(std::move(name), kind) {}

CheckListBox::CheckListBox(std::string name)
    : ListBox(std::move(name), ComponentKind::CheckListBox) {}

ComboBox::ComboBox(std::string name) : Component(std::move(name), ComponentKind::ComboBox) {}

StringGrid::StringGrid(std::string name, int columns, int rows)
    : Component(std::move(name), ComponentKind::StringGrid),
      columns_(columns),
      cells_(static_cast<size_t>(columns) * static_cast<size_t>(rows)) {}

// Cells lie row by row: with 3 columns, column 1 of row 2 is at 2 * 3 + 1 = 7. The column must be
// below ColCount; at() throws std::out_of_range for an index past the end.
const std::string& StringGrid::Cell(int column, int r) const {
  return cells_.at(static_cast<size_t>(r) * columns_ + column);
}

void StringGrid::SetCell(int column, int r, std::string text) {
  cells_.at(static_cast<size_t>(r) * columns_ + column) = std::move(text);
}

}  // namespace platform
