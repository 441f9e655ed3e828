// The whole program under the offscreen platform, driven like a user through its real widgets:
// typing into the boxes, choosing the mode, Calculate / Clear / Exit and the close box, the
// menus and the viewers they open, the links, the window's frame, and a start over a settings
// file that holds a value the window cannot take.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/Program.h"
#include "engine/commonUnit.h"
#include "fakes/Fakes.h"
#include "platform/os/QtRegistry.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/LightPalette.h"
#include "platform/qt/Look.h"
#include "platform/qt/QtServices.h"
#include "support/ModalCloser.h"
#include "support/ProgramRun.h"
#include "support/Watchdog.h"
#include "window/Contact.h"

namespace {

using Values = std::map<std::string, std::string>;

const QString kTitle = "Brevanto - Air & Gas valve sizing calculator";
const std::string kKey = "Corvane\\alice";
const char* const kValueNames[] = {"calcType", "scfm", "cv", "sg", "psi", "degf", "pdpsi"};
const char* const kFlowBoxes[] = {"txtScfm", "txtM3min", "txtLpm", "txtLps"};

const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 255);
// Our windows keep their light colours whatever the desktop's palette.
QColor ButtonFace() {
  return platform::qt::LightPalette().color(QPalette::Button);
}
QColor WindowBackground() {
  return platform::qt::LightPalette().color(QPalette::Base);
}
QColor TextColor(const QLineEdit* box) {
  return box->palette().color(QPalette::Text);
}
QColor Background(const QLineEdit* box) {
  return box->palette().color(QPalette::Base);
}

// The stored values of the user's key, read through a wrapper of the given store.
Values ReadKey(platform::RegistryFactory& factory) {
  Values values;
  auto registry = factory.Create();
  registry->OpenKey(kKey, false);
  for (const char* name : kValueNames) values[name] = registry->ReadString(name);
  return values;
}

// The text of a viewer's rich-text box as a plain text view shows it: one line per line break.
QString AsDisplayed(const std::string& richText) {
  return platform::qt::FromBytes(richText).replace("\r\n", "\n");
}

QTextCharFormat FormatOfBlock(const QTextEdit& view, const QString& line) {
  for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
    if (b.text() == line) return b.begin().fragment().charFormat();
  }
  qFatal("no line %s", qPrintable(line));
}

}  // namespace

class ProgramTest : public QObject, ProgramRun {
  Q_OBJECT

  ModalCloser closer;  // the application's error box is a real one
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<platform::QtRegistryFactory> store;
  std::unique_ptr<platform::MemoryRegistryFactory> memory;
  platform::qt::QtDialogService realDialogs;  // real modal boxes, closed by `closer`
  int changes = 0;                            // OnChange runs counted by a test
  int shows = 0;                              // OnShow runs counted by a test

  template <typename W>
  W* Widget(const platform::Component& c) {
    auto* w = qobject_cast<W*>(ProgramRun::Widget(c));
    if (w == nullptr) qFatal("%s is not of the widget kind asked for", c.Name().c_str());
    return w;
  }
  QString ModelText(const QString& name) { return QString::fromStdString(Field(name).GetText()); }
  void Empty(QLineEdit* box) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
  }
  void Click(const platform::Component& c) {
    QTest::mouseClick(Widget<QWidget>(c), Qt::LeftButton);
  }
  // The inputs of the worked CV example: 100 psi inlet, 20 SCFM, 10 psi drop.
  void TypeInputs() {
    Type(Box(Frm().txtPsi), "100");
    Type(Box(Frm().txtScfm), "20");
    Type(Box(Frm().txtPdPsi), "10");
  }
  QMenu* Menu(int index) { return Main().MenuBar()->actions().at(index)->menu(); }
  QAction* HelpItem(const QString& caption) {
    for (QAction* a : Menu(2)->actions()) {
      if (a->text() == caption) return a;
    }
    qFatal("no Help item %s", qPrintable(caption));
  }
  // Runs the event loop as main() does; `action` runs inside it.
  int RunLoop(const std::function<void()>& action, Watchdog& watchdog) {
    QTimer::singleShot(0, action);
    const int code = QApplication::exec();
    return watchdog.fired ? -1 : code;
  }

 private slots:
  void initTestCase() { app::PrepareDesktop(); }

  void init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    store = std::make_unique<platform::QtRegistryFactory>(
        dir->filePath("brevanto/registry.ini").toStdString());
    memory = std::make_unique<platform::MemoryRegistryFactory>();
    dialogs.shown.clear();
    shell.opened.clear();
    changes = 0;
    shows = 0;
    Start(*store);
    QVERIFY(Active());
  }

  void cleanup() {
    program.reset();  // saves; a failure would show the error box
    memory.reset();
    store.reset();
    dir.reset();
    // Tests that expect a box take it out of `seen`.
    const size_t boxes = closer.seen.size();
    const int others = closer.rejectedOther;
    closer.seen.clear();
    closer.rejectedOther = 0;
    QCOMPARE(boxes, size_t{0});
    QCOMPARE(others, 0);
  }

  // --- Typing -------------------------------------------------------------------------------

  void typedKeysConvertIntoTheOtherFlowBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("flow");  // SCFM, m3/min, LPM, LPS afterwards
    // 1.23 SCFM: 1.23 x 0.02832 = 0.0348336 m3/min, 1.23 x 28.32 = 34.8336 LPM, / 60 = 0.58056 LPS.
    QTest::newRow("no third decimal") << "txtScfm"
                                      << "1.234" << QStringList{"1.23", "0.03", "34.83", "0.58"};
    // 12 SCFM: 0.33984, 339.84, 5.664.
    QTest::newRow("no letter") << "txtScfm"
                               << "1x2" << QStringList{"12", "0.34", "339.84", "5.66"};
    QTest::newRow("100 SCFM") << "txtScfm"
                              << "100" << QStringList{"100", "2.83", "2832.00", "47.20"};
    // 1 / 0.02832 = 35.3107 SCFM; x 28.32 gives 1000 LPM again.
    QTest::newRow("1 m3/min") << "txtM3min"
                              << "1" << QStringList{"35.31", "1", "1000.00", "16.67"};
    QTest::newRow("60 LPS") << "txtLps"
                            << "60" << QStringList{"127.12", "3.60", "3600.00", "60"};
  }
  void typedKeysConvertIntoTheOtherFlowBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QStringList, flow);
    QTest::keyClicks(Box(box), keys);
    for (int i = 0; i < 4; ++i) {
      const QString name = kFlowBoxes[i];
      QCOMPARE(Box(name)->text(), flow[i]);
      QCOMPARE(ModelText(name), flow[i]);
      QCOMPARE(TextColor(Box(name)), name == box ? kBlack : kGreen);
      if (name == box) QCOMPARE(Box(name)->cursorPosition(), flow[i].size());
    }
    QVERIFY(dialogs.shown.empty());
  }

  void aPointIntoAnEmptyBoxWritesZeroPointWithTheCaretBehindIt() {
    QLineEdit* scfm = Box(Frm().txtScfm);
    QTest::keyClick(scfm, '.');
    QCOMPARE(scfm->text(), QString("0."));
    QCOMPARE(scfm->cursorPosition(), 2);
    QCOMPARE(Frm().txtScfm.CaretPosition(), 2);
    for (const char* name : {"txtM3min", "txtLpm", "txtLps"}) {
      QCOMPARE(Box(name)->text(), QString("0.00"));
      QCOMPARE(TextColor(Box(name)), kGreen);
    }
    // The next digit lands behind the point: 0.5 SCFM is 0.01416 m3/min, 14.16 LPM, 0.236 LPS.
    QTest::keyClick(scfm, '5');
    QCOMPARE(scfm->text(), QString("0.5"));
    QCOMPARE(Box("txtM3min")->text(), QString("0.01"));
    QCOMPARE(Box("txtLpm")->text(), QString("14.16"));
    QCOMPARE(Box("txtLps")->text(), QString("0.24"));
  }

  // Backspace passes the key filter; Delete and paste are edits of the box that reach the model
  // as one change each, and pasted text passes no key filter.
  void backspaceDeleteAndPasteEachReachTheModelAsOneChange() {
    platform::EntryField& field = Frm().txtScfm;
    auto convert = field.OnChange;
    field.OnChange = [this, convert](platform::Component& c) {
      ++changes;
      convert(c);
    };
    QLineEdit* scfm = Box(field);
    QTest::keyClicks(scfm, "12");
    QCOMPARE(changes, 2);
    QTest::keyClick(scfm, Qt::Key_Backspace);
    QCOMPARE(scfm->text(), QString("1"));
    QCOMPARE(changes, 3);
    QCOMPARE(Box("txtLpm")->text(), QString("28.32"));

    QApplication::clipboard()->setText("20");
    QTest::keyClick(scfm, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ModelText("txtScfm"), QString("120"));
    QCOMPARE(field.CaretPosition(), 3);
    QCOMPARE(changes, 4);
    QCOMPARE(Box("txtLpm")->text(), QString("3398.40"));

    QTest::keyClick(scfm, Qt::Key_Home);
    QTest::keyClick(scfm, Qt::Key_Delete);
    QCOMPARE(ModelText("txtScfm"), QString("20"));
    QCOMPARE(changes, 5);
    QCOMPARE(Box("txtLpm")->text(), QString("566.40"));
    QVERIFY(dialogs.shown.empty());

    QApplication::clipboard()->setText("1x");
    QTest::keyClick(scfm, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(scfm, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ModelText("txtScfm"), QString("1x"));
    QCOMPARE(changes, 6);
    QCOMPARE(dialogs.shown.size(), size_t{1});
    QCOMPARE(dialogs.shown[0].text, std::string("The Flow rate that has been entered is invalid!"));
    QCOMPARE(dialogs.shown[0].kind, platform::DialogKind::Warning);
    QCOMPARE(Box("txtLpm")->text(), QString());
    field.OnChange = convert;
  }

  // Letters beyond 8 bits are typed keys like any other: the key filter refuses them silently,
  // and nothing of them reaches the box.
  void aLetterBeyondEightBitsIsRefusedLikeAnyOther() {
    QLineEdit* scfm = Box(Frm().txtScfm);
    QTest::keyClicks(scfm, "1");
    for (const QString& typed : {QString::fromUtf8("\u0436"), QString::fromUtf8("\u20ac"),
                                 QString::fromUtf8("\U0001F600"), QString::fromUtf8("5\u0436")}) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
      QApplication::sendEvent(scfm, &press);
      QVERIFY(press.isAccepted());
    }
    QCOMPARE(scfm->text(), QString("15"));
    QCOMPARE(ModelText("txtScfm"), QString("15"));
    QCOMPARE(Box("txtLpm")->text(), QString("424.80"));
    QVERIFY(dialogs.shown.empty());
  }

  // --- Modes ----------------------------------------------------------------------------------

  void aModeButtonRestylesTheFrames_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<QStringList>("inputs");  // the other two switchable frames
    const QStringList flow{"txtScfm", "txtM3min", "txtLpm", "txtLps"};
    const QStringList drop{"txtPdKpa", "txtPdPsi", "txtPercent"};
    const QStringList cv{"txtCv"};
    QTest::newRow("flow") << "rbFlow" << flow << cv + drop;
    QTest::newRow("cv") << "rbCV" << cv << flow + drop;
    QTest::newRow("pd") << "rbPd" << drop << flow + cv;
  }
  void aModeButtonRestylesTheFrames() {
    QFETCH(QString, button);
    QFETCH(QStringList, result);
    QFETCH(QStringList, inputs);
    platform::RadioButton* buttons[] = {&Frm().rbFlow, &Frm().rbCV, &Frm().rbPd};
    // Through the other two modes first, so that every row ends with a real switch.
    for (platform::RadioButton* rb : buttons) {
      if (QString::fromStdString(rb->Name()) != button) ClickRadio(*rb);
    }
    for (platform::RadioButton* rb : buttons) {
      if (QString::fromStdString(rb->Name()) == button) ClickRadio(*rb);
    }
    for (platform::RadioButton* rb : buttons) {
      const bool chosen = QString::fromStdString(rb->Name()) == button;
      QCOMPARE(rb->Checked(), chosen);
      QCOMPARE(Widget<QRadioButton>(*rb)->isChecked(), chosen);
    }
    for (const QString& name : result) {
      QVERIFY2(Box(name)->isReadOnly(), qPrintable(name));
      QCOMPARE(Background(Box(name)), ButtonFace());
      QCOMPARE(TextColor(Box(name)), kBlue);
    }
    const QStringList alwaysInputs{"txtPsi", "txtKpa", "txtSg", "txtF", "txtC"};
    for (const QString& name : inputs + alwaysInputs) {
      QVERIFY2(!Box(name)->isReadOnly(), qPrintable(name));
      QCOMPARE(Background(Box(name)), WindowBackground());
    }
    for (const QString& name : inputs) QCOMPARE(TextColor(Box(name)), kBlack);

    // A read-only result box takes no typing at all.
    for (const QString& name : result) {
      QTest::keyClicks(Box(name), "5.");
      QTest::keyClick(Box(name), Qt::Key_Backspace);
      QCOMPARE(Box(name)->text(), QString());
      QCOMPARE(ModelText(name), QString());
    }
    QVERIFY(dialogs.shown.empty());
  }

  // --- Calculate and Clear --------------------------------------------------------------------

  void calculateShowsTheCoefficientInTheReadOnlyResultBox() {
    TypeInputs();
    QCOMPARE(Box("txtPercent")->text(), QString("8.72"));  // 10 x 100 / 114.696
    Click(Frm().btnCalc);
    // 1200 SCFH / (sqrt(10 x 0.95641 x 114.696 / 530) x 1360) = 0.6133
    QCOMPARE(Box("txtCv")->text(), QString("0.61"));
    QCOMPARE(TextColor(Box("txtCv")), kBlue);
    QVERIFY(dialogs.shown.empty());

    QLineEdit* cv = Box("txtCv");
    QTest::keyClick(cv, Qt::Key_End);
    QTest::keyClicks(cv, "5");
    QTest::keyClick(cv, Qt::Key_Backspace);
    QTest::keyClick(cv, Qt::Key_Home);
    QTest::keyClick(cv, Qt::Key_Delete);
    QCOMPARE(cv->text(), QString("0.61"));
    QCOMPARE(ModelText("txtCv"), QString("0.61"));
  }

  void aMissingInputIsAskedForAndItsBoxGetsTheFocus_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::newRow("flow") << "txtScfm"
                          << "A flow rate is required for this calculation.";
    QTest::newRow("sg") << "txtSg"
                        << "A Specific Gravity value is required for this calculation.";
    QTest::newRow("inlet") << "txtPsi"
                           << "An Inlet pressure value is required for this calculation.";
    QTest::newRow("drop") << "txtPdPsi"
                          << "A Pressure drop value is required for this calculation.";
    QTest::newRow("temperature") << "txtF"
                                 << "A Temperature value is required for this calculation.";
  }
  void aMissingInputIsAskedForAndItsBoxGetsTheFocus() {
    QFETCH(QString, box);
    QFETCH(QString, message);
    TypeInputs();
    Empty(Box(box));
    QCOMPARE(ModelText(box), QString());
    Click(Frm().btnCalc);
    QCOMPARE(dialogs.shown.size(), size_t{1});
    QCOMPARE(QString::fromStdString(dialogs.shown[0].text), message);
    QCOMPARE(dialogs.shown[0].kind, platform::DialogKind::Warning);
    QCOMPARE(QApplication::focusWidget(), Box(box));
    QCOMPARE(Frm().FocusedControl(), &Field(box));
    QCOMPARE(Box("txtCv")->text(), QString());
  }

  // With the real dialog service the messages are modal boxes opened from inside the key and
  // click handling; when they close, the user goes on where the program put the focus.
  void realWarningBoxesOpenFromKeysAndClicksAndTheFocusStays() {
    Start(*store, &realDialogs);
    QVERIFY(Active());
    Type(Box("txtPsi"), "100");
    Type(Box("txtScfm"), "20");
    Click(Frm().btnCalc);
    QCOMPARE(closer.seen.size(), size_t{1});
    QCOMPARE(closer.seen[0].title, QString("Warning"));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Warning);
    QCOMPARE(closer.seen[0].text,
             QString("A Pressure drop value is required for this calculation."));
    QCOMPARE(closer.seen[0].buttons, QStringList{"OK"});
    // Which window becomes active when the box goes is the desktop's choice (the offscreen
    // platform picks none); once the main window is active again, the box has the focus.
    QCOMPARE(Main().focusWidget(), Box("txtPdPsi"));
    QVERIFY(Active());
    QCOMPARE(QApplication::focusWidget(), Box("txtPdPsi"));
    QTest::keyClicks(QApplication::focusWidget(), "10");
    QCOMPARE(Box("txtPdPsi")->text(), QString("10"));

    // A second minus in front of a negative temperature: the box's own check answers.
    QLineEdit* c = Box("txtC");
    c->setFocus();
    Empty(c);
    QTest::keyClicks(c, "-5");
    QCOMPARE(Box("txtF")->text(), QString("23.00"));
    QTest::keyClick(c, Qt::Key_Home);
    QTest::keyClick(c, '-');
    QCOMPARE(closer.seen.size(), size_t{2});
    QCOMPARE(closer.seen[1].text, QString("The temperature that has been entered is invalid!"));
    QCOMPARE(c->text(), QString("--5"));
    QCOMPARE(Box("txtF")->text(), QString());
    QVERIFY(Active());
    QTest::keyClick(c, Qt::Key_Home);
    QTest::keyClick(c, Qt::Key_Delete);
    QCOMPARE(c->text(), QString("-5"));
    QCOMPARE(Box("txtF")->text(), QString("23.00"));

    Click(Frm().btnCalc);
    QCOMPARE(closer.seen.size(), size_t{2});
    // At 23 deg F: 1200 / (sqrt(1096.96 / 483) x 1360) = 0.5855
    QCOMPARE(Box("txtCv")->text(), QString("0.59"));
    closer.seen.clear();
  }

  void clearRestoresTheDefaultsAndKeepsTheMode() {
    TypeInputs();
    Click(Frm().btnCalc);
    QCOMPARE(Box("txtCv")->text(), QString("0.61"));
    Empty(Box("txtSg"));
    Type(Box("txtSg"), "2");
    Empty(Box("txtF"));
    Type(Box("txtF"), "-5");
    QCOMPARE(Box("txtC")->text(), QString("-20.56"));

    Click(Frm().btnClear);
    for (platform::EntryField* field : Frm().All()) {
      const QString name = QString::fromStdString(field->Name());
      QString expected;
      if (name == "txtSg") expected = "1.00";
      if (name == "txtF") expected = "70.00";
      if (name == "txtC") expected = "21.11";
      QCOMPARE(Box(*field)->text(), expected);
    }
    QVERIFY(Widget<QRadioButton>(Frm().rbCV)->isChecked());
    QVERIFY(Box("txtCv")->isReadOnly());
    QCOMPARE(TextColor(Box("txtCv")), kBlue);
    QVERIFY(dialogs.shown.empty());
  }

  // --- Leaving and coming back ----------------------------------------------------------------

  void leavingSavesAndTheNextRunStartsThere_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit") << "Exit";
    QTest::newRow("close box") << "close box";
    QTest::newRow("Ctrl+Q") << "Ctrl+Q";
  }
  void leavingSavesAndTheNextRunStartsThere() {
    QFETCH(QString, how);
    TypeInputs();
    Click(Frm().btnCalc);
    QCOMPARE(Box("txtCv")->text(), QString("0.61"));

    Watchdog watchdog;
    const int code = RunLoop(
        [&] {
          if (how == "close box") {
            Main().close();
          } else if (how == "Ctrl+Q") {
            QTest::keyClick(Box("txtScfm"), Qt::Key_Q, Qt::ControlModifier);
          } else {
            Click(Frm().btnExit);
          }
        },
        watchdog);
    QCOMPARE(code, 0);
    // Nothing is written until the window goes.
    QCOMPARE(ReadKey(*store).at("calcType"), std::string());
    program.reset();

    platform::QtRegistryFactory reader(store->StorePath());
    const Values saved{{"calcType", "cv"}, {"scfm", "20"},    {"cv", "0.61"}, {"sg", "1.00"},
                       {"psi", "100"},     {"degf", "70.00"}, {"pdpsi", "10"}};
    QCOMPARE(ReadKey(reader), saved);
    QVERIFY(QFileInfo(QString::fromStdString(store->StorePath())).isFile());

    Start(*store);
    QVERIFY(Active());
    QVERIFY(Widget<QRadioButton>(Frm().rbCV)->isChecked());
    QCOMPARE(Box("txtScfm")->text(), QString("20.00"));
    QCOMPARE(Box("txtPsi")->text(), QString("100.00"));
    QCOMPARE(Box("txtPdPsi")->text(), QString("10.00"));
    QCOMPARE(Box("txtPercent")->text(), QString("8.72"));
    QCOMPARE(Box("txtSg")->text(), QString("1.00"));
    QCOMPARE(Box("txtF")->text(), QString("70.00"));
    QCOMPARE(Box("txtCv")->text(), QString("0.61"));  // calculated again, silently
    QCOMPARE(TextColor(Box("txtCv")), kBlue);
    QVERIFY(dialogs.shown.empty());
  }

  // The session manager's request to save (commitDataRequest): the whole set, at once, while
  // the program goes on; the save at the end then finds nothing changed.
  void aSaveWhileRunningStoresTheWholeSetAndTheProgramGoesOn() {
    TypeInputs();
    Click(Frm().btnCalc);
    program->SaveSettings();
    platform::QtRegistryFactory reader(store->StorePath());
    const Values saved{{"calcType", "cv"}, {"scfm", "20"},    {"cv", "0.61"}, {"sg", "1.00"},
                       {"psi", "100"},     {"degf", "70.00"}, {"pdpsi", "10"}};
    QCOMPARE(ReadKey(reader), saved);
    QVERIFY(Main().isVisible());
    Empty(Box("txtSg"));
    Type(Box("txtSg"), "1.5");
    program.reset();
    QCOMPARE(ReadKey(reader).at("sg"), std::string("1.5"));
    QVERIFY(dialogs.shown.empty());
  }

  // The event loop has ended when the settings are saved; the error box must still wait for
  // the user.
  void aSaveThatFailsAtTheEndIsShownInTheErrorBox() {
    Start(*memory);
    QVERIFY(Active());
    memory->openable = false;  // the store has gone since the start
    Watchdog watchdog;
    QCOMPARE(RunLoop([&] { Click(Frm().btnExit); }, watchdog), 0);
    program.reset();
    QVERIFY(!watchdog.fired);
    QCOMPARE(closer.seen.size(), size_t{1});
    QCOMPARE(closer.seen[0].title, kTitle);
    // "'" sorts before the full stop, so none is appended.
    QCOMPARE(closer.seen[0].text, QString("Failed to set data for 'calcType'"));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Critical);
    QCOMPARE(closer.seen[0].buttons, QStringList{"OK"});
    closer.seen.clear();
  }

  void aStoredTextThatIsNoNumberIsShownAtStartAndTheWindowStillOpens() {
    program.reset();
    {
      auto registry = store->Create();
      QVERIFY(registry->OpenKey(kKey, true));
      const Values bad{
          {"calcType", "cv"}, {"scfm", "20"}, {"psi", "100"}, {"degf", "-"}, {"pdpsi", "10"}};
      for (const auto& [name, text] : bad) registry->WriteString(name, text);
    }
    Watchdog watchdog;
    Start(*store);
    QVERIFY(!watchdog.fired);
    QCOMPARE(closer.seen.size(), size_t{1});
    QCOMPARE(closer.seen[0].title, kTitle);
    QCOMPARE(closer.seen[0].text, QString("'-' is not a valid floating point value."));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Critical);
    QCOMPARE(closer.seen[0].buttons, QStringList{"OK"});
    closer.seen.clear();

    QVERIFY(Active());
    QVERIFY(Main().isVisible());
    // Loaded up to the bad value; no calculation ran.
    QCOMPARE(Box("txtScfm")->text(), QString("20.00"));
    QCOMPARE(Box("txtPsi")->text(), QString("100.00"));
    QCOMPARE(Box("txtF")->text(), QString());
    QCOMPARE(Box("txtC")->text(), QString());
    QCOMPARE(Box("txtPdPsi")->text(), QString());
    QCOMPARE(Box("txtCv")->text(), QString());
    QVERIFY(dialogs.shown.empty());

    // The window works as usual afterwards, colours included.
    Type(Box("txtF"), "70");
    QCOMPARE(Box("txtC")->text(), QString("21.11"));
    QCOMPARE(TextColor(Box("txtC")), kGreen);
    program.reset();
    QCOMPARE(ReadKey(*store).at("degf"), std::string("70"));
  }

  // --- Menus, viewers and links ---------------------------------------------------------------

  // The window is built while its font is the application's, and the application font is the
  // program's again afterwards: the boxes show their own font, the menu popups the program's,
  // whatever font the desktop's theme chose.
  void theWindowIsBuiltInItsFontAndTheMenusTakeTheProgramsFont() {
    program.reset();
    const QFont desktop = QApplication::font();
    Start(*memory);
    QCOMPARE(QApplication::font(), desktop);
    const QFont box = Box("txtScfm")->font();
    const QFont model = platform::qt::ToQFont(Field("txtScfm").font);
    QCOMPARE(box.family(), model.family());
    QCOMPARE(box.pixelSize(), model.pixelSize());
    const QList<QMenu*> menus = Main().MenuBar()->findChildren<QMenu*>();
    QVERIFY(!menus.isEmpty());
    for (QMenu* menu : menus) {
      QCOMPARE(menu->font().family(), platform::qt::ProgramFont().family());
      QCOMPARE(menu->font().pixelSize(), platform::qt::ProgramFont().pixelSize());
    }
  }

  void theMenusReadAsLaidOutAndTheirTextLinesDoNothing() {
    auto texts = [](const QWidget& w) {
      QStringList list;
      for (QAction* a : w.actions()) list << (a->isSeparator() ? "<separator>" : a->text());
      return list;
    };
    // The bar's menus carry the mnemonics of Alt+A, Alt+C and Alt+H; they read as laid out.
    QCOMPARE(texts(*Main().MenuBar()), QStringList({"&About", "&Contact", "&Help", "&Sizing"}));

    const QStringList about = texts(*Menu(0));
    QCOMPARE(about.size(), 18);
    for (int i = 0; i < 18; ++i) QCOMPARE(about[i].isEmpty(), i == 7 || i == 12);
    QCOMPARE(about[0], QString("This calculator is intended to aid in the"));
    QCOMPARE(about[10], QString("can be accepted by the Author or by"));
    QCOMPARE(about[11], QString("Tarnwick"));
    QCOMPARE(about[17], QString("Email: ") + window::ContactSettings::AuthorEmailAddress);
    const QStringList contact = texts(*Menu(1));
    QCOMPARE(contact.size(), 5);
    QCOMPARE(contact[0], QString("Brevanto - Air and Gas Valve sizing calculator"));
    QCOMPARE(contact[3], QString("Tel ") + window::ContactSettings::MakerPhoneNumbers);
    // The design's two Help items, then the program's own about box.
    QCOMPARE(texts(*Menu(2)),
             QStringList({"Using the calculator", "Glossary of terms", "About Brevanto"}));

    for (int i = 0; i < 17; ++i) Menu(0)->actions().at(i)->trigger();
    for (QAction* a : Menu(1)->actions()) a->trigger();
    QVERIFY(shell.opened.empty());
    QVERIFY(dialogs.shown.empty());
    QCOMPARE(program->HelpWindow(), nullptr);
    QCOMPARE(program->GlossaryWindow(), nullptr);
  }

  void theHelpItemOpensOneHelpWindowRebuiltAtEveryShow() {
    viewers::TfrmHelp& help = program->frmHelp();
    auto show = help.OnShow;
    help.OnShow = [this, show](platform::Component& c) {
      ++shows;
      show(c);
    };
    QAction* item = HelpItem("Using the calculator");
    QCOMPARE(program->HelpWindow(), nullptr);
    item->trigger();
    platform::qt::FormWindow* window = program->HelpWindow();
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(shows, 1);
    QCOMPARE(window->windowTitle(), QString("Brevanto - Air & Gas valve sizing calculator - Help"));
    // The show gives the covered box the focus; the box passes the keyboard focus on to the
    // text that covers it, so a screen reader lands on the text, and the box itself is hidden
    // from readers (its "txtFocus" is never read out). The text is read-only with a caret.
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* view = window->findChild<QTextEdit*>("rtfHelp");
    QVERIFY(view != nullptr);
    auto* holder = window->findChild<QLineEdit*>("txtFocus");
    QCOMPARE(holder->focusProxy(), view);
    QCOMPARE(QApplication::focusWidget(), view);
    QAccessibleInterface* hidden = QAccessible::queryAccessibleInterface(holder);
    QVERIFY(hidden->state().invisible);
    QCOMPARE(hidden->text(QAccessible::Name), QString());
    QCOMPARE(hidden->textInterface(), nullptr);
    QVERIFY(view->isReadOnly());
    QVERIFY(view->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    const QString text = AsDisplayed(help.rtfHelp.Text());
    QVERIFY(text.startsWith("General\n  This calculator is designed"));
    QTRY_COMPARE(view->toPlainText(), text);
    QCOMPARE(view->document()->blockCount(), 57 + 1);  // every line ends with a break
    const QTextCharFormat heading = FormatOfBlock(*view, "Calculating");
    const QTextCharFormat body = FormatOfBlock(*view, "  The results are displayed as blue text");
    QCOMPARE(heading.foreground().color(), kBlue);
    QCOMPARE(body.foreground().color(), platform::qt::LightPalette().color(QPalette::WindowText));
    QVERIFY2(heading.font().pixelSize() > body.font().pixelSize(),
             qPrintable(
                 QString("%1 / %2").arg(heading.font().pixelSize()).arg(body.font().pixelSize())));

    // Chosen again while open: the same window, and the text is not built again.
    view->moveCursor(QTextCursor::End);
    const int end = view->textCursor().position();
    QVERIFY(end > 0);
    item->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(program->HelpWindow(), window);
    QCOMPARE(shows, 1);
    QCOMPARE(view->textCursor().position(), end);
    int helpWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) helpWindows += w->objectName() == "frmHelp";
    QCOMPARE(helpWindows, 1);

    // Closing hides it; the next show builds the text again.
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(!help.Visible());
    item->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(program->HelpWindow(), window);
    QCOMPARE(shows, 2);
    QTRY_COMPARE(view->textCursor().position(), 0);
    QCOMPARE(view->toPlainText(), text);
    help.OnShow = show;
  }

  void bothViewersCanBeOpenWhileTheMainWindowWorks() {
    HelpItem("Using the calculator")->trigger();
    HelpItem("Glossary of terms")->trigger();
    platform::qt::FormWindow* help = program->HelpWindow();
    platform::qt::FormWindow* gloss = program->GlossaryWindow();
    QVERIFY(help != nullptr && gloss != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QVERIFY(QTest::qWaitForWindowExposed(gloss));
    QVERIFY(help->isVisible() && gloss->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(gloss->windowTitle(), QString("Glossary of terms used"));
    QCOMPARE(gloss->findChild<QLabel*>("lblGloss")->text(),
             QString(" Terms are shown in the order that they appear."));

    auto* view = gloss->findChild<QTextEdit*>("rtfGloss");
    QVERIFY(view != nullptr);
    const QString text = AsDisplayed(program->frmGloss().rtfGloss.Text());
    QVERIFY(text.startsWith("SCFM\n  Standard cubic feet per minute of flow\n"));
    QTRY_COMPARE(view->toPlainText(), text);
    QCOMPARE(view->document()->blockCount(), 50 + 1);
    const QTextCharFormat heading = FormatOfBlock(*view, "Pressure (gauge)");
    const QTextCharFormat body = FormatOfBlock(*view, "  Kilopascals of pressure");
    QCOMPARE(heading.foreground().color(), kGreen);
    QCOMPARE(body.foreground().color(), platform::qt::LightPalette().color(QPalette::WindowText));
    QCOMPARE(heading.font().pixelSize(), body.font().pixelSize());

    // The main window takes input and calculates with both viewers open.
    QVERIFY(Active());
    TypeInputs();
    Click(Frm().btnCalc);
    QCOMPARE(Box("txtCv")->text(), QString("0.61"));
    QVERIFY(help->isVisible() && gloss->isVisible());
  }

  void theLinksHandTheirAddressesToTheShell_data() {
    using S = window::ContactSettings;
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("caption");  // of the label; empty for the menu line
    QTest::addColumn<QString>("target");
    QTest::newRow("web link") << "lblWeblink" << S::MakerWebAddress
                              << QString("http:\\\\") + S::MakerWebAddress;
    QTest::newRow("mail link") << "lblEmailLink" << S::MakerEmailAddress
                               << QString("mailto:") + S::MakerEmailAddress;
    QTest::newRow("last About line") << ""
                                     << "" << QString("mailto:") + S::AuthorEmailAddress;
  }
  void theLinksHandTheirAddressesToTheShell() {
    QFETCH(QString, link);
    QFETCH(QString, caption);
    QFETCH(QString, target);
    if (link.isEmpty()) {
      Menu(0)->actions().last()->trigger();
    } else {
      auto* label = Main().findChild<QLabel*>(link);
      QVERIFY(label != nullptr);
      QCOMPARE(label->text(), caption);
      QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
      QTest::mouseClick(label, Qt::LeftButton);
    }
    QCOMPARE(shell.opened.size(), size_t{1});
    QCOMPARE(QString::fromStdString(shell.opened[0]), target);
    QVERIFY(dialogs.shown.empty());
  }

  // --- The window -----------------------------------------------------------------------------

  // From the checked radio button through the frames: in both pressure frames KPa before PSI,
  // Deg C before Deg F; read-only boxes stay in the order.
  void tabGoesFromTheModeThroughTheBoxesToTheButtons() {
    Widget<QRadioButton>(Frm().rbCV)->setFocus();
    QStringList visited;
    for (int i = 0; i < 17; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({"txtScfm", "txtM3min", "txtLpm", "txtLps", "txtCv", "txtKpa",
                                   "txtPsi", "txtSg", "txtC", "txtF", "txtPdKpa", "txtPdPsi",
                                   "txtPercent", "btnCalc", "btnClear", "btnExit", "rbCV"}));
  }

  // Only the checked mode button is a tab stop: the window starts on it, Tab leaves it for
  // txtScfm and Shift+Tab comes back to it, whichever mode was stored or chosen since.
  void onlyTheCheckedModeButtonIsATabStop_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("button");
    QTest::newRow("cv, the default") << ""
                                     << "rbCV";
    QTest::newRow("flow") << "flow"
                          << "rbFlow";
    QTest::newRow("pd") << "pd"
                        << "rbPd";
  }
  void onlyTheCheckedModeButtonIsATabStop() {
    QFETCH(QString, stored);
    QFETCH(QString, button);
    program.reset();
    {
      auto registry = store->Create();
      QVERIFY(registry->OpenKey(kKey, true));
      registry->WriteString("calcType", stored.toStdString());
    }
    Start(*store);
    QVERIFY(Active());
    auto* checked = Main().findChild<QRadioButton*>(button);
    QVERIFY(checked != nullptr && checked->isChecked());
    QCOMPARE(QApplication::focusWidget(), checked);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Box("txtScfm"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), checked);
    // Backwards out of the group: round to Exit, and forwards again onto the checked button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Widget<QWidget>(Frm().btnExit));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), checked);
    // Space on it changes nothing: the mode stays.
    QTest::keyClick(checked, Qt::Key_Space);
    for (platform::RadioButton* rb : {&Frm().rbFlow, &Frm().rbCV, &Frm().rbPd}) {
      QCOMPARE(rb->Checked(), QString::fromStdString(rb->Name()) == button);
    }

    // A mode chosen with the mouse becomes the stop.
    ClickRadio(Frm().rbPd);
    Box("txtScfm")->setFocus();
    QTest::keyClick(Box("txtScfm"), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Widget<QWidget>(Frm().rbPd));
    QVERIFY(dialogs.shown.empty());
  }

  // Return and Enter in a box calculate, as a default button would; what the boxes hold stays.
  void returnOrEnterInABoxCalculates_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return in the drop") << "txtPdPsi" << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter in SG") << "txtSg" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Return in the result") << "txtCv" << int(Qt::Key_Return) << int(Qt::NoModifier);
  }
  void returnOrEnterInABoxCalculates() {
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TypeInputs();
    QStringList before;
    for (platform::EntryField* f : Frm().All()) before << Box(*f)->text();
    QCOMPARE(Box("txtCv")->text(), QString());
    Box(box)->setFocus();
    QTest::keyClick(Box(box), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Box("txtCv")->text(), QString("0.61"));
    QStringList after;
    for (platform::EntryField* f : Frm().All()) after << Box(*f)->text();
    before[4] = "0.61";  // txtCv, the result
    QCOMPARE(after, before);
    QCOMPARE(QApplication::focusWidget(), Box(box));
    QVERIFY(dialogs.shown.empty());

    // With an input missing, its warning comes as from the button.
    Empty(Box("txtSg"));
    QTest::keyClick(Box("txtSg"), Qt::Key_Return);
    QCOMPARE(dialogs.shown.size(), size_t{1});
    QCOMPARE(dialogs.shown[0].text,
             std::string("A Specific Gravity value is required for this calculation."));
  }

  // F1 opens the help viewer from anywhere in the main window; Escape closes a viewer.
  void f1OpensTheHelpAndEscapeClosesAViewer_data() {
    QTest::addColumn<bool>("glossary");
    QTest::newRow("help") << false;
    QTest::newRow("glossary") << true;
  }
  void f1OpensTheHelpAndEscapeClosesAViewer() {
    QFETCH(bool, glossary);
    platform::qt::FormWindow* window = nullptr;
    if (glossary) {
      HelpItem("Glossary of terms")->trigger();
      window = program->GlossaryWindow();
    } else {
      QTest::keyClick(Box("txtScfm"), Qt::Key_F1);
      window = program->HelpWindow();
    }
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(window->windowTitle(), glossary ? QString("Glossary of terms used")
                                             : QString("Brevanto - Air & Gas valve sizing "
                                                       "calculator - Help"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QVERIFY(!(glossary ? program->frmGloss().Visible() : program->frmHelp().Visible()));
    // Escape in the main window closes nothing.
    QVERIFY(Active());
    QTest::keyClick(Box("txtScfm"), Qt::Key_Escape);
    QVERIFY(Main().isVisible());
    QVERIFY(dialogs.shown.empty());
    QVERIFY(closer.seen.empty());
  }

  // Alt and a menu's letter opens that menu from any box, typing nothing; the help item shows
  // its key, F1.
  void theMenusOpenWithAltAndTheirLetterAndShowTheirKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("menu");
    QTest::newRow("Alt+A") << int(Qt::Key_A) << 0;
    QTest::newRow("Alt+C") << int(Qt::Key_C) << 1;
    QTest::newRow("Alt+H") << int(Qt::Key_H) << 2;
  }
  void theMenusOpenWithAltAndTheirLetterAndShowTheirKeys() {
    QFETCH(int, key);
    QFETCH(int, menu);
    QCOMPARE(HelpItem("Using the calculator")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(HelpItem("Glossary of terms")->shortcut(), QKeySequence());
    QLineEdit* scfm = Box("txtScfm");
    scfm->setFocus();
    QTest::keyClick(scfm, Qt::Key(key), Qt::AltModifier);
    QTRY_VERIFY(Menu(menu)->isVisible());
    for (int other = 0; other < 3; ++other) QCOMPARE(Menu(other)->isVisible(), other == menu);
    QTest::keyClick(Menu(menu), Qt::Key_Escape);
    QTest::keyClick(Main().MenuBar(), Qt::Key_Escape);
    QTRY_VERIFY(!Menu(menu)->isVisible());
    QCOMPARE(scfm->text(), QString());
    QVERIFY(dialogs.shown.empty());
  }

  // Help, "About Brevanto": the desktop's usual about box, with the version, the licence and
  // links that go to the shell.
  void aboutBrevantoShowsTheVersionTheLicenceAndLinks() {
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
        emit label->linkActivated("https://go.tarnwick.example/");
      }
    });
    HelpItem("About Brevanto")->trigger();
    QCOMPARE(closer.seen.size(), size_t{1});
    const SeenBox about = closer.seen[0];
    closer.seen.clear();
    QCOMPARE(about.title, QString("About Brevanto"));
    QCOMPARE(about.buttons, QStringList{"OK"});
    QVERIFY2(QRegularExpression("Brevanto \\d+\\.\\d+\\.\\d+").match(about.text).hasMatch(),
             qPrintable(about.text));
    for (const char* part : {"MIT", "NO WARRANTY", "valve", "href=\"https://go.tarnwick.example/\"",
                             "href=\"mailto:author@tarnwick.example\""}) {
      QVERIFY2(about.text.contains(part), part);
    }
    QCOMPARE(shell.opened, std::vector<std::string>{"https://go.tarnwick.example/"});
    QVERIFY(dialogs.shown.empty());
  }

  // F10, or Alt pressed and let go alone, opens the first menu; the arrows go on from there.
  void theMenusOpenFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("F10") << int(Qt::Key_F10);
    QTest::newRow("Alt") << int(Qt::Key_Alt);
  }
  void theMenusOpenFromTheKeyboard() {
    QFETCH(int, key);
    QLineEdit* scfm = Box("txtScfm");
    scfm->setFocus();
    QTest::keyClick(scfm, Qt::Key(key), key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier);
    QTRY_VERIFY(Menu(0)->isVisible());
    QCOMPARE(Main().MenuBar()->activeAction(), Main().MenuBar()->actions().at(0));
    QTest::keyClick(Menu(0), Qt::Key_Right);
    QTRY_VERIFY(Menu(1)->isVisible());
    QTest::keyClick(Menu(1), Qt::Key_Right);
    QTRY_VERIFY(Menu(2)->isVisible());
    // Down to the Help item "Glossary of terms" and Return: the glossary opens.
    for (int i = 0; i < 3 && Menu(2)->activeAction() != HelpItem("Glossary of terms"); ++i) {
      QTest::keyClick(Menu(2), Qt::Key_Down);
    }
    QCOMPARE(Menu(2)->activeAction(), HelpItem("Glossary of terms"));
    QTest::keyClick(Menu(2), Qt::Key_Return);
    QTRY_VERIFY(program->GlossaryWindow() != nullptr && program->GlossaryWindow()->isVisible());
    QVERIFY(!Menu(2)->isVisible());
    QCOMPARE(scfm->text(), QString());
    QVERIFY(dialogs.shown.empty());
  }

  void theWindowIsCentredOnTheDesktop() {
    const QRect screen = Main().screen()->availableGeometry();
    QVERIFY(qAbs(Main().geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(Main().geometry().center().y() - screen.center().y()) <= 1);
  }

  void theWindowHasAFixedClientAreaBelowTheMenuBarAndItsCaption() {
    platform::qt::FormWindow& w = Main();
    QCOMPARE(w.windowTitle(), QString(" Brevanto - Air & Gas valve sizing calculator"));
    QCOMPARE(QString::fromStdString(application.Title()), kTitle);
    const int menuHeight = w.MenuBar()->height();
    QVERIFY(menuHeight > 0);
    QCOMPARE(w.ClientArea()->geometry(), QRect(0, menuHeight, 448, 406));
    QCOMPARE(w.size(), QSize(448, 406 + menuHeight));
    QCOMPARE(Widget<QWidget>(Frm().pnlMain)->geometry(), QRect(0, 1, 448, 405));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    w.resize(600, 500);
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), QSize(448, 406 + menuHeight));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(w.windowFlags() & Qt::WindowSystemMenuHint);
  }
};

QTEST_MAIN(ProgramTest)
#include "QtProgram_test.moc"
