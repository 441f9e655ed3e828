// The desktop services: message dialog, error box, shell addresses, application object.
#include "platform/qt/QtServices.h"

#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "platform/qt/ErrorBox.h"
#include "support/ModalCloser.h"

using namespace platform::qt;

// Calls the services and free functions of platform::qt directly, with no program window behind
// them. Message boxes are judged by what closer adds to its seen list. That list is shared by the
// tests and not emptied between them, so a test notes its size before the call and expects one
// more entry afterwards. The address and full stop rules are checked as plain functions that
// return a value, so those rows open no box.
class ServicesTest : public QObject {
  Q_OBJECT

  ModalCloser closer;

 private slots:
  // Both enums travel as int columns, which need no metatype registration; the test casts the kind
  // back before the call.
  void theMessageDialogHasItsCaptionIconAndOneOkButton_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::newRow("warning") << int(platform::DialogKind::Warning) << "Warning"
                             << int(QMessageBox::Warning);
    QTest::newRow("error") << int(platform::DialogKind::Error) << "Error"
                           << int(QMessageBox::Critical);
  }
  void theMessageDialogHasItsCaptionIconAndOneOkButton() {
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    const size_t before = closer.seen.size();
    QtDialogService dialogs;
    // The text carries a Windows line end and angle brackets: the box must hold a single \n in
    // place of \r\n, and <value> must come through literally rather than vanish as a tag.
    dialogs.ShowMessageDialog("Please enter a <value>\r\nfor the flow",
                              static_cast<platform::DialogKind>(kind));
    QCOMPARE(closer.seen.size(), before + 1);
    const SeenBox& box = closer.seen.back();
    QCOMPARE(box.title, caption);
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.text, QString("Please enter a <value>\nfor the flow"));
    QCOMPARE(box.buttons, QStringList({"OK"}));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The horizontal and vertical offsets are added together, so a box one pixel off on both axes,
    // as halving odd sizes can give, still passes.
    QVERIFY2((box.geometry.center() - screenCentre).manhattanLength() <= 2,
             qPrintable(QString("box at %1,%2").arg(box.geometry.x()).arg(box.geometry.y())));
  }

  // The last character decides, by its code against that of '.' (0x2E). A digit such as '3' (0x33)
  // sorts after it and gets a full stop; ')' (0x29) and '-' (0x2D) sort before it and get none,
  // nor does '.' itself.
  void theErrorBoxAppendsAFullStopAfterCharactersSortingAfterIt_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Floating point overflow"
                            << "Floating point overflow.";
    QTest::newRow("quote") << "Invalid data type for 'sg'"
                           << "Invalid data type for 'sg'";
    QTest::newRow("digit") << "List index out of bounds (3"
                           << "List index out of bounds (3.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("question mark") << "Why?"
                                   << "Why?.";  // '?' sorts after '.'
    QTest::newRow("slash") << "a/"
                           << "a/.";  // '/' is the next character
    QTest::newRow("closing bracket") << "(see above)"
                                     << "(see above)";
    QTest::newRow("minus") << "x -"
                           << "x -";
    QTest::newRow("comma") << "x,"
                           << "x,";
    QTest::newRow("blank") << "x "
                           << "x ";
    // There is no last character to compare, so the text must stay empty.
    QTest::newRow("empty") << ""
                           << "";
    // In UTF-8 the last letter ends in the byte 0x9F, which is negative as a signed char and would
    // then sort before '.'; the full stop must be added all the same.
    QTest::newRow("non-ASCII letter")
        << QString::fromUtf8("Gr\u00fc\u00df") << QString::fromUtf8("Gr\u00fc\u00df.");
  }
  void theErrorBoxAppendsAFullStopAfterCharactersSortingAfterIt() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message.toStdString()), shown);
  }

  void theErrorBoxShowsTheTitleTheCriticalIconAndOk() {
    const size_t before = closer.seen.size();
    ShowErrorBox("Brevanto - Air & Gas valve sizing calculator",
                 "'x' is not a valid floating point value");
    QCOMPARE(closer.seen.size(), before + 1);
    QCOMPARE(closer.seen.back().title, QString("Brevanto - Air & Gas valve sizing calculator"));
    // The message is passed in without its full stop, so this also shows that the box applies the
    // ErrorBoxText rule.
    QCOMPARE(closer.seen.back().text, QString("'x' is not a valid floating point value."));
    QCOMPARE(closer.seen.back().icon, QMessageBox::Critical);
    QCOMPARE(closer.seen.back().buttons, QStringList({"OK"}));
  }

  void runGuardedShowsAnEscapingErrorAndGoesOn() {
    QtApplicationService application;
    // RunGuarded is given no caption; the error box must take this one from the application, so it
    // is set first.
    application.SetTitle("Calc title");
    QCOMPARE(application.Title(), std::string("Calc title"));
    const size_t before = closer.seen.size();
    QVERIFY(!RunGuarded([] { throw std::runtime_error("Floating point division by zero"); }));
    QCOMPARE(closer.seen.size(), before + 1);
    QCOMPARE(closer.seen.back().title, QString("Calc title"));
    QCOMPARE(closer.seen.back().text, QString("Floating point division by zero."));
    int runs = 0;
    // After a caught error the next call must still run its function once, return true and add no
    // box.
    QVERIFY(RunGuarded([&] { ++runs; }));
    QCOMPARE(runs, 1);
    QCOMPARE(closer.seen.size(), before + 1);
  }

  void terminateEndsTheLoopAfterTheCurrentEvent() {
    QtApplicationService application;
    QEventLoop loop;
    bool eventFinished = false;
    QTimer::singleShot(0, [&] {
      // The loop is not handed to Terminate, yet must end, and only after this handler has run on
      // to set eventFinished.
      application.Terminate();
      eventFinished = true;
    });
    QTimer::singleShot(5000, [&] { loop.exit(1); });  // watchdog
    // 0 is the exit by Terminate; the watchdog's 1 turns a missed exit into a failure instead of a
    // hang.
    QCOMPARE(loop.exec(), 0);
    QVERIFY(eventFinished);
  }

  // Each "\\\\" in the source is two backslashes, which become the two slashes of the address.
  // Scheme and host come back in lower case.
  void shellAddressesAreTranslatedAndChecked_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("url");  // empty: refused
    QTest::newRow("web") << "http:\\\\www.tarnwick.example"
                         << "http://www.tarnwick.example";
    QTest::newRow("web with path") << "http:\\\\www.tarnwick.example/a/b.html"
                                   << "http://www.tarnwick.example/a/b.html";
    QTest::newRow("upper-case scheme") << "HTTP:\\\\Tarnwick.example"
                                       << "http://tarnwick.example";
    QTest::newRow("https") << "https://secure.example"
                           << "https://secure.example";
    QTest::newRow("mail") << "mailto:sales@tarnwick.example"
                          << "mailto:sales@tarnwick.example";
    QTest::newRow("web without host") << "http:\\\\"
                                      << "";
    QTest::newRow("mail without address") << "mailto:"
                                          << "";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    QTest::newRow("script") << "javascript:alert(1)"
                            << "";
    QTest::newRow("bare word") << "calc.exe"
                               << "";
    // No slash follows the host, so the blanks and the semicolon fall inside it and make the
    // address invalid.
    QTest::newRow("shell characters") << "http:\\\\a.example;rm -rf ~"
                                      << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void shellAddressesAreTranslatedAndChecked() {
    QFETCH(QString, target);
    QFETCH(QString, url);
    const QUrl shown = ShellUrl(target.toStdString());
    // An empty expected address stands for a refusal, which ShellUrl reports as an invalid QUrl.
    QCOMPARE(shown.isValid(), !url.isEmpty());
    if (!url.isEmpty()) QCOMPARE(shown.toString(), url);
  }

  // Both targets are refused in the table above, so the test starts no desktop program.
  void theShellRefusesWhatItWouldNotOpen() {
    QtShellService shell;
    QVERIFY(!shell.Open("file:///etc/passwd"));
    QVERIFY(!shell.Open("javascript:alert(1)"));
  }
};

// Creates the GUI application object first, which the message boxes, the primary screen and the
// timers need.
QTEST_MAIN(ServicesTest)
#include "QtServices_test.moc"
