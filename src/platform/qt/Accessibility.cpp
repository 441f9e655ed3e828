#include "platform/qt/Accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QValidator>

namespace platform::qt {
namespace {

constexpr const char* kHidden = "hiddenFromReaders";

// A widget drawn for the eye only, or kept out of the reader's way: nothing to read, and not
// there for a screen reader.
class HiddenAccessible : public QAccessibleWidget {
 public:
  explicit HiddenAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
  QString text(QAccessible::Text) const override { return {}; }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.invisible = true;
    s.offscreen = true;
    s.focusable = false;
    s.focused = false;
    return s;
  }
};

// A one-line text box, read as Qt reads it but for one thing: its text attributes. Qt's own
// interface gives every offset an empty run of attributes (from the offset to itself), and a
// reader that walks the runs to split a line by language ends the last run one character before
// the end of the text: "45.8" for a box that holds 45.88. The whole text is one run here, since
// the box has no attributes of its own.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit LineEditAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(QString)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    QString str;
    if (t == QAccessible::Value) str = Shown();
    if (str.isEmpty()) str = QAccessibleWidget::text(t);
    if (str.isEmpty() && t == QAccessible::Description) str = Box()->placeholderText();
    return str;
  }

  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) {
      QAccessibleWidget::setText(t, text);
      return;
    }
    QString value = text;
    int pos = 0;
    if (Box()->validator() != nullptr &&
        Box()->validator()->validate(value, pos) != QValidator::Acceptable) {
      return;
    }
    Box()->setText(value);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.readOnly = Box()->isReadOnly();
    s.passwordEdit = Box()->echoMode() != QLineEdit::Normal;
    s.selectableText = true;
    return s;
  }

  // Text
  void selection(int index, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (index != 0 || !Box()->hasSelectedText()) return;
    *startOffset = Box()->selectionStart();
    *endOffset = Box()->selectionEnd();
  }
  int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int index) override {
    if (index == 0) Box()->deselect();
  }
  void setSelection(int index, int startOffset, int endOffset) override {
    if (index == 0) Box()->setSelection(startOffset, endOffset - startOffset);
  }
  int cursorPosition() const override { return Box()->cursorPosition(); }
  void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
  QString text(int startOffset, int endOffset) const override {
    if (startOffset > endOffset) return {};
    return Shown().mid(startOffset, endOffset - startOffset);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                           int* endOffset) const override {
    if (Hidden(startOffset, endOffset)) return {};
    return QAccessibleTextInterface::textBeforeOffset(Caret(offset), type, startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                          int* endOffset) const override {
    if (Hidden(startOffset, endOffset)) return {};
    return QAccessibleTextInterface::textAfterOffset(Caret(offset), type, startOffset, endOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                       int* endOffset) const override {
    if (Hidden(startOffset, endOffset)) return {};
    offset = Caret(offset);
    // After the last character (where the caret of a filled box stands) Qt's own search for the
    // word or the sentence never ends, and the program hangs; it is the last one.
    const int count = characterCount();
    if (offset == count && count > 0 &&
        (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary)) {
      offset = count - 1;
    }
    return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
  }
  int characterCount() const override { return static_cast<int>(Box()->text().size()); }
  QRect characterRect(int offset) const override {
    const QString ch = text(offset, offset + 1);
    if (ch.isEmpty()) return {};
    const QFontMetrics metrics(Box()->font());
    const int width = metrics.horizontalAdvance(ch);
    if (width == 0) return {};
    // From the caret's place, by the advance of the characters between it and `offset`.
    const QString shown = Shown();
    const int caret = Box()->cursorPosition();
    const int x = CaretRect(*Box()).center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(caret));
    QRect r(x, CaretRect(*Box()).top(), width, metrics.height());
    r.moveTo(Box()->mapToGlobal(r.topLeft()));
    return r;
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    Box()->setCursorPosition(endIndex);
    Box()->setCursorPosition(startIndex);
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    // One run over the whole text (none over an empty box, or past its end).
    const int count = characterCount();
    const bool inside = offset >= 0 && offset < count;
    *startOffset = inside ? 0 : offset;
    *endOffset = inside ? count : offset;
    return {};
  }

  // EditableText
  void deleteText(int startOffset, int endOffset) override {
    Box()->setText(Box()->text().remove(startOffset, endOffset - startOffset));
  }
  void insertText(int offset, const QString& text) override {
    Box()->setText(Box()->text().insert(offset, text));
  }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    Box()->setText(Box()->text().replace(startOffset, endOffset - startOffset, text));
  }

 private:
  // QLineEdit keeps the caret's rectangle to itself and its subclasses.
  struct CaretPeek : QLineEdit {
    using QLineEdit::cursorRect;
  };
  static QRect CaretRect(const QLineEdit& box) { return (box.*(&CaretPeek::cursorRect))(); }

  QLineEdit* Box() const { return static_cast<QLineEdit*>(widget()); }
  // The text as the box shows it: a password's characters are not told.
  QString Shown() const {
    switch (Box()->echoMode()) {
      case QLineEdit::Normal:
        return Box()->text();
      case QLineEdit::NoEcho:
        return {};
      default:
        return QString(Box()->text().size(), QLatin1Char('*'));
    }
  }
  bool Hidden(int* startOffset, int* endOffset) const {
    if (Box()->echoMode() == QLineEdit::Normal) return false;
    *startOffset = *endOffset = -1;
    return true;
  }
  int Caret(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (widget->property(kHidden).toBool()) return new HiddenAccessible(widget);
  // A top-level window of ours is a plain QWidget, which Qt reads as a "filler"; a reader
  // then finds no window around the focused control.
  if (className == QLatin1String("QWidget") && widget->isWindow()) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  // A QFrame reads as a window's frame; a panel is a grouping of the controls in it.
  if (className == QLatin1String("QFrame") && !widget->isWindow()) {
    return new QAccessibleWidget(widget, QAccessible::Grouping);
  }
  // A spin box's own text box is read through the spin box.
  if (className == QLatin1String("QLineEdit") &&
      widget->objectName() != QLatin1String("qt_spinbox_lineedit")) {
    return new LineEditAccessible(static_cast<QLineEdit*>(widget));
  }
  if (className == QLatin1String(Announcer::staticMetaObject.className())) {
    return new QAccessibleWidget(widget, QAccessible::Notification);
  }
  return nullptr;
}

QPointer<QWidget>& Gaining() {
  static QPointer<QWidget> widget;  // the widget whose focus is not yet told
  return widget;
}

QAccessible::UpdateHandler& PreviousHandler() {
  static QAccessible::UpdateHandler handler = nullptr;
  return handler;
}

bool StaleUnderMenu(QObject* object) {
  QWidget* popup = QApplication::activePopupWidget();
  auto* widget = qobject_cast<QWidget*>(object);
  if (popup == nullptr || widget == nullptr) return false;
  if (widget == popup || popup->isAncestorOf(widget)) return false;
  return qobject_cast<QMenuBar*>(widget) == nullptr && qobject_cast<QMenu*>(widget) == nullptr;
}

void Deliver(QAccessibleEvent* event);

// Left or Right on an open menu opens the next menu with its first item chosen: Qt tells the
// focus of the menu bar's entry ("Contact") and of the item at once, and a reader speaks only
// the last, so the user hears an item and not which menu it is in. The item's focus is told a
// moment later, once the reader has spoken the entry, if the item is still the chosen one.
bool DelayFirstItem(const QAccessibleEvent& event) {
  static QPointer<QMenuBar> entryJustTold;
  if (auto* bar = qobject_cast<QMenuBar*>(event.object())) {
    entryJustTold = bar;
    QTimer::singleShot(0, bar, [] { entryJustTold = nullptr; });
    return false;
  }
  auto* menu = qobject_cast<QMenu*>(event.object());
  if (menu == nullptr || entryJustTold == nullptr || event.child() < 0) return false;
  entryJustTold = nullptr;
  QPointer<QAction> item = menu->activeAction();
  const int child = event.child();
  QTimer::singleShot(400, menu, [menu, item, child] {
    if (!menu->isVisible() || item == nullptr || menu->activeAction() != item) return;
    QAccessibleEvent focus(menu, QAccessible::Focus);
    focus.setChild(child);
    Deliver(&focus);
  });
  return true;
}

// Every accessibility event of the program passes here on its way to the desktop's bridge.
void OnAccessibleEvent(QAccessibleEvent* event) {
  const QAccessible::Event type = event->type();
  const bool caret =
      type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged;
  QWidget* gaining = Gaining();
  if (gaining != nullptr && event->object() == gaining) {
    if (type == QAccessible::Focus) Gaining() = nullptr;
    if (caret) return;
  }
  // The caret of a box without the focus moves when the program writes the box (a converted
  // value). A reader handles the event late, when the user may have tabbed into that box, and
  // then takes the box silently as its focus, as above.
  if (caret && event->object() != nullptr && event->object()->isWidgetType() &&
      event->object() != QApplication::focusWidget()) {
    return;
  }
  // While a menu is open, the window below it gets the focus back for a moment whenever the
  // menu bar swaps one menu for the next (Left, Right); told, that stale focus would be the last
  // word and the reader would speak the window's box in place of the menu just opened.
  if (event->type() == QAccessible::Focus && StaleUnderMenu(event->object())) return;
  if (event->type() == QAccessible::Focus && DelayFirstItem(*event)) return;
  Deliver(event);
}

void Deliver(QAccessibleEvent* event) {
  if (PreviousHandler() != nullptr) {
    PreviousHandler()(event);
    return;
  }
  // Delivered as Qt delivers it with no handler installed.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(OnAccessibleEvent);
}

}  // namespace

void HideFromReaders(QWidget& widget) {
  widget.setProperty(kHidden, true);
}

void HoldCaretUntilFocus(QWidget& widget) {
  if (!QAccessible::isActive()) return;
  Gaining() = &widget;
  // The focus is told within the same call that gives it; should it not be, nothing is held
  // beyond this turn of the event loop.
  QTimer::singleShot(0, &widget, [] { Gaining() = nullptr; });
}

void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleFactory);
    PreviousHandler() = QAccessible::installUpdateHandler(OnAccessibleEvent);
    return true;
  }();
  (void)installed;
}

Announcer::Announcer(QWidget* window) : QWidget(window) {
  setObjectName("announcer");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 1, 1);
  hide();
}

void Announcer::Say(const QString& message) {
  hide();
  setAccessibleName(message);
  show();
}

Announcer* Announcer::Of(const QWidget& widget) {
  QWidget* window = widget.window();
  return window == nullptr ? nullptr
                           : window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace platform::qt
