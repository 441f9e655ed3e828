// The whole program as a process of its own, closed by its window's close box, over a settings
// store whose lock is in the way: the process must end within a bound, showing the save's
// failure in the error box when the lock cannot be taken, and saving when the lock was left by
// a process that died.
//
// The test binary is also the program under test: started with kRunFlag it runs the program
// over the given store (offscreen), closes the main window, answers every error box and prints
// the text of each on a line of its own.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/Program.h"
#include "fakes/Fakes.h"
#include "platform/os/QtRegistry.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtServices.h"
#include "support/ModalCloser.h"
#include "support/ProgramProcess.h"

namespace {

constexpr const char* kRunFlag = "--run-program-over";
constexpr const char* kLeaveLockFlag = "--leave-lock-of-a-dead-process";
constexpr const char* kGrabLockFlag = "--grab-the-lock";

// A save waits a few seconds for the lock; a process that has not ended well after that hangs.
constexpr int kExitBoundMs = 15000;

// The user the program runs as when the test runs as the superuser, who can read any file.
constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;

int RunProgramAndClose(int argc, char** argv) {
  const std::string store = argv[2];
  QApplication application(argc, argv);
  app::PrepareDesktop();
  ModalCloser closer;
  platform::qt::QtDialogService dialogs;
  platform::qt::QtApplicationService applicationService;
  platform::RecordingShell shell;
  platform::FixedLoginName login{"alice"};
  platform::QtRegistryFactory registry(store);
  {
    app::Program program({dialogs, applicationService, shell, login, registry});
    program.Show();
    QTimer::singleShot(0, [&] { program.MainWindow().close(); });
    QApplication::exec();
  }  // the main window goes and saves the settings
  for (const SeenBox& box : closer.seen) std::printf("%s\n", qPrintable(box.text));
  return closer.rejectedOther == 0 ? 0 : 2;
}

// Takes the lock as a save does and ends without giving it back.
int LeaveLock(const char* path) {
  QLockFile lock(QString::fromLocal8Bit(path));
  if (!lock.tryLock(0)) return 1;
  std::_Exit(0);
}

// Another process on the lock, alive: "now" takes it at once; "when-free" waits until someone
// else holds it and takes it the moment it is let go (the gap an unbounded second wait of the
// save would fall into). Says "ready" when it watches and "held" once it holds the lock, then
// holds it until it is killed.
int GrabLock(const char* when, const char* path) {
  QLockFile lock(QString::fromLocal8Bit(path));
  lock.setStaleLockTime(0);
  const bool now = std::strcmp(when, "now") == 0;
  if (now && !lock.tryLock(0)) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  if (!now) {
    bool seen = false;
    QElapsedTimer watching;
    watching.start();
    while (!(seen && lock.tryLock(0))) {
      // The lock seen, or (when this process was not run while the save held it) the store
      // the save wrote.
      const QString lockPath = QString::fromLocal8Bit(path);
      seen = seen || QFileInfo::exists(lockPath) || QFileInfo::exists(lockPath.chopped(5));
      if (watching.elapsed() > 60000) return 1;
    }
  }
  std::printf("held\n");
  std::fflush(stdout);
  for (;;) pause();
}

struct Run {
  bool ended = false;
  int exitCode = -1;
  QString output;
};

}  // namespace

class StoreExitTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  QString store;

  // The program over `store`, as `asUser` when given; killed when it outlives the bound.
  Run RunProgram(bool asOrdinaryUser) {
    QProcess process;
    process.setProcessEnvironment(PrivateProgramEnvironment(dir->path()));
    if (asOrdinaryUser) {
      process.setChildProcessModifier([] {
        const gid_t groups[] = {kOrdinaryGroup};
        if (setgroups(1, groups) != 0 || setgid(kOrdinaryGroup) != 0 ||
            setuid(kOrdinaryUser) != 0) {
          std::_Exit(3);
        }
      });
    }
    process.start(QCoreApplication::applicationFilePath(), {kRunFlag, store});
    Run run;
    run.ended = process.waitForFinished(kExitBoundMs);
    if (!run.ended) {
      process.kill();
      process.waitForFinished();
      return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return run;
  }

 private slots:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    store = dir->filePath("brevanto/registry.ini");
    QVERIFY(QDir().mkpath(dir->filePath("brevanto")));
  }
  void cleanup() { dir.reset(); }

  // In the way of the lock file: a directory, or a file the user cannot read (the superuser
  // reads every file, so the program then runs as an ordinary user, over a directory of its
  // own). The save gives up after its wait, the error box names the first value, and the
  // process ends; the store is not written.
  void aLockThatCannotBeTakenEndsTheProgramWithTheSaveFailure_data() {
    QTest::addColumn<bool>("unreadableFile");
    QTest::newRow("directory") << false;
    QTest::newRow("unreadable file") << true;
  }
  void aLockThatCannotBeTakenEndsTheProgramWithTheSaveFailure() {
    QFETCH(bool, unreadableFile);
    const QString lock = store + ".lock";
    const bool asOrdinaryUser = unreadableFile && geteuid() == 0;
    if (unreadableFile) {
      QFile file(lock);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.write("12345\nsomeone\nelsewhere\n") > 0);
      file.close();
      QVERIFY(QFile::setPermissions(lock, {}));
      if (asOrdinaryUser) {
        for (const QString& path : {dir->path(), dir->filePath("brevanto")}) {
          QCOMPARE(chown(QFile::encodeName(path).constData(), kOrdinaryUser, kOrdinaryGroup), 0);
        }
      }
    } else {
      QVERIFY(QDir().mkpath(lock));
    }

    const Run run = RunProgram(asOrdinaryUser);
    QVERIFY2(run.ended, "the program did not end");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, QString("Failed to set data for 'calcType'\n"));
    QVERIFY(!QFileInfo::exists(store));
    QVERIFY(QFileInfo(lock).isDir() != unreadableFile);

    // Only the lock was in the way: without it the same run saves.
    QVERIFY(unreadableFile ? QFile::remove(lock) : QDir(lock).removeRecursively());
    const Run again = RunProgram(asOrdinaryUser);
    QVERIFY(again.ended);
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.output, QString());
    QVERIFY(QFileInfo(store).isFile());
    if (asOrdinaryUser) QCOMPARE(QFileInfo(store).ownerId(), kOrdinaryUser);
  }

  // Another live process on the lock. Taking it first ("now"), it makes the save fail after
  // the bounded wait, and the program ends. Taking it the moment the save lets it go
  // ("when-free"), it finds the save done: the save holds the lock from before it reads the
  // store until the new file is in place, so there is no second wait to fall into.
  void anotherProcessOnTheLockNeverHoldsTheProgramUp_data() {
    QTest::addColumn<QString>("when");
    QTest::newRow("now") << "now";
    // The gap of a save that let go of the lock between its two waits was a few microseconds:
    // a watcher fell into it in about two runs of three. Three runs.
    for (const char* run : {"when-free 1", "when-free 2", "when-free 3"}) {
      QTest::newRow(run) << "when-free";
    }
  }
  void anotherProcessOnTheLockNeverHoldsTheProgramUp() {
    QFETCH(QString, when);
    const QString lock = store + ".lock";
    QProcess grabber;
    grabber.start(QCoreApplication::applicationFilePath(), {kGrabLockFlag, when, lock});
    QVERIFY(grabber.waitForReadyRead(kExitBoundMs));
    QCOMPARE(grabber.readLine(), QByteArray("ready\n"));

    const Run run = RunProgram(false);
    grabber.waitForReadyRead(when == "now" ? 0 : kExitBoundMs);
    const QByteArray grabbed = grabber.readAll();
    grabber.kill();
    grabber.waitForFinished();
    QVERIFY2(run.ended, "the program did not end");
    QCOMPARE(run.exitCode, 0);
    if (when == "now") {
      QCOMPARE(run.output, QString("Failed to set data for 'calcType'\n"));
      QVERIFY(!QFileInfo::exists(store));
      return;
    }
    QCOMPARE(run.output, QString());
    QCOMPARE(grabbed, QByteArray("held\n"));  // it was there, and took the lock after the save
    platform::QtRegistryFactory reader(store.toStdString());
    auto registry = reader.Create();
    QVERIFY(registry->OpenKey("Corvane\\alice", false));
    QCOMPARE(registry->ReadString("calcType"), std::string("cv"));
    QCOMPARE(registry->ReadString("degf"), std::string("70.00"));
  }

  // A lock left by a process that died is taken over: the program saves and ends without a box,
  // and the lock file is gone.
  void aLockLeftByADeadProcessIsTakenOver() {
    const QString lock = store + ".lock";
    QProcess leaver;
    leaver.start(QCoreApplication::applicationFilePath(), {kLeaveLockFlag, lock});
    QVERIFY(leaver.waitForFinished(kExitBoundMs));
    QCOMPARE(leaver.exitCode(), 0);
    QVERIFY(QFileInfo::exists(lock));

    const Run run = RunProgram(false);
    QVERIFY2(run.ended, "the program did not end");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, QString());
    QVERIFY(!QFileInfo::exists(lock));
    platform::QtRegistryFactory reader(store.toStdString());
    auto registry = reader.Create();
    QVERIFY(registry->OpenKey("Corvane\\alice", false));
    QCOMPARE(registry->ReadString("calcType"), std::string("cv"));
    QCOMPARE(registry->ReadString("sg"), std::string("1.00"));
    QCOMPARE(registry->ReadString("degf"), std::string("70.00"));
  }
};

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], kRunFlag) == 0) return RunProgramAndClose(argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], kLeaveLockFlag) == 0) return LeaveLock(argv[2]);
  if (argc >= 4 && std::strcmp(argv[1], kGrabLockFlag) == 0) return GrabLock(argv[2], argv[3]);
  QApplication application(argc, argv);
  StoreExitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "QtStoreExit_test.moc"
