/*
 * Builds a modal message box on the stack, sends its links to the caller's callback and blocks
 * until it closes.
 */
#include "platform/qt/AboutBox.h"

#include <QLabel>
#include <QMessageBox>

#include "platform/qt/ErrorBox.h"
#include "platform/qt/Look.h"

namespace platform::qt {

void ShowAboutBox(QWidget* parent, const AboutContent& content,
                  const std::function<void(const std::string&)>& openLink) {
  QMessageBox box(QMessageBox::NoIcon, content.title, content.richText, QMessageBox::NoButton,
                  parent);
  box.setObjectName(QStringLiteral("aboutBox"));
  box.setTextFormat(Qt::RichText);
  UseProgramLook(box);
  box.setIconPixmap(QPixmap(QString::fromLatin1(kLogoResource)));
  box.addButton("OK", QMessageBox::AcceptRole);
  // Qt's own text label, found by its internal object name; if none matches, links keep
  // QMessageBox's handling.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The captured reference stays valid: box, the connection's context, is destroyed before this
    // function returns.
    QObject::connect(label, &QLabel::linkActivated, &box, [&openLink](const QString& link) {
      RunGuarded([&] { openLink(link.toStdString()); });
    });
  }
  box.exec();
}

}  // namespace platform::qt
