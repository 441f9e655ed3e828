/*
 * Joins typed values into text, replaces text, reads what a control displays and passes requests
 * on to the login and shell services. The joining functions take each piece from
 * TaggedValue::Text(). GetControlText chooses by the control's kind, then casts to the matching
 * class, and a failed cast gives an empty text instead of an error. Captions pass through
 * UnescapeAmpersands, which relies on ReplaceAllText.
 */
#include "util/Vutils.h"

#include "platform/model/Controls.h"
#include "platform/model/EntryField.h"
#include "platform/model/Form.h"

namespace util {

std::string JoinValues(const std::vector<TaggedValue>& values, std::string_view separator,
                       bool alwaysSeparate) {
  std::string result;
  // Describes the piece just before, not the whole result: {"", "a"} with "," gives "a" when the
  // flag is clear and ",a" when it is set.
  bool previousWasEmpty = true;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0 && (alwaysSeparate || !previousWasEmpty)) result += separator;
    std::string piece = values[i].Text();
    previousWasEmpty = piece.empty();
    result += piece;
  }
  return result;
}

void AppendValues(std::string& target, const std::vector<TaggedValue>& values,
                  std::string_view separator) {
  for (const TaggedValue& value : values) {
    // Tests the target, not the last piece, so an empty piece still gets a separator: {"", "b"}
    // with "," turns "x" into "x,,b", but an empty target into "b".
    if (!target.empty()) target += separator;
    target += value.Text();
  }
}

bool IsEmptyText(std::string_view text) {
  return text.empty();
}

std::string ReplaceAllText(std::string_view text, std::string_view searched,
                           std::string_view replacement) {
  std::string result(text);
  if (searched.empty() || text.empty() || replacement.find(searched) != std::string_view::npos) {
    return result;
  }
  // Every round looks for the first occurrence in the whole working copy. Everything in front of
  // the last replacement held no occurrence, so the first one now cannot start earlier than
  // searched.size() - 1 characters before it; starting the search there finds the same one.
  size_t from = 0;
  // With "&&" by "&", "a&&&&b" becomes "a&&&b", "a&&b" and then "a&b"; the match is at 1 each time
  // and the search restarts at 0.
  for (;;) {
    size_t at = result.find(searched, from);
    if (at == std::string::npos) break;
    result.replace(at, searched.size(), replacement);
    // Positions are unsigned, so the comparison keeps a match near the start from wrapping below
    // zero.
    from = at >= searched.size() - 1 ? at - (searched.size() - 1) : 0;
  }
  return result;
}

// ReplaceAllText returns only when no pair is left, so the loop body runs at most once.
std::string UnescapeAmpersands(std::string_view text) {
  std::string result(text);
  while (result.find("&&") != std::string::npos) result = ReplaceAllText(result, "&&", "&");
  return result;
}

namespace {

// The control as the class its kind names, or nullptr when the class does not match the kind.
template <typename Class>
const Class* As(const platform::Component& control) {
  return dynamic_cast<const Class*>(&control);
}

std::string Caption(const platform::Component& control) {
  const auto* captioned = As<platform::CaptionedControl>(control);
  return captioned != nullptr ? UnescapeAmpersands(captioned->Caption()) : std::string();
}

// The sign is tested before the cast, which would turn a negative index into a huge one. Callers
// can therefore pass any index and get an empty text for one out of range.
std::string Item(const std::vector<std::string>& items, std::int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return {};
  return items[static_cast<size_t>(index)];
}

}  // namespace

// The index matters only for memos, list boxes and combo boxes; the other kinds ignore it.
std::string GetControlText(const platform::Component& control, std::int32_t index) {
  using platform::ComponentKind;
  switch (control.Kind()) {
    case ComponentKind::Label:
      return Caption(control);
    case ComponentKind::Form: {
      const auto* form = As<platform::Form>(control);
      return form != nullptr ? form->Caption() : std::string();
    }
    case ComponentKind::Edit: {
      const auto* edit = As<platform::EntryField>(control);
      return edit != nullptr ? edit->GetText() : std::string();
    }
    case ComponentKind::Button:
    case ComponentKind::Panel:
    case ComponentKind::CheckBox:
    case ComponentKind::RadioButton:
    case ComponentKind::GroupBox:
    case ComponentKind::RadioGroup:
      return Caption(control);
    case ComponentKind::Memo: {
      const auto* memo = As<platform::Memo>(control);
      if (memo == nullptr) return {};
      // Only -2 means the whole text; -1 and other negative numbers fall through to Item and give
      // an empty text.
      if (index == -2) return memo->Text();
      return Item(memo->lines, index);
    }
    case ComponentKind::ListBox:
    case ComponentKind::CheckListBox: {
      // Check list boxes are read through ListBox too, so their class has to derive from it for an
      // item to show.
      const auto* list = As<platform::ListBox>(control);
      return list != nullptr ? Item(list->items, index) : std::string();
    }
    case ComponentKind::ComboBox: {
      const auto* combo = As<platform::ComboBox>(control);
      if (combo == nullptr) return {};
      // Unlike the memo, any negative index selects the combo box's own text.
      return index < 0 ? combo->text : Item(combo->items, index);
    }
    case ComponentKind::StringGrid: {
      const auto* grid = As<platform::StringGrid>(control);
      // The current cell may lie outside the grid, and in a grid without columns or rows it does
      // for every position, so both coordinates are checked before Cell is called.
      if (grid == nullptr || grid->col < 0 || grid->col >= grid->ColCount() || grid->row < 0 ||
          grid->row >= grid->RowCount()) {
        return {};
      }
      return grid->Cell(grid->col, grid->row);
    }
    default:
      return {};
  }
}

std::string GetLoginName(platform::LoginNameService& service) {
  return service.LoginName();
}

bool OpenWebAddress(platform::ShellService& shell, std::string_view address) {
  return shell.Open("http:\\\\" + std::string(address));
}

bool OpenMailAddress(platform::ShellService& shell, std::string_view address) {
  // The view is copied into a string first because + does not join a std::string and a string_view
  // before C++26.
  return shell.Open("mailto:" + std::string(address));
}

}  // namespace util
