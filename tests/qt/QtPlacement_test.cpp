// Where the main window is placed on a small screen at a large scale: QT_SCALE_FACTOR=2 on a
// 1280 x 800 screen leaves 640 x 400 for a window of 448 x 424. The window must lie on the screen
// with its top left corner (where the title bar is) on it, and every control must still be
// reachable, through a scrolling client area. At scale 1 on the same screen nothing changes:
// the fixed window, centred, without a scrolling area.
//
// The scale is read once per process, so each case runs this binary again as a child over an
// offscreen screen of that size (kChildFlag); the child runs the checks and the parent reports
// its output. With BREVANTO_SCREENSHOT_DIR set, each child saves the window there.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

#include "app/Program.h"
#include "fakes/Fakes.h"
#include "platform/qt/FormWindow.h"
#include "support/ModalCloser.h"
#include "support/ProgramRun.h"

namespace {

constexpr const char* kChildFlag = "--placed-at-scale";

}  // namespace

// The child: the program on the screen it was given.
class PlacedWindowTest : public QObject, ProgramRun {
  Q_OBJECT

  ModalCloser closer;
  platform::MemoryRegistryFactory store;
  double scale = 1;

 private slots:
  void initTestCase() {
    app::PrepareDesktop();
    scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    Start(store);
    QVERIFY(QTest::qWaitForWindowExposed(&Main()));
  }
  void cleanupTestCase() {
    program.reset();
    QVERIFY(closer.seen.empty());
  }

  void theWindowLiesOnTheScreen() {
    const QRect screen = Main().screen()->availableGeometry();
    const QRect frame = Main().frameGeometry();
    qInfo("scale %.1f: screen %dx%d, window at %d,%d %dx%d", scale, screen.width(), screen.height(),
          frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY(screen.contains(frame.topLeft()));
    QVERIFY(screen.contains(frame));
    if (qEnvironmentVariableIsSet("BREVANTO_SCREENSHOT_DIR")) {
      const QString path = QString("%1/placed-at-%2x.png")
                               .arg(qEnvironmentVariable("BREVANTO_SCREENSHOT_DIR"))
                               .arg(scale);
      QVERIFY(Main().grab().save(path));
    }
  }

  void aWindowThatFitsIsLeftAsItIs() {
    if (scale != 1) QSKIP("the window does not fit at this scale");
    QCOMPARE(Main().findChild<QScrollArea*>(), nullptr);
    const int menuHeight = Main().MenuBar()->height();
    QCOMPARE(Main().size(), QSize(448, 406 + menuHeight));
    QCOMPARE(Main().minimumSize(), Main().maximumSize());
    QCOMPARE(Main().ClientArea()->parentWidget(), &Main());
    const QRect screen = Main().screen()->availableGeometry();
    QVERIFY(qAbs(Main().geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(Main().geometry().center().y() - screen.center().y()) <= 1);
  }

  // Tab goes through every control and each one it reaches is scrolled into view; the scroll
  // bars reach the whole client area.
  void aWindowThatDoesNotFitScrollsToEveryControl() {
    if (scale == 1) QSKIP("the window fits at this scale");
    auto* scroller = Main().findChild<QScrollArea*>();
    QVERIFY(scroller != nullptr);
    QCOMPARE(scroller->widget(), Main().ClientArea());
    QCOMPARE(Main().ClientArea()->size(), QSize(448, 406));
    QWidget* viewport = scroller->viewport();
    QVERIFY(scroller->verticalScrollBar()->maximum() + viewport->height() >= 406);
    QVERIFY(scroller->horizontalScrollBar()->maximum() + viewport->width() >= 448);

    QVERIFY(Active());
    Widget(Frm().rbFlow)->setFocus();
    QStringList reached;
    for (int tab = 0; tab < 20; ++tab) {
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus != nullptr);
      QVERIFY2(viewport->isAncestorOf(focus), qPrintable(focus->objectName()));
      const QRect inView(focus->mapTo(viewport, QPoint(0, 0)), focus->size());
      QVERIFY2(viewport->rect().contains(inView), qPrintable(QString("%1 at %2,%3 is out of view")
                                                                 .arg(focus->objectName())
                                                                 .arg(inView.x())
                                                                 .arg(inView.y())));
      if (!reached.contains(focus->objectName())) reached << focus->objectName();
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    qInfo("reached %s", qPrintable(reached.join(' ')));
    for (const char* name : {"txtScfm", "txtSg", "txtF", "btnCalc", "btnClear", "btnExit"}) {
      QVERIFY2(reached.contains(name), name);
    }
  }
};

// The parent: one child per scale.
class PlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowIsPlacedOnA1280x800Screen_data() {
    QTest::addColumn<QString>("scale");
    QTest::newRow("scale 1") << "1";
    QTest::newRow("scale 2") << "2";
  }
  void theWindowIsPlacedOnA1280x800Screen() {
    QFETCH(QString, scale);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile config(dir.filePath("screen.json"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280,
                     "height": 800, "logicalDpi": 96, "dpr": 1}]})");
    config.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
    env.insert("QT_SCALE_FACTOR", scale);
    env.remove("QT_AUTO_SCREEN_SCALE_FACTOR");
    env.remove("QT_SCREEN_SCALE_FACTORS");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {kChildFlag});
    const bool ended = child.waitForFinished(60000);
    if (!ended) child.kill();
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
    for (const QString& line : output.split('\n')) {
      if (line.startsWith("QINFO")) qInfo("%s", qPrintable(line));
    }
  }
};

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], kChildFlag) == 0) {
    QApplication application(argc, argv);
    PlacedWindowTest test;
    char* childArgs[] = {argv[0]};
    return QTest::qExec(&test, 1, childArgs);
  }
  QCoreApplication application(argc, argv);
  PlacementTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "QtPlacement_test.moc"
