#pragma once
// Closes the modal boxes a test opens, after noting what they showed, so that no test waits
// for a user. Any other modal dialog is rejected; a test that expects none checks `seen`.
#include <QMessageBox>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <vector>

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QRect geometry;
};

class ModalCloser {
 public:
  ModalCloser();
  std::vector<SeenBox> seen;
  int rejectedOther = 0;

 private:
  void Poll();
  QTimer timer_;
};
