// Brevanto: sizes valves passing air or another gas.
#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "app/SessionEnd.h"
#include "platform/os/LoginName.h"
#include "platform/os/QtRegistry.h"
#include "platform/qt/Look.h"
#include "platform/qt/QtServices.h"

namespace {

// Qt's messages while the QApplication connects to the display, held back: when there is no
// display to connect to, Qt writes a few lines and aborts (status 134); we say so in one line
// and exit with 1 instead. When the connection succeeds, the held messages are written as Qt
// would have written them.
struct HeldMessage {
  QtMsgType type;
  QString text;
  QByteArray file, function, category;  // the message's context
  int line;
};
std::vector<HeldMessage>* heldMessages = nullptr;
QtMessageHandler previousHandler = nullptr;

void NoDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
    std::fputs("brevanto: no display to open (DISPLAY and WAYLAND_DISPLAY are not set)\n", stderr);
  } else {
    std::fprintf(stderr, "brevanto: cannot open the display '%s'\n",
                 x11 != nullptr && *x11 != '\0' ? x11 : wayland);
  }
  std::fflush(stderr);
  std::_Exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) NoDisplay();
  heldMessages->push_back(
      {type, text, context.file, context.function, context.category, context.line});
}

// The QApplication, with Qt's messages held back while it is made.
class Application {
 public:
  Application(int& argc, char** argv) {
    std::vector<HeldMessage> held;
    heldMessages = &held;
    previousHandler = qInstallMessageHandler(HoldMessage);
    application_.emplace(argc, argv);
    qInstallMessageHandler(previousHandler);
    heldMessages = nullptr;
    auto text = [](const QByteArray& b) { return b.isNull() ? nullptr : b.constData(); };
    for (const HeldMessage& m : held) {
      const QMessageLogContext context(text(m.file), m.line, text(m.function), text(m.category));
      qt_message_output(m.type, context, m.text);
    }
  }

 private:
  std::optional<QApplication> application_;
};

}  // namespace

int main(int argc, char* argv[]) {
  // First: from here on a shutdown's SIGTERM ends the program through its own exit.
  if (!app::CatchTerminationSignals()) std::perror("brevanto: cannot catch SIGTERM and SIGHUP");

  const app::CommandLine commandLine =
      app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (commandLine.action != app::CommandLine::Action::Run) {
    return app::WriteAnswer(app::Answer(commandLine, BREVANTO_VERSION), stdout, stderr);
  }

  // The window's class on X11 (WM_CLASS "brevanto", "brevanto"), whatever name the program was
  // started by: the menu entry's StartupWMClass ties the window to the entry and its icon.
  QCoreApplication::setApplicationName(QStringLiteral("brevanto"));
  platform::qt::FontConfigurationPreload fontConfiguration;
  Application application(argc, argv);
  fontConfiguration.Wait();
  // Desktops match the window to the menu entry and its icon by this id.
  QGuiApplication::setDesktopFileName(QStringLiteral(BREVANTO_APP_ID));
  app::PrepareDesktop();

  platform::qt::QtDialogService dialogs;
  platform::qt::QtApplicationService applicationService;
  platform::qt::QtShellService shell;
  platform::PosixLoginName login;
  platform::QtRegistryFactory registry;
  {
    app::Program program({dialogs, applicationService, shell, login, registry});
    // Ended by the system: as Exit, through the end of the event loop and the save.
    const app::TerminationWatcher endBySignal([&] { applicationService.Terminate(); });
#ifndef QT_NO_SESSIONMANAGER
    // The session manager asks to save before the session ends: the whole set, now.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [&](QSessionManager&) { program.SaveSettings(); });
#endif
    program.Show();
    // For the install checks only: the program ends itself after this many milliseconds,
    // through the same path as Exit (the settings are saved).
    if (const char* quitAfter = std::getenv("BREVANTO_TEST_QUIT_AFTER_MS")) {
      QTimer::singleShot(std::atoi(quitAfter), [&] { applicationService.Terminate(); });
    }
    QApplication::exec();
  }
  return 0;
}
