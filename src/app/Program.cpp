/*
 * Ties the main form, the two viewers and the check window to the services the caller passes in.
 * The constructor loads the settings into the main form, adds the Sizing menu and builds the
 * window; the destructor saves the settings and takes everything down. The Sizing actions first
 * fix a check outcome, from the check window while it is visible and otherwise evaluated from the
 * main form and engine::State.calcType, then hand it to the code that makes the summary, the files
 * or the printed page. Windows are built from forms, so each window is released before its form.
 */
#include "app/Program.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLocale>
#include <functional>

#include "app/CheckWindow.h"
#include "app/SizingRecord.h"
#include "check/IecCheck.h"
#include "engine/State.h"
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

// A comma locale gives ','. The Arabic separator U+066B is one character but above 0xFF, so it
// gives '.'.
char LocaleDecimalKey() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() <= 0xFF) return point.at(0).toLatin1();
  return '.';
}

// services_ holds references, and the destructor still saves through the registry, so the caller's
// services must outlive this object.
Program::Program(const Services& services) : services_(services) {
  frmCorvane_ = std::make_unique<window::TfrmCorvane>(services_.dialogs, services_.application,
                                                      services_.shell);
  window::TfrmCorvane& frm = *frmCorvane_;
  frm.SetDecimalKey(LocaleDecimalKey());
  // The hooks run later, on a menu click. frmHelp_, frmGloss_ and mainWindow_ are still null here
  // and are read only when a hook runs, so none may be called before the constructor has finished.
  frm.mnuUseCalcHlpHook = [this] { ShowViewer(*frmHelp_, helpWindow_); };
  frm.mnuGlossaryHook = [this] { ShowViewer(*frmGloss_, glossWindow_); };
  frm.mnuAboutProgramHook = [this] {
    platform::qt::ShowAboutBox(mainWindow_.get(), AboutBrevanto(),
                               [this](const std::string& link) { services_.shell.Open(link); });
  };
  // Closing the main window ends the program exactly as Exit does.
  frm.OnCloseRequest = [this](platform::Component&) { services_.application.Terminate(); };

  // The settings are loaded inside the creation sequence, by the callback FormCreate is given. The
  // guard keeps a failure from leaving the constructor, so the menu and windows below are still
  // made.
  platform::qt::RunGuarded([&] {
    window::FormCreate(frm, services_.login, [&] {
      settings::LoadSettings({frm, frm.rbFlow, frm.rbCV, frm.rbPd}, services_.registry);
    });
  });

  AddSizingMenu();

  frmHelp_ = std::make_unique<viewers::TfrmHelp>();
  frmGloss_ = std::make_unique<viewers::TfrmGloss>();
  // Every window carries the program's icon; each is drawn only when first shown.
  frmHelp_->icon = frm.icon;
  frmGloss_->icon = frm.icon;
  // Built after the settings and the Sizing menu have gone into the form.
  mainWindow_ = platform::qt::BuildWindow(frm);
}

Program::~Program() {
  // The check listens to the main window's boxes: it goes first.
  checkWindow_.reset();
  glossWindow_.reset();
  frmGloss_.reset();
  helpWindow_.reset();
  frmHelp_.reset();
  // Saving reads the form and its rbFlow, rbCV and rbPd, so it comes before the form is released.
  // An exception leaving a destructor would end the process, hence the guard.
  window::TfrmCorvane& frm = *frmCorvane_;
  platform::qt::RunGuarded([&] {
    window::FormDestroy([&] {
      settings::SaveSettings({frm, frm.rbFlow, frm.rbCV, frm.rbPd}, services_.registry);
    });
  });
  mainWindow_.reset();
  frmCorvane_.reset();
}

// The same save as in the destructor but without FormDestroy, because the form stays in use
// afterwards.
void Program::SaveSettings() {
  window::TfrmCorvane& frm = *frmCorvane_;
  platform::qt::RunGuarded([&] {
    settings::SaveSettings({frm, frm.rbFlow, frm.rbCV, frm.rbPd}, services_.registry);
  });
}

void Program::Show() {
  frmCorvane_->Show();
}

// `window` refers to the caller's member, so the window built by the first call is found there by
// the next one.
void Program::ShowViewer(platform::Form& form, std::unique_ptr<platform::qt::FormWindow>& window) {
  if (!window) window = platform::qt::BuildWindow(form);
  form.Show();
}

// --- Sizing menu -----------------------------------------------------------------------------

#ifndef BREVANTO_VERSION
#define BREVANTO_VERSION "unknown"
#endif

void Program::AddSizingMenu() {
  window::TfrmCorvane& frm = *frmCorvane_;
  platform::MenuItem& sizing =
      frm.mnuMain.Add(std::make_unique<platform::MenuItem>("mnuSizing", "&Sizing"));
  // OnClick hands over the component it came from, which these actions do not need, so the wrapper
  // drops it. It keeps its own moved copy of the action, which lives on after this function
  // returns.
  auto add = [&](const char* name, const char* caption, const char* shortcut,
                 std::function<void()> action) {
    platform::MenuItem& item = sizing.Add(std::make_unique<platform::MenuItem>(name, caption));
    item.shortcut = shortcut;
    item.OnClick = [action = std::move(action)](platform::Component&) { action(); };
  };
  add("mnuIecCheck", "&IEC 60534-2-1 check", "Ctrl+I", [this] { ShowCheck(); });
  add("mnuCopySummary", "&Copy sizing summary", "Ctrl+Shift+C", [this] { CopySizingSummary(); });
  add("mnuSaveRecord", "Save sizing &record\u2026", "Ctrl+Shift+S",
      [this] { SaveSizingRecordAs(); });
  add("mnuPrintRecord", "&Print sizing record\u2026", "Ctrl+P",
      [this] { PrintSizingRecordWithDialog(); });
}

void Program::ShowCheck() {
  // Once made, the check window is kept until the destructor, so a later call shows the same one
  // again.
  if (!checkWindow_) {
    checkWindow_ =
        std::make_unique<CheckWindow>(*frmCorvane_, services_.registry, LocaleDecimalKey());
    checkWindow_->setWindowIcon(mainWindow_->windowIcon());
  }
  checkWindow_->show();
  checkWindow_->raise();
  checkWindow_->activateWindow();
}

// The pointer alone is not enough: a check window that was opened and then hidden still exists,
// but its part must stay out of the summary and the record.
bool Program::CheckOpen() const {
  return checkWindow_ && checkWindow_->isVisible();
}

// Refresh runs before Outcome is read, as in RecordOutcome. While the check is not open, default
// CheckInputs are used, so nothing typed there earlier gets into the summary.
std::string Program::SizingSummaryText() {
  const bool withCheck = CheckOpen();
  if (withCheck) checkWindow_->Refresh();
  const check::CheckOutcome outcome =
      withCheck ? checkWindow_->Outcome()
                : check::Evaluate(*frmCorvane_, engine::State.calcType, check::CheckInputs{});
  return check::SizingSummary(outcome, withCheck, RecordDate(), BREVANTO_VERSION);
}

void Program::CopySizingSummary() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(SizingSummaryText()));
}

// Overwrites `inputs` in both cases, so the caller holds the inputs that belong to the returned
// outcome; SaveSizingRecord needs the pair for its CSV rows.
check::CheckOutcome Program::RecordOutcome(check::CheckInputs& inputs) {
  const bool withCheck = CheckOpen();
  if (!withCheck) {
    inputs = check::CheckInputs{};
    return check::Evaluate(*frmCorvane_, engine::State.calcType, inputs);
  }
  checkWindow_->Refresh();
  inputs = checkWindow_->Inputs();
  return checkWindow_->Outcome();
}

// Puts a dialog over the window the user is working in. The casts are needed because the two
// pointer types differ and ?: wants a common one.
QWidget* Program::DialogParent() {
  return CheckOpen() && checkWindow_->isActiveWindow() ? static_cast<QWidget*>(checkWindow_.get())
                                                       : static_cast<QWidget*>(mainWindow_.get());
}

bool Program::SaveSizingRecord(const std::string& pdfPath, std::string& error) {
  const bool withCheck = CheckOpen();
  check::CheckInputs inputs;
  const check::CheckOutcome outcome = RecordOutcome(inputs);
  QString path = QString::fromStdString(pdfPath);
  QString csvPath = path;
  // "valve.PDF" and "valve" both give "valve.csv"; the PDF itself keeps the path as given.
  if (csvPath.endsWith(".pdf", Qt::CaseInsensitive)) csvPath.chop(4);
  csvPath += ".csv";
  QString message;
  // && stops at the first failure: without the PDF no CSV is written, while a finished PDF stays
  // when the CSV fails. `message` comes from the step that failed.
  const bool written =
      WriteSizingRecordPdf(path, outcome, withCheck, RecordDate(), BREVANTO_VERSION, message) &&
      WriteTextFile(csvPath, check::SizingRecordCsv(outcome, inputs), message);
  error = message.toStdString();
  return written;
}

void Program::SaveSizingRecordAs() {
  const QString path =
      QFileDialog::getSaveFileName(DialogParent(), "Save sizing record", "sizing-record.pdf",
                                   "PDF data sheet, with the case as CSV beside it (*.pdf)");
  // An empty path means the user cancelled the dialog.
  if (path.isEmpty()) return;
  std::string error;
  if (!SaveSizingRecord(path.toStdString(), error))
    platform::qt::ShowErrorBox(platform::qt::ApplicationTitle(), error);
}

int Program::PrintSizingRecord(const std::string& pdfPath, std::string& error) {
  const bool withCheck = CheckOpen();
  check::CheckInputs inputs;
  const check::CheckOutcome outcome = RecordOutcome(inputs);
  const std::string date = RecordDate();
  PrintRequest request;
  request.parent = DialogParent();
  request.pdfPath = QString::fromStdString(pdfPath);
  request.documentName = "Brevanto sizing record";
  // The lambda refers to locals of this function, which works because the module calls it before
  // the print call below returns.
  request.paint = [&](QPainter& painter) {
    PaintSizingRecord(painter, outcome, withCheck, date, BREVANTO_VERSION);
  };
  // The app:: is needed: inside this class the plain name finds the member function, which hides
  // the free one.
  const int status = app::PrintSizingRecord(request);
  // Empty after success and after a cancel, as only a failure sets it.
  error = request.error.toStdString();
  return status;
}

// The empty path selects the print dialog instead of a PDF file. A cancelled dialog ends quietly,
// without the error box.
void Program::PrintSizingRecordWithDialog() {
  std::string error;
  if (PrintSizingRecord("", error) == kPrintFailed)
    platform::qt::ShowErrorBox(platform::qt::ApplicationTitle(), error);
}

}  // namespace app
