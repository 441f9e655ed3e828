#pragma once
// How the windows read to a screen reader, beyond what each widget tells by itself:
//   - the roles Qt does not guess right for our widget kinds: a form's window is a window (a
//     reader looks for the window around a focused control, and drops the focus otherwise);
//     a panel is a grouping inside it, not a window of its own;
//   - widgets that readers must not see: a decorative label, a covered focus holder;
//   - a one-line text box's text as one run of attributes, so that a reader speaks all of it
//     (read as Qt reads it otherwise);
//   - an announcer per window, which makes the reader speak a message wherever the focus is.
#include <QWidget>

namespace platform::qt {

// Marks a widget as one that screen readers do not see: no name, no text, neither visible nor
// showing. Takes effect for interfaces created afterwards (mark before the widget is read).
void HideFromReaders(QWidget& widget);

// For a text box's focusInEvent: until Qt tells screen readers that `widget` has the focus, the
// caret and selection moves of the widget are not told. Qt tells of the focus only after the box
// has moved its caret or selected its text on the way in, and a reader that hears of a caret in
// a box it does not follow yet takes the box silently as its focus, and then finds nothing new
// to say when the focus itself is told. The reader reads the caret and selection with the focus.
void HoldCaretUntilFocus(QWidget& widget);

// Lets Qt's accessibility find the interfaces of our own widget kinds; safe to repeat.
void InstallAccessibleFactory();

// A widget the eye never sees (it paints nothing and covers one pixel) whose accessible role is
// a notification. Say() hides it, gives it the message as its name and shows it again: a
// reader speaks a notification that appears, whatever has the focus ("notification result:
// Coefficient, CV 0.61"). A message said twice in a row is said again.
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* window);
  void Say(const QString& message);
  QString Message() const { return accessibleName(); }

  // The announcer of the window that holds `widget`, or nullptr.
  static Announcer* Of(const QWidget& widget);
};

}  // namespace platform::qt
