/*
 * Starts the program inside the test process and reaches its widgets through the component
 * objects. Start has to come first, because the lookups go through program. A failed lookup ends
 * the whole run with qFatal, so callers get a usable widget or field back.
 */
#include "support/ProgramRun.h"

#include <QPoint>
#include <QRadioButton>
#include <QtTest>

#include "engine/commonUnit.h"

void ProgramRun::Start(platform::RegistryFactory& registry,
                       platform::DialogService* dialogService) {
  // Destroyed first, so nothing the old program does while closing can touch the state after the
  // reset.
  program.reset();
  engine::ResetState();
  program = std::make_unique<app::Program>(app::Services{
      dialogService != nullptr ? *dialogService : dialogs, application, shell, login, registry});
  program->Show();
}

bool ProgramRun::Active() {
  Main().activateWindow();
  return QTest::qWaitForWindowActive(&Main());
}

QWidget* ProgramRun::Widget(const platform::Component& c) {
  QWidget* w = Main().WidgetFor(c);
  if (w == nullptr) qFatal("no widget for %s", c.Name().c_str());
  return w;
}

platform::EntryField& ProgramRun::Field(const QString& name) {
  for (platform::EntryField* f : Frm().All()) {
    if (QString::fromStdString(f->Name()) == name) return *f;
  }
  qFatal("no box %s", qPrintable(name));
}

QLineEdit* ProgramRun::Box(const platform::EntryField& field) {
  auto* box = qobject_cast<QLineEdit*>(Widget(field));
  if (box == nullptr) qFatal("%s is not an edit box", field.Name().c_str());
  return box;
}

void ProgramRun::Type(QLineEdit* box, const QString& keys) {
  QTest::keyClick(box, Qt::Key_End);
  QTest::keyClicks(box, keys);
}

void ProgramRun::ClickRadio(const platform::RadioButton& rb) {
  auto* radio = qobject_cast<QRadioButton*>(Widget(rb));
  if (radio == nullptr) qFatal("%s is not a radio button", rb.Name().c_str());
  // Half the height in both directions: a button 17 high is clicked at 8, 8, near its left end.
  const int middle = radio->height() / 2;
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(middle, middle));
}
