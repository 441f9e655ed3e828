// The key filter shared by the thirteen edit boxes. It sees each typed character before the box
// inserts it and refuses it by setting it to '\0'. Texts that reach a box any other way are not
// filtered. The point is always '.', whatever the locale says; the locale's own separator key
// types it.
#include <cctype>
#include <string>

#include "util/IsrStr30.h"
#include "window/Corvane.h"

namespace window {

void TfrmCorvane::txtKeyPress(platform::Component& Sender, char& Key) {
  auto* field = dynamic_cast<platform::EntryField*>(&Sender);
  if (field == nullptr) return;

  // 1. Backspace always goes through.
  if (Key == platform::EntryField::kBackspace) return;
  // The locale's decimal separator key is the point, and from here on runs as the point does.
  if (Key == decimalKey_) Key = '.';

  // Every test below looks at the text as it was before the key, and at the caret and
  // selection read with it.
  const std::string T = field->GetText();
  const int length = static_cast<int>(T.size());
  const int caret = field->CaretPosition();
  const int selection = field->SelectionLength();
  const int decimals = engine::State.Decimals;
  const std::string::size_type firstPoint = T.find('.');
  const int pointPosition = firstPoint == std::string::npos ? 0 : static_cast<int>(firstPoint) + 1;

  if (Key != '.') {
    // 2. Digits; a minus only in front of everything in the two temperature boxes.
    const bool temperature = field == &txtF || field == &txtC;
    if (Key == '-' && temperature) {
      if (caret > 0) Key = '\0';
    } else if (!std::isdigit(static_cast<unsigned char>(Key))) {
      Key = '\0';
    }
  } else {
    // 3. The point. A point typed where it would start the number writes the leading zero.
    if (pointPosition > 0 && selection != length) {
      Key = '\0';
    } else if (T.empty()) {
      field->SetText("0.");
      Key = '\0';
      field->SetCaretPosition(2);
    } else if (T == "-" && caret == 1) {
      field->SetText("-0.");
      Key = '\0';
      field->SetCaretPosition(3);
    } else if (selection == length) {
      field->SetText("0.");
      Key = '\0';
      field->SetCaretPosition(2);
    }
    // More than Decimals characters would stand behind a point typed here.
    if (caret < length - decimals) Key = '\0';
  }

  // 4. No more than Decimals digits behind the point, unless a selection is being replaced.
  const std::string fraction = util::GetDelimitedField(T, ".", 2);
  if (static_cast<int>(fraction.size()) >= decimals && caret >= pointPosition && selection == 0) {
    Key = '\0';
  }
}

void TfrmCorvane::SetDecimalKey(char separator) {
  const bool usable = separator != '\0' && separator != '-' &&
                      separator != platform::EntryField::kBackspace &&
                      !std::isdigit(static_cast<unsigned char>(separator));
  decimalKey_ = usable ? separator : '.';
}

}  // namespace window
