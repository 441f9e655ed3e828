#pragma once
// The whole program over a store of the test's choosing, with recording dialogs and shell, shown
// as main() shows it, and the few ways a test reaches its widgets. A test class derives from it
// beside QObject, so its cases read Type(Box(Frm().txtPsi), "100") as a user would act.
#include <QLineEdit>
#include <QString>
#include <memory>

#include "app/Program.h"
#include "fakes/Fakes.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtServices.h"

class ProgramRun {
 public:
  platform::RecordingDialogs dialogs;
  platform::RecordingShell shell;
  platform::FixedLoginName login{"alice"};
  platform::qt::QtApplicationService application;
  std::unique_ptr<app::Program> program;

  // A fresh run over `registry` (the calculator state reset, as in a new process); the recording
  // dialogs unless the test names others.
  void Start(platform::RegistryFactory& registry, platform::DialogService* dialogService = nullptr);
  bool Active();

  platform::qt::FormWindow& Main() { return program->MainWindow(); }
  window::TfrmCorvane& Frm() { return program->frmCorvane(); }
  QWidget* Widget(const platform::Component& c);  // fails the test when there is none
  platform::EntryField& Field(const QString& name);
  QLineEdit* Box(const platform::EntryField& field);
  QLineEdit* Box(const QString& name) { return Box(Field(name)); }

  // Keys typed at the end of the box.
  static void Type(QLineEdit* box, const QString& keys);
  void Type(const platform::EntryField& field, const QString& keys) { Type(Box(field), keys); }
  // On the round indicator, which takes the click in every style.
  void ClickRadio(const platform::RadioButton& rb);
};
