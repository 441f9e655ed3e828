// The program itself (the brevanto executable), ended by the system rather than by its window:
// SIGTERM, as a shutdown or a logout sends it, and SIGHUP. It must save its settings, the same
// whole set as at Exit, and end with status 0; more signals while it ends or saves must not
// break the store.
#include <signal.h>
#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>

#include "platform/os/LoginName.h"
#include "platform/os/QtRegistry.h"
#include "support/ProgramProcess.h"

namespace {

// Well above the lock's wait: a process that has not ended by then hangs.
constexpr int kExitBoundMs = 20000;

// True once the process has a handler of its own for `signal` (the "SigCgt" mask of its status
// in /proc): from then on the signal cannot end it by the default action.
bool Catches(qint64 pid, int signal) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("SigCgt:")) continue;
    bool ok = false;
    const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
    return ok && (mask & (1ULL << (signal - 1))) != 0;
  }
  return false;
}

}  // namespace

class SessionEndTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;

 private slots:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
  }
  void cleanup() { dir.reset(); }

  void aSignalSavesTheWholeSetAndEndsTheProgram_data() {
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<int>("runningMs");
    QTest::newRow("SIGTERM at once") << QList<int>{SIGTERM} << 0;
    QTest::newRow("SIGTERM while running") << QList<int>{SIGTERM} << 1500;
    QTest::newRow("SIGHUP while running") << QList<int>{SIGHUP} << 1500;
    QTest::newRow("SIGTERM, SIGHUP and SIGTERM again")
        << QList<int>{SIGTERM, SIGHUP, SIGTERM, SIGTERM} << 1500;
  }
  void aSignalSavesTheWholeSetAndEndsTheProgram() {
    QFETCH(QList<int>, sent);
    QFETCH(int, runningMs);
    QProcess program;
    program.setProcessEnvironment(PrivateProgramEnvironment(dir->path()));
    program.start(BREVANTO_PROGRAM, {});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(Catches(program.processId(), SIGTERM), 10000);
    QVERIFY(Catches(program.processId(), SIGHUP));
    if (runningMs > 0) QTest::qWait(runningMs);
    QVERIFY(program.state() == QProcess::Running);
    for (int signal : sent) QCOMPARE(kill(static_cast<pid_t>(program.processId()), signal), 0);

    const bool ended = program.waitForFinished(kExitBoundMs);
    if (!ended) {
      program.kill();
      program.waitForFinished();
    }
    QVERIFY2(ended, "the program did not end");
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(err));

    // The whole set, and the store alone in its folder.
    const QString store = dir->filePath("brevanto/registry.ini");
    QVERIFY2(QFileInfo(store).isFile(), "the settings were not saved");
    QCOMPARE(QDir(dir->filePath("brevanto")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"registry.ini"});
    platform::QtRegistryFactory reader(store.toStdString());
    auto registry = reader.Create();
    std::string user = platform::PosixLoginName().LoginName();
    if (user.empty()) user = "default";
    QVERIFY(registry->OpenKey("Corvane\\" + user, false));
    QCOMPARE(registry->ReadString("calcType"), std::string("cv"));
    QCOMPARE(registry->ReadString("sg"), std::string("1.00"));
    QCOMPARE(registry->ReadString("degf"), std::string("70.00"));
    for (const char* name : {"scfm", "cv", "psi", "pdpsi"}) {
      QCOMPARE(registry->ReadString(name), std::string());  // saved empty, as typed
    }
  }
};

QTEST_GUILESS_MAIN(SessionEndTest)
#include "QtSessionEnd_test.moc"
