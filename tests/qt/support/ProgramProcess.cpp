/*
 * Copies the test run's environment and overrides five variables, so a child started with it
 * inherits the rest unchanged.
 */
#include "support/ProgramProcess.h"

QProcessEnvironment PrivateProgramEnvironment(const QString& dir) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", dir);
  env.insert("XDG_CONFIG_HOME", dir);
  env.insert("XDG_CACHE_HOME", dir + "/cache");
  env.insert("XDG_RUNTIME_DIR", dir);
  return env;
}
