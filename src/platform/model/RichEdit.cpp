/*
 * Keeps a text and, beside it, one attribute record for each character, so the two are replaced
 * together and a selection is a range valid in both. Setters for the selection's look pass a small
 * change function to ApplyToSelection, which decides where it lands.
 */
#include "platform/model/RichEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

// Rounding keeps the two conversions from being exact inverses: -10 gives 7.5, rounded to 8
// points, and 8 points give 10.67, read back as 11.
int HeightToPoints(int height) {
  return static_cast<int>(std::lround(std::abs(height) * 72.0 / 96.0));
}
int PointsToHeight(int points) {
  return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

RichEdit::RichEdit(std::string name) : Component(std::move(name), ComponentKind::RichEdit) {
  caretAttributes_ = defAttributes_;
}

void RichEdit::SetText(const std::string& text) {
  text_ = text;
  attrs_.assign(text_.size(), defAttributes_);
  selStart_ = 0;
  selLength_ = 0;
  modified = true;
  Notify(Change::Text);
}

void RichEdit::Clear() {
  text_.clear();
  attrs_.clear();
  selStart_ = 0;
  selLength_ = 0;
  modified = false;
  Notify(Change::Text);
}

void RichEdit::SetDefHeight(int height) {
  // Characters already in the text keep their size; the new default reaches the text at the next
  // SetText.
  defAttributes_.size = HeightToPoints(height);
  Notify(Change::Attributes);
}

void RichEdit::AssignDefToSelection() {
  ApplyToSelection([this](TextAttributes& a) {
    a.color = defAttributes_.color;
    a.name = defAttributes_.name;
    a.bold = defAttributes_.bold;
  });
}

void RichEdit::SetSelStart(int start) {
  selStart_ = std::clamp(start, 0, static_cast<int>(text_.size()));
  selLength_ = 0;
  Notify(Change::Selection);
}

void RichEdit::SetSelLength(int length) {
  // Limited by what follows selStart_, so the start is set first; SetSelStart also resets the
  // length to 0.
  selLength_ = std::clamp(length, 0, static_cast<int>(text_.size()) - selStart_);
  Notify(Change::Selection);
}

const TextAttributes& RichEdit::AttributesAt(int position) const {
  if (position < 0 || position >= static_cast<int>(attrs_.size())) return defAttributes_;
  return attrs_[static_cast<size_t>(position)];
}

TextAttributes RichEdit::SelAttributes() const {
  if (selLength_ > 0) return attrs_[static_cast<size_t>(selStart_)];
  if (selStart_ > 0) return attrs_[static_cast<size_t>(selStart_ - 1)];
  // A caret at 0 in a non-empty text has no character in front of it, so the first character
  // answers.
  return text_.empty() ? caretAttributes_ : attrs_[0];
}

template <typename F>
void RichEdit::ApplyToSelection(F&& f) {
  // With only a caret, the change goes to caretAttributes_ and nothing is notified.
  if (selLength_ == 0) {
    f(caretAttributes_);
    return;
  }
  for (int i = selStart_; i < selStart_ + selLength_; ++i) f(attrs_[static_cast<size_t>(i)]);
  Notify(Change::Attributes);
}

void RichEdit::SetSelColor(Color c) {
  ApplyToSelection([c](TextAttributes& a) { a.color = c; });
}

void RichEdit::SetSelHeight(int height) {
  const int points = HeightToPoints(height);
  ApplyToSelection([points](TextAttributes& a) { a.size = points; });
}

}  // namespace platform
