#include "platform/qt/EditBox.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <string>

#include "platform/qt/Accessibility.h"
#include "platform/qt/ErrorBox.h"
#include "platform/qt/Look.h"

namespace platform::qt {
namespace {

// The characters a key press types, if it types printable text. The boxes hold 8-bit text: a
// character beyond it arrives as '?', as in an 8-bit window, so the key filter still sees every
// typed character and no typed key slips into the box past it.
bool TypedCharacters(const QKeyEvent& event, std::string& chars) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const QList<uint> codes = event.text().toUcs4();
  if (codes.isEmpty()) return false;
  std::string typed;
  for (uint code : codes) {
    if (!QChar::isPrint(static_cast<char32_t>(code))) return false;
    typed += code <= 0xFF ? static_cast<char>(code) : '?';
  }
  chars = typed;
  return true;
}

}  // namespace

EditBox::EditBox(EntryField& field, QWidget* parent)
    : QLineEdit(parent), Binding(*this, field), field_(field) {
  // Every change the model did not make is the user's: editing keys, and also text written
  // through the accessibility interface (a screen reader, an on-screen keyboard), which Qt
  // reports as a change but not as an edit.
  connect(this, &QLineEdit::textChanged, this, [this] { OnTextEdited(); });
  connect(this, &QLineEdit::cursorPositionChanged, this, [this] { PushSelection(); });
  connect(this, &QLineEdit::selectionChanged, this, [this] { PushSelection(); });
  ShowModel();
}

void EditBox::focusInEvent(QFocusEvent* event) {
  HoldCaretUntilFocus(*this);
  QLineEdit::focusInEvent(event);
}

void EditBox::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly()) {
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    std::string chars;
    if (event->key() == Qt::Key_Backspace && plain) {
      Forward([this] { field_.TypeChar(EntryField::kBackspace); });
      event->accept();
      return;
    }
    if (TypedCharacters(*event, chars)) {
      Forward([this, chars] {
        for (char ch : chars) field_.TypeChar(ch);
      });
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void EditBox::Forward(const std::function<void()>& action) {
  QScopedValueRollback<bool> editing(userEditing_, true);
  RunGuarded(action);
  ShowModel();
}

void EditBox::OnTextEdited() {
  if (applying_) return;
  const std::string text = ToBytes(this->text());
  const int caret = cursorPosition();
  Forward([this, text, caret] { field_.UserEdit(text, caret); });
}

void EditBox::PushSelection() {
  if (applying_) return;
  // Qt's undo and redo move the caret before they report the text they restored: a caret in a
  // text the model has not seen yet is not pushed (the model would show its own text again and
  // the undo would be lost); it follows with that text, in OnTextEdited.
  if (ToBytes(text()) != field_.GetText()) return;
  if (hasSelectedText()) {
    field_.SetSelection(selectionStart(), selectionLength());
  } else {
    field_.SetCaretPosition(cursorPosition());
  }
}

void EditBox::Refresh(Change) {
  ShowModel();
}

void EditBox::ShowModel() {
  QScopedValueRollback<bool> applying(applying_, true);
  const QString text = FromBytes(field_.GetText());
  if (this->text() != text) {
    if (userEditing_ && !isReadOnly()) {
      // The user's own box keeps its undo history: the model's text is one undoable edit.
      selectAll();
      insert(text);
    } else {
      setText(text);
    }
  }
  const int start = field_.CaretPosition();
  const int length = field_.SelectionLength();
  const int shownStart = hasSelectedText() ? selectionStart() : cursorPosition();
  const int shownLength = hasSelectedText() ? selectionLength() : 0;
  // A selection the widget already shows is left alone: setting it again would move the
  // caret to its end and turn a selection made leftwards around.
  if (start != shownStart || length != shownLength) {
    if (length == 0) {
      setCursorPosition(start);
    } else {
      setSelection(start, length);
    }
  }
  if (isReadOnly() != field_.ReadOnly()) setReadOnly(field_.ReadOnly());
  ShowColors();
}

void EditBox::ShowColors() {
  const QColor text = ToQColor(field_.FontColor());
  const QColor base = ToQColor(field_.Background());
  QPalette p = palette();
  if (p.color(QPalette::Text) == text && p.color(QPalette::Base) == base) return;
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Base, base);
  setPalette(p);
}

}  // namespace platform::qt
