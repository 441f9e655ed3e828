// What a screen reader finds in the main window, read through Qt's accessibility interfaces as
// the desktop's accessibility bridge reads them: the window and its frames, the names of the
// thirteen boxes (no label replaces them), which boxes hold the result, the m³ caption, and what
// Calculate tells. (The offscreen platform has no accessibility bus, so Qt delivers no events
// here; that the bus hears of the result is shown by atspi/run.sh, which reads the real program
// over AT-SPI, and that Orca speaks it by orca/run.sh.)
#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/Program.h"
#include "engine/commonUnit.h"
#include "fakes/Fakes.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtServices.h"
#include "support/ModalCloser.h"
#include "support/ProgramRun.h"

namespace {

struct Named {
  const char* box;
  const char* name;
  const char* label;  // the unit caption drawn beside the box, as read
};

// In the order of the Tab key.
const Named kBoxes[] = {
    {"txtScfm", "Flow, SCFM", "SCFM"},
    {"txtM3min", "Flow, M³/min", "M³/min"},
    {"txtLpm", "Flow, LPM", "LPM"},
    {"txtLps", "Flow, LPS", "LPS"},
    {"txtCv", "Coefficient, CV", "CV"},
    {"txtKpa", "Inlet pressure (gauge), KPa", "KPa"},
    {"txtPsi", "Inlet pressure (gauge), PSI", "PSI"},
    {"txtSg", "Density, SG (air = 1)", "SG (air = 1)"},
    {"txtC", "Temperature, Deg C", "Deg C"},
    {"txtF", "Temperature, Deg F", "Deg F"},
    {"txtPdKpa", "Pressure drop, KPa", "KPa"},
    {"txtPdPsi", "Pressure drop, PSI", "PSI"},
    {"txtPercent", "Pressure drop, % of inlet (absolute)", "% of Inlet (Absolute)"},
};

QAccessibleInterface* Accessible(QWidget* widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (iface == nullptr) qFatal("no accessible interface");
  return iface;
}

}  // namespace

class ScreenReaderTest : public QObject, ProgramRun {
  Q_OBJECT

  ModalCloser closer;
  std::unique_ptr<platform::MemoryRegistryFactory> store;  // a first start in every test

 private slots:
  void initTestCase() { app::PrepareDesktop(); }

  void init() {
    store = std::make_unique<platform::MemoryRegistryFactory>();
    Start(*store);
    QVERIFY(QTest::qWaitForWindowExposed(&Main()));
    dialogs.shown.clear();
  }

  void cleanup() {
    program.reset();
    closer.seen.clear();
  }

  // A reader speaks a related label in place of the box's own name: "KPa" for both KPa boxes.
  void eachBoxIsNamedByItsFrameAndUnitAndNoLabelStandsInForTheName() {
    for (const Named& n : kBoxes) {
      QLineEdit* box = Box(n.box);
      QAccessibleInterface* iface = Accessible(box);
      QCOMPARE(iface->role(), QAccessible::EditableText);
      QCOMPARE(iface->text(QAccessible::Name), QString::fromUtf8(n.name));
      QVERIFY2(iface->relations(QAccessible::Label).isEmpty(), n.box);
      // The caption is still there to be read on its own.
      bool captionFound = false;
      for (QLabel* label : Main().findChildren<QLabel*>()) {
        captionFound = captionFound ||
                       (label->isVisible() &&
                        Accessible(label)->text(QAccessible::Name) == QString::fromUtf8(n.label));
        QVERIFY(label->buddy() != box);
      }
      QVERIFY2(captionFound, n.label);
    }
  }

  // A reader speaks the focus only inside an active window: the window reads as one, and no
  // panel inside it reads as a window (a QFrame reads as a window's frame by default).
  void theWindowIsTheOnlyWindowAndItsPanelsAreGroupings() {
    QAccessibleInterface* window = Accessible(&Main());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), Main().windowTitle());
    int panels = 0;
    for (QFrame* frame : Main().findChildren<QFrame*>()) {
      if (qobject_cast<QLabel*>(frame) != nullptr) continue;
      const QAccessible::Role role = Accessible(frame)->role();
      QVERIFY2(role != QAccessible::Border && role != QAccessible::Window,
               qPrintable(frame->objectName()));
      panels += role == QAccessible::Grouping;
    }
    QVERIFY(panels >= 8);  // the main panel, the mode panel and the six frames of values
    // A box is found inside a grouping inside the window, as the reader walks up from it.
    QAccessibleInterface* up = Accessible(Box("txtCv"))->parent();
    while (up != nullptr && up->role() != QAccessible::Grouping) up = up->parent();
    QVERIFY(up != nullptr);
  }

  // The m³ caption is drawn as "M /min" with a raised "3" on its own; a reader hears one
  // caption and finds no stray "3".
  void theCubicMetreCaptionReadsAsOneAndItsRaisedThreeIsHidden() {
    QAccessibleInterface* caption = Accessible(Widget(Frm().lblM3m));
    QCOMPARE(caption->text(QAccessible::Name), QString::fromUtf8("M³/min"));
    QAccessibleInterface* three = Accessible(Widget(Frm().lblSuperScript3));
    QVERIFY(three->state().invisible);
    QCOMPARE(three->text(QAccessible::Name), QString());
    // The other captions of the frame read as drawn.
    QCOMPARE(Accessible(Widget(Frm().lblScfm))->text(QAccessible::Name), QString("SCFM"));
    QVERIFY(!Accessible(Widget(Frm().lblScfm))->state().invisible);
  }

  // Left and Right on an open menu land on the next menu: a reader names it by its caption.
  void eachMenuOfTheBarIsNamedByItsCaption() {
    QStringList names;
    for (QAction* entry : Main().MenuBar()->actions()) {
      if (entry->menu() == nullptr) continue;
      QAccessibleInterface* menu = Accessible(entry->menu());
      QCOMPARE(menu->role(), QAccessible::PopupMenu);
      names << menu->text(QAccessible::Name);
      QVERIFY(!names.last().contains('&'));
    }
    QCOMPARE(names, QStringList({"About", "Contact", "Help", "Sizing"}));
  }

  void theResultFrameSaysItIsTheResultInEveryMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("flow") << 0 << QStringList{"txtScfm", "txtM3min", "txtLpm", "txtLps"};
    QTest::newRow("cv") << 1 << QStringList{"txtCv"};
    QTest::newRow("pd") << 2 << QStringList{"txtPdKpa", "txtPdPsi", "txtPercent"};
  }
  void theResultFrameSaysItIsTheResultInEveryMode() {
    QFETCH(int, mode);
    QFETCH(QStringList, results);
    const platform::RadioButton* buttons[] = {&Frm().rbFlow, &Frm().rbCV, &Frm().rbPd};
    ClickRadio(*buttons[mode]);
    QVERIFY(engine::State.calcType == engine::CalcType(mode));
    for (const Named& n : kBoxes) {
      const QString description = Accessible(Box(n.box))->text(QAccessible::Description);
      QCOMPARE(description, results.contains(n.box) ? QString("result") : QString());
    }
  }

  void calculateTellsTheResultOnTheNamedResultBox_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("told");
    // 100 psi inlet, 20 SCFM, 10 psi drop, CV 0.61.
    QTest::newRow("cv") << 1 << "txtCv"
                        << "result: Coefficient, CV 0.61";
    QTest::newRow("flow") << 0 << "txtScfm"
                          << "result: Flow, SCFM 19.89";
    QTest::newRow("pd") << 2 << "txtPdPsi"
                        << "result: Pressure drop, PSI 10.09";
  }
  void calculateTellsTheResultOnTheNamedResultBox() {
    QFETCH(int, mode);
    QFETCH(QString, box);
    QFETCH(QString, told);
    ClickRadio(Frm().rbCV);
    Type(Box("txtPsi"), "100");
    Type(Box("txtScfm"), "20");
    Type(Box("txtPdPsi"), "10");
    QTest::mouseClick(Widget(Frm().btnCalc), Qt::LeftButton);
    QCOMPARE(Box("txtCv")->text(), QString("0.61"));
    if (mode != 1) {
      const platform::RadioButton* buttons[] = {&Frm().rbFlow, &Frm().rbCV, &Frm().rbPd};
      ClickRadio(*buttons[mode]);  // the coefficient just found is now an input
    }
    QTest::mouseClick(Widget(Frm().btnCalc), Qt::LeftButton);
    QVERIFY2(dialogs.shown.empty(), dialogs.shown.empty() ? "" : dialogs.shown[0].text.c_str());

    QLineEdit* result = Box(box.toLatin1().constData());
    QAccessibleInterface* iface = Accessible(result);
    QCOMPARE(iface->text(QAccessible::Description), told);
    QVERIFY(told.endsWith(" " + result->text()));
    // Spoken wherever the focus is: the window's notification shows with the message.
    auto* announcer = Main().findChild<platform::qt::Announcer*>();
    QVERIFY(announcer != nullptr);
    QVERIFY(announcer->isVisible());
    QAccessibleInterface* note = Accessible(announcer);
    QCOMPARE(note->role(), QAccessible::Notification);
    QCOMPARE(note->text(QAccessible::Name), told);
    // A changed input empties the result: what was told no longer holds.
    Type(Box("txtPsi"), "5");
    QCOMPARE(result->text(), QString());
    QCOMPARE(iface->text(QAccessible::Description), QString("result"));
  }

  // A reader or an on-screen keyboard writes through the accessibility interface; the text
  // must reach the calculator as typed text does, not only the widget.
  void textWrittenThroughTheAccessibilityInterfaceIsTheBoxsText() {
    QAccessibleEditableTextInterface* psi = Accessible(Box("txtPsi"))->editableTextInterface();
    QVERIFY(psi != nullptr);
    psi->insertText(0, "100");
    QCOMPARE(Frm().txtPsi.GetText(), std::string("100"));
    QCOMPARE(Box("txtKpa")->text(), QString("689.00"));
    Accessible(Box("txtScfm"))->editableTextInterface()->replaceText(0, 0, "20");
    QCOMPARE(Frm().txtScfm.GetText(), std::string("20"));
    QCOMPARE(Box("txtLpm")->text(), QString("566.40"));
  }

  // On the focus a reader speaks a box's line as the runs of its text attributes cover it, and
  // "selected" after it when all of it is selected: every character must be in a run ("45.8
  // selected" was spoken for 45.88). A password's characters are not told.
  void aBoxIsReadWholeThroughItsTextRuns_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("password");
    QTest::newRow("number") << "45.88" << false << false;
    QTest::newRow("one character") << "7" << false << false;
    QTest::newRow("word of a result") << "yes" << true << false;
    QTest::newRow("words and brackets") << "0.3500 (xT 0.350)" << true << false;
    QTest::newRow("ends in a sign") << "-29.8 %" << true << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("password") << "secret" << false << true;
  }
  void aBoxIsReadWholeThroughItsTextRuns() {
    QFETCH(QString, value);
    QFETCH(bool, readOnly);
    QFETCH(bool, password);
    platform::qt::InstallAccessibleFactory();
    QLineEdit box(&Main());
    box.setReadOnly(readOnly);
    if (password) box.setEchoMode(QLineEdit::Password);
    box.setText(value);
    box.selectAll();
    QAccessibleInterface* iface = Accessible(&box);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->state().readOnly, readOnly);
    QCOMPARE(iface->state().passwordEdit, password);
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text != nullptr);
    const int n = static_cast<int>(value.size());
    QCOMPARE(text->characterCount(), n);
    const QString shown = password ? QString(n, QLatin1Char('*')) : value;
    QCOMPARE(text->text(0, n), shown);
    QCOMPARE(iface->text(QAccessible::Value), shown);

    // The runs, walked as a reader walks them.
    int first = -1;
    int last = 0;
    for (int offset = 0; offset < n;) {
      int start = -1;
      int end = -1;
      text->attributes(offset, &start, &end);
      QVERIFY2(start <= offset && offset < end, qPrintable(QString("offset %1").arg(offset)));
      if (first < 0) first = start;
      last = end;
      offset = std::max(end, offset + 1);
    }
    if (n > 0) QCOMPARE(text->text(first, last), shown);
    int start = -1;
    int end = -1;
    text->attributes(n, &start, &end);
    QCOMPARE(start, end);  // nothing past the end

    // All of it selected.
    QCOMPARE(text->selectionCount(), n > 0 ? 1 : 0);
    text->selection(0, &start, &end);
    QCOMPARE(end - start, n);
    QCOMPARE(text->text(start, end), shown);

    // The word and the sentence at the caret, with the caret after the last character.
    box.setCursorPosition(n);
    for (auto boundary :
         {QAccessible::WordBoundary, QAccessible::SentenceBoundary, QAccessible::LineBoundary}) {
      const QString at = text->textAtOffset(n, boundary, &start, &end);
      if (password || n == 0) {
        QCOMPARE(at, QString());
        continue;
      }
      QCOMPARE(end, n);
      QVERIFY(start < end);
      QCOMPARE(at, value.mid(start, end - start));
    }
  }

  void aFailedCalculationTellsNoResult() {
    ClickRadio(Frm().rbCV);
    Type(Box("txtScfm"), "20");
    QTest::keyClick(Box("txtPsi"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Box("txtPsi"), Qt::Key_Backspace);
    QTest::mouseClick(Widget(Frm().btnCalc), Qt::LeftButton);
    QVERIFY(!dialogs.shown.empty());  // the warning says what is missing
    QCOMPARE(Box("txtCv")->text(), QString());
    QCOMPARE(Accessible(Box("txtCv"))->text(QAccessible::Description), QString("result"));
    QVERIFY(!Main().findChild<platform::qt::Announcer*>()->isVisible());
  }
};

QTEST_MAIN(ScreenReaderTest)
#include "QtScreenReader_test.moc"
