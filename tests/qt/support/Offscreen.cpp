// Linked into every Qt test: without a QT_QPA_PLATFORM of the caller's, the tests draw offscreen,
// so they run on a machine without a display. To watch a failing test on a real display, name
// the platform: `QT_QPA_PLATFORM=xcb build/tests/qt/QtProgram_test`.
#include <QByteArray>
#include <QtGlobal>

namespace {

// Runs before main, so before the QApplication that reads the variable is made.
const bool kPlatformChosen = [] {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  return true;
}();

}  // namespace
