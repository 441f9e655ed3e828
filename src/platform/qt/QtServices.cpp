/*
 * Carries the model's requests for message boxes, opened addresses, the title and program end over
 * to Qt; an address reaches the desktop only after ShellUrl has returned it as a valid QUrl.
 */
#include "platform/qt/QtServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>

#include "platform/qt/ErrorBox.h"
#include "platform/qt/Look.h"

namespace platform::qt {

void QtDialogService::ShowMessageDialog(const std::string& text, DialogKind kind) {
  const bool warning = kind == DialogKind::Warning;
  QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Critical,
                  warning ? "Warning" : "Error", FromUtf8(text).replace("\r\n", "\n"),
                  QMessageBox::NoButton);
  // Otherwise Qt guesses the format, and text that looks like HTML would be rendered as markup.
  box.setTextFormat(Qt::PlainText);
  box.addButton("OK", QMessageBox::AcceptRole);
  UseProgramLook(box);
  box.exec();
}

QUrl ShellUrl(const std::string& target) {
  QString text = FromUtf8(target).trimmed();
  for (const char* scheme : {"http:", "https:"}) {
    const QString prefix = QString(scheme) + "\\\\";
    if (text.startsWith(prefix, Qt::CaseInsensitive)) {
      text = QString(scheme) + "//" + text.mid(prefix.size());
    }
  }
  // Strict parsing rejects malformed input instead of repairing it.
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return {};
  const QString scheme = url.scheme().toLower();
  if ((scheme == "http" || scheme == "https") && !url.host().isEmpty()) return url;
  // A mail address has no host; it sits in the path, so "mailto:" alone is refused.
  if (scheme == "mailto" && !url.path().isEmpty()) return url;
  return {};
}

bool QtShellService::Open(const std::string& target) {
  const QUrl url = ShellUrl(target);
  return url.isValid() && QDesktopServices::openUrl(url);
}

void QtApplicationService::SetTitle(const std::string& title) {
  SetApplicationTitle(FromUtf8(title));
}

std::string QtApplicationService::Title() const {
  return ApplicationTitle().toStdString();
}

void QtApplicationService::Terminate() {
  // A direct exit(0) before exec() would have no effect.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace platform::qt
