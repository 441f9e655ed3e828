#pragma once
// The desktop services of the component model, done with Qt.
#include <QUrl>
#include <string>

#include "platform/model/Services.h"

namespace platform::qt {

// A real modal message box, centred on the screen: "Warning" with the warning icon or "Error"
// with the critical icon, the text and one "OK" button. Returns when the user closes it.
class QtDialogService : public DialogService {
 public:
  void ShowMessageDialog(const std::string& text, DialogKind kind) override;
};

// What the shell is asked to open: "http:\\address" becomes "http://address"; "mailto:" stays.
// Only http, https and mailto addresses with something to open are let through; anything else
// (file:, javascript:, a bare word, "http:\\" alone) gives an invalid QUrl.
QUrl ShellUrl(const std::string& target);

// Hands web and mail addresses to the desktop's browser or mail program through
// QDesktopServices, never through a command interpreter. False when the address is refused or
// the desktop has no program for it; nothing else is reported.
class QtShellService : public ShellService {
 public:
  bool Open(const std::string& target) override;
};

// The application object: its title (also the error box's caption) and the end of the event loop.
class QtApplicationService : public ApplicationService {
 public:
  void SetTitle(const std::string& title) override;
  std::string Title() const override;
  // Queued, so the loop ends after the current event (and also when asked before exec starts).
  void Terminate() override;
};

}  // namespace platform::qt
