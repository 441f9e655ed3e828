#pragma once
// The whole program behind main(): its windows, its services and its life cycle, so that a
// test can run it under the offscreen platform with a store and dialogs of its own.
#include <memory>
#include <string>

#include "check/IecCheck.h"
#include "platform/model/Services.h"
#include "viewers/Glossary.h"
#include "viewers/Help.h"
#include "window/Corvane.h"

class QWidget;

namespace platform::qt {
class FormWindow;
struct AboutContent;
}  // namespace platform::qt

namespace app {

class CheckWindow;

struct Services {
  platform::DialogService& dialogs;
  platform::ApplicationService& application;
  platform::ShellService& shell;
  platform::LoginNameService& login;
  platform::RegistryFactory& registry;
};

// Call after the QApplication exists: fonts, pictures and the one look of every window, menu
// and dialog (platform::qt::UseProgramLook).
void PrepareDesktop();

// The character the user's locale separates decimals with, '.' when it is not one 8-bit
// character. The key filter lets that key type the point.
char LocaleDecimalKey();

// What Help, "About Brevanto" shows: the version, a short description, the licence, the links.
platform::qt::AboutContent AboutBrevanto();

class Program {
 public:
  // Creates the main window (running its creation sequence; a failure there is shown in the
  // error box and the window opens all the same), then the hidden help and glossary windows.
  explicit Program(const Services& services);
  // Destroys the windows, the last created first; the main window's destruction saves the
  // settings (a failure there is shown in the error box).
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Shows the main window, centred on the desktop.
  void Show();

  // Saves the settings now, the same whole set as at the end (a failure is shown in the error
  // box): for the session manager's request to save before the session ends.
  void SaveSettings();

  window::TfrmCorvane& frmCorvane() { return *frmCorvane_; }
  viewers::TfrmHelp& frmHelp() { return *frmHelp_; }
  viewers::TfrmGloss& frmGloss() { return *frmGloss_; }
  platform::qt::FormWindow& MainWindow() { return *mainWindow_; }
  // The viewer windows are drawn the first time they are shown; nullptr until then.
  platform::qt::FormWindow* HelpWindow() { return helpWindow_.get(); }
  platform::qt::FormWindow* GlossaryWindow() { return glossWindow_.get(); }

  // The Sizing menu. The IEC 60534-2-1 check window is made when first opened (nullptr until
  // then); the summary and the record hold the check's part only while it is open.
  void ShowCheck();
  CheckWindow* CheckView() { return checkWindow_.get(); }
  std::string SizingSummaryText();
  void CopySizingSummary();
  // Writes the PDF at the path and the CSV rows beside it (the same name ending in .csv);
  // false with `error` set when a file cannot be written.
  bool SaveSizingRecord(const std::string& pdfPath, std::string& error);
  // Prints the record's page through the print module: to the printer the user picks in the
  // desktop's print dialog, or, with `pdfPath`, without a dialog into that PDF file. A
  // PrintStatus; `error` says why when it failed.
  int PrintSizingRecord(const std::string& pdfPath, std::string& error);

 private:
  void ShowViewer(platform::Form& form, std::unique_ptr<platform::qt::FormWindow>& window);
  void AddSizingMenu();
  void SaveSizingRecordAs();
  void PrintSizingRecordWithDialog();
  bool CheckOpen() const;
  // The case as the record holds it: the check's outcome while it is open, else the design's.
  check::CheckOutcome RecordOutcome(check::CheckInputs& inputs);
  QWidget* DialogParent();

  Services services_;
  std::unique_ptr<window::TfrmCorvane> frmCorvane_;
  std::unique_ptr<viewers::TfrmHelp> frmHelp_;
  std::unique_ptr<viewers::TfrmGloss> frmGloss_;
  std::unique_ptr<platform::qt::FormWindow> mainWindow_;
  std::unique_ptr<platform::qt::FormWindow> helpWindow_;
  std::unique_ptr<platform::qt::FormWindow> glossWindow_;
  std::unique_ptr<CheckWindow> checkWindow_;
};

}  // namespace app
