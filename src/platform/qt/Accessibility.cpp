#include "platform/qt/Accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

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
