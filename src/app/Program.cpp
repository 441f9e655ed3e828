#include "app/Program.h"

#include <QApplication>
#include <QLocale>

#include "platform/qt/AboutBox.h"
#include "platform/qt/ErrorBox.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/Look.h"
#include "settings/Settings.h"
#include "window/Contact.h"
#include "window/Startup.h"

namespace app {

void PrepareDesktop() {
  platform::qt::InitResources();
  platform::qt::LoadFallbackFonts();
  platform::qt::UseProgramLook();
}

// Numbers are read, written and stored with the point in every locale, so that the built-in
// texts, the store and what the user types agree whatever the desktop's language. The locale's
// own separator only tells the key filter which key types the point; '.' when the locale's
// separator is not a single 8-bit character.
platform::qt::AboutContent AboutBrevanto() {
  const QString text = QStringLiteral(
      "<p><b>Brevanto %1</b></p>"
      "<p>Sizes a valve that passes air or another gas: the flow, the valve flow coefficient "
      "CV or the pressure drop, from the other quantities.</p>"
      "<p>Copyright &copy; 2026 Morgan Vale<br>"
      "License MIT: the LICENSE file that comes with the program.<br>"
      "This is free software: you are free to change and redistribute it.<br>"
      "There is NO WARRANTY, to the extent permitted by law.</p>"
      "<p><a href=\"https://go.tarnwick.example/\">https://go.tarnwick.example/</a><br>"
      "<a href=\"mailto:author@tarnwick.example\">author@tarnwick.example</a></p>");
  return {QStringLiteral("About Brevanto"), text.arg(QStringLiteral(BREVANTO_VERSION))};
}

char LocaleDecimalKey() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() <= 0xFF) return point.at(0).toLatin1();
  return '.';
}

Program::Program(const Services& services) : services_(services) {
  frmCorvane_ = std::make_unique<window::TfrmCorvane>(services_.dialogs, services_.application,
                                                      services_.shell);
  window::TfrmCorvane& frm = *frmCorvane_;
  frm.SetDecimalKey(LocaleDecimalKey());
  frm.mnuUseCalcHlpHook = [this] { ShowViewer(*frmHelp_, helpWindow_); };
  frm.mnuGlossaryHook = [this] { ShowViewer(*frmGloss_, glossWindow_); };
  frm.mnuAboutProgramHook = [this] {
    platform::qt::ShowAboutBox(mainWindow_.get(), AboutBrevanto(),
                               [this](const std::string& link) { services_.shell.Open(link); });
  };
  // Closing the main window ends the program exactly as Exit does.
  frm.OnCloseRequest = [this](platform::Component&) { services_.application.Terminate(); };

  platform::qt::RunGuarded([&] {
    window::FormCreate(frm, services_.login, [&] {
      settings::LoadSettings({frm, frm.rbFlow, frm.rbCV, frm.rbPd}, services_.registry);
    });
  });

  frmHelp_ = std::make_unique<viewers::TfrmHelp>();
  frmGloss_ = std::make_unique<viewers::TfrmGloss>();
  // Every window carries the program's icon; each is drawn only when first shown.
  frmHelp_->icon = frm.icon;
  frmGloss_->icon = frm.icon;
  mainWindow_ = platform::qt::BuildWindow(frm);
}

Program::~Program() {
  glossWindow_.reset();
  frmGloss_.reset();
  helpWindow_.reset();
  frmHelp_.reset();
  window::TfrmCorvane& frm = *frmCorvane_;
  platform::qt::RunGuarded([&] {
    window::FormDestroy([&] {
      settings::SaveSettings({frm, frm.rbFlow, frm.rbCV, frm.rbPd}, services_.registry);
    });
  });
  mainWindow_.reset();
  frmCorvane_.reset();
}

void Program::SaveSettings() {
  window::TfrmCorvane& frm = *frmCorvane_;
  platform::qt::RunGuarded([&] {
    settings::SaveSettings({frm, frm.rbFlow, frm.rbCV, frm.rbPd}, services_.registry);
  });
}

void Program::Show() {
  frmCorvane_->Show();
}

void Program::ShowViewer(platform::Form& form, std::unique_ptr<platform::qt::FormWindow>& window) {
  if (!window) window = platform::qt::BuildWindow(form);
  form.Show();
}

}  // namespace app
