// Brevanto: sizes valves passing air or another gas.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/os/LoginName.h"
#include "platform/os/QtRegistry.h"
#include "platform/qt/Look.h"
#include "platform/qt/QtServices.h"

int main(int argc, char* argv[]) {
  const app::CommandLine commandLine =
      app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (commandLine.action != app::CommandLine::Action::Run) {
    const app::CommandLineAnswer answer = app::Answer(commandLine, BREVANTO_VERSION);
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return answer.status;
  }

  platform::qt::FontConfigurationPreload fontConfiguration;
  QApplication application(argc, argv);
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
