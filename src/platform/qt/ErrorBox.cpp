/*
 * Turns an exception that escapes a callback into a modal message under one shared caption, then
 * lets the caller carry on.
 */
#include "platform/qt/ErrorBox.h"

#include <QMessageBox>
#include <exception>

#include "platform/qt/Look.h"

namespace platform::qt {
namespace {
// Created on first use; the caption is empty until one is set.
QString& TitleStore() {
  static QString title;
  return title;
}
}  // namespace

void SetApplicationTitle(const QString& title) {
  TitleStore() = title;
}
QString ApplicationTitle() {
  return TitleStore();
}

QString ErrorBoxText(const std::string& message) {
  // A final "é" ends in byte 0xA9: 169 unsigned, above 46, so it gets a stop; as signed char, -87
  // would not.
  std::string text = message;
  // Compared as unsigned bytes: the last byte of a UTF-8 letter sorts after '.' too.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return FromUtf8(text).replace("\r\n", "\n");
}

void ShowErrorBox(const QString& title, const std::string& message) {
  QMessageBox box(QMessageBox::Critical, title, ErrorBoxText(message), QMessageBox::NoButton);
  // Otherwise Qt guesses the format and may render tags in a message as markup.
  box.setTextFormat(Qt::PlainText);
  box.addButton("OK", QMessageBox::AcceptRole);
  UseProgramLook(box);
  // Blocks in a nested event loop, so other events still arrive before RunGuarded returns.
  box.exec();
}

bool RunGuarded(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& e) {
    ShowErrorBox(ApplicationTitle(), e.what());
  } catch (...) {
    ShowErrorBox(ApplicationTitle(), "Unexpected error");
  }
  return false;
}

}  // namespace platform::qt
