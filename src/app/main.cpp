// Brevanto: sizes valves passing air or another gas.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/Program.h"
#include "platform/os/LoginName.h"
#include "platform/os/QtRegistry.h"
#include "platform/qt/Look.h"
#include "platform/qt/QtServices.h"

namespace {

constexpr const char* kUsage =
    "Usage: brevanto [--help] [--version]\n"
    "A calculator that sizes valves passing air or another gas.\n"
    "The last mode and inputs are kept per user in $XDG_CONFIG_HOME/brevanto/registry.ini.\n";

}  // namespace

int main(int argc, char* argv[]) {
  // The program takes no arguments; --help and --version answer on the terminal and open no
  // window, anything else is ignored.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("brevanto %s\n", BREVANTO_VERSION);
      return 0;
    }
  }

  platform::qt::FontConfigurationPreload fontConfiguration;
  QApplication application(argc, argv);
  fontConfiguration.Wait();
  app::PrepareDesktop();

  platform::qt::QtDialogService dialogs;
  platform::qt::QtApplicationService applicationService;
  platform::qt::QtShellService shell;
  platform::PosixLoginName login;
  platform::QtRegistryFactory registry;
  {
    app::Program program({dialogs, applicationService, shell, login, registry});
    program.Show();
    QApplication::exec();
  }
  return 0;
}
