/*
 * Arms a one-shot timer that fires only while an event loop runs, as a modal window's does.
 */
#include "support/Watchdog.h"

#include <QApplication>
#include <QDialog>

Watchdog::Watchdog(int milliseconds) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    fired = true;
    // Modal windows can be stacked, and one may refuse to close, so the tries are limited to ten.
    for (int i = 0; i < 10 && QApplication::activeModalWidget() != nullptr; ++i) {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    }
    QCoreApplication::exit(1);
  });
  timer_.start(milliseconds);
}
