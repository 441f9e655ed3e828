/*
 * Polls from a timer, which the nested event loop of a modal box keeps running, and answers one
 * modal widget per tick.
 */
#include "support/ModalCloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

ModalCloser::ModalCloser() {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

void ModalCloser::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    // Noted before the click, which can end the box.
    SeenBox s{box->windowTitle(), box->text(), box->icon(), {}, box->frameGeometry()};
    for (QAbstractButton* b : box->buttons()) s.buttons << b->text();
    seen.push_back(s);
    if (!box->buttons().isEmpty()) {
      box->buttons().first()->click();
      return;
    }
  }
  // A message box without buttons also gets here, so it is both in `seen` and counted.
  ++rejectedOther;
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
}
