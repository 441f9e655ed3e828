// The Sizing menu of the whole program: the IEC 60534-2-1 check window made only when first
// opened, following the main window as the user types, with accessible names and a verdict a
// screen reader can find; its choices kept under their own key of the store; the summary on the
// clipboard; the sizing record as a one-page PDF (read back with pdftotext and pdfinfo) and CSV
// rows that brevanto-size reads back to the same results.
//
// With BREVANTO_SCREENSHOT_DIR set, the check window is saved there as iec-check.png.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/CheckWindow.h"
#include "app/PrintModule.h"
#include "app/Program.h"
#include "check/CheckSettings.h"
#include "engine/commonUnit.h"
#include "fakes/Fakes.h"
#include "support/ModalCloser.h"
#include "support/ProgramRun.h"

namespace {

QString Run(const QString& program, const QStringList& args, int* status = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000)) qFatal("%s did not finish", qPrintable(program));
  if (status) *status = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// The files mapped into this process.
QString MappedLibraries() {
  QFile maps("/proc/self/maps");
  if (!maps.open(QIODevice::ReadOnly)) qFatal("cannot read /proc/self/maps");
  return QString::fromUtf8(maps.readAll());
}

// The text of a PDF's pages, laid out, without the line that carries the time it was made.
QString PdfText(const QString& pdf) {
  QString text = Run("pdftotext", {"-layout", pdf, "-"});
  text.remove(QRegularExpression("Date: [^\\n]*"));
  return text;
}

double Luminance(const QColor& c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class SizingCheckTest : public QObject, ProgramRun {
  Q_OBJECT

  ModalCloser closer;
  std::unique_ptr<platform::MemoryRegistryFactory> store;

  QAction* SizingAction(const QString& caption) {
    for (QAction* top : Main().MenuBar()->actions()) {
      if (top->text() != "&Sizing" || !top->menu()) continue;
      for (QAction* a : top->menu()->actions())
        if (a->text() == caption) return a;
    }
    return nullptr;
  }

  // CV mode, 500 SCFM of air at 100 psig and 70 F through a 40 % drop (45.88 psi).
  void EnterLowXtCase() {
    ClickRadio(Frm().rbCV);
    Type(Frm().txtPsi, "100");
    Type(Frm().txtScfm, "500");
    Type(Frm().txtPdPsi, "45.88");
  }

  void SetStyle(app::CheckWindow& w, const char* style) {
    const int i = w.StyleBox()->findData(QString(style));
    QVERIFY(i >= 0);
    w.StyleBox()->setCurrentIndex(i);
  }

 private slots:
  void init() {
    store = std::make_unique<platform::MemoryRegistryFactory>();
    Start(*store);
    QVERIFY(QTest::qWaitForWindowExposed(&Main()));
  }

  void cleanup() {
    program.reset();
    closer.seen.clear();
  }

  void theMenuComesAfterTheDesignsAndCostsNothingUntilUsed() {
    const QList<QAction*> bar = Main().MenuBar()->actions();
    QVERIFY(!bar.isEmpty());
    QCOMPARE(bar.last()->text(), QString("&Sizing"));
    QVERIFY(bar.size() >= 2);
    QCOMPARE(bar.at(bar.size() - 2)->text(), QString("&Help"));
    QCOMPARE(SizingAction("&IEC 60534-2-1 check")->shortcut(), QKeySequence("Ctrl+I"));
    QCOMPARE(SizingAction("&Copy sizing summary")->shortcut(), QKeySequence("Ctrl+Shift+C"));
    QCOMPARE(SizingAction(QString::fromUtf8("Save sizing &record\u2026"))->shortcut(),
             QKeySequence("Ctrl+Shift+S"));
    QCOMPARE(SizingAction(QString::fromUtf8("&Print sizing record\u2026"))->shortcut(),
             QKeySequence("Ctrl+P"));
    // Qt's print support is not in the process until a record is printed.
    QVERIFY2(!MappedLibraries().contains("libQt6PrintSupport"), qPrintable(MappedLibraries()));
    // Nothing of the check is made at start-up.
    QVERIFY(program->CheckView() == nullptr);
    QVERIFY(QApplication::topLevelWidgets().size() > 0);
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY(dynamic_cast<app::CheckWindow*>(w) == nullptr);
  }

  void theCheckFollowsTheMainWindowAndJudges() {
    QVERIFY(Active());
    QTest::keyClick(&Main(), Qt::Key_I, Qt::ControlModifier);
    app::CheckWindow* w = program->CheckView();
    QVERIFY(w != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    SetStyle(*w, "butterfly");
    QVERIFY(w->VerdictLabel()->text().startsWith("Waiting for a flow"));

    EnterLowXtCase();
    // The check follows after the keystroke's changes, on the next turn of the loop.
    QTRY_VERIFY(w->VerdictLabel()->text().contains("design shows no caution"));
    QVERIFY(w->VerdictLabel()->text().contains("may be too small"));
    QCOMPARE(w->Outcome().verdict, check::Verdict::Disagree);
    QCOMPARE(w->ResultLabel(0)->text(), QString("CV:"));
    QCOMPARE(w->ResultBox(0)->text(), QString::fromStdString(w->Outcome().lines[0].value));
    // A screen reader reads the verdict by its caption and its text.
    QAccessibleInterface* verdict = QAccessible::queryAccessibleInterface(w->VerdictLabel());
    QCOMPARE(verdict->text(QAccessible::Name), w->VerdictLabel()->text());
    QVERIFY(verdict->state().focusable);
    // The main window was not touched: no result was written, nothing stored.
    QVERIFY(Frm().txtCv.GetText().empty());

    // The verdict is spoken where the user works, and read again at its own Tab stop: Tab goes
    // from the valve style through the boxes in use and the results to the verdict, then Close.
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    SetStyle(*w, "globe");
    SetStyle(*w, "butterfly");
    QTRY_COMPARE(w->Announced(), "Verdict: " + w->VerdictLabel()->text());
    w->StyleBox()->setFocus();
    QList<QWidget*> chain{w->StyleBox()};
    while (chain.size() < 20 && chain.last() != w->VerdictLabel()) {
      QTest::keyClick(chain.last(), Qt::Key_Tab);
      QTRY_VERIFY(QApplication::focusWidget() != chain.last());
      chain << QApplication::focusWidget();
    }
    QCOMPARE(chain.last(), static_cast<QWidget*>(w->VerdictLabel()));
    QCOMPARE(chain.at(1), static_cast<QWidget*>(w->ZChoiceBox()));  // the typed xT is greyed
    // The valve's size and its two pipes, then a box per result line, then the verdict.
    QCOMPARE(chain.at(2), static_cast<QWidget*>(w->ValveSizeBox()));
    QCOMPARE(chain.size(), 6 + static_cast<int>(w->Outcome().lines.size()));
    QTest::keyClick(w->VerdictLabel(), Qt::Key_Tab);
    auto* close = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY(close != nullptr && close->text() == "Close");

    // Every box of the check says what it is, by the caption that points at it.
    for (QWidget* box : w->findChildren<QWidget*>()) {
      if (!qobject_cast<QLineEdit*>(box) && !qobject_cast<QComboBox*>(box)) continue;
      if (!box->isVisible()) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
      QVERIFY(a != nullptr);
      QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(box->objectName()));
      if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        const auto labels = a->relations(QAccessible::Label);
        QVERIFY2(!labels.isEmpty(), qPrintable(edit->accessibleName()));
        QCOMPARE(labels.first().first->text(QAccessible::Name), edit->accessibleName() + ":");
      }
    }

    // The decimal key types the point; letters are refused.
    const int typed = w->StyleBox()->findData(QString(check::kTypedXt));
    w->StyleBox()->setCurrentIndex(typed);
    w->XtBox()->clear();
    QTest::keyClicks(w->XtBox(), "0a.5.0");
    QCOMPARE(w->XtBox()->text(), QString("0.50"));
    QTRY_VERIFY(QString::fromStdString(w->Outcome().lines[3].value).contains("(xT 0.500)"));

    if (qEnvironmentVariableIsSet("BREVANTO_SCREENSHOT_DIR")) {
      SetStyle(*w, "butterfly");
      QCoreApplication::processEvents();
      const QString path = qEnvironmentVariable("BREVANTO_SCREENSHOT_DIR") + "/iec-check.png";
      QVERIFY(w->grab().save(path));
    }

    // A calculation in the main window: the design's result follows, and still differs.
    QTest::mouseClick(Widget(Frm().btnCalc), Qt::LeftButton);
    QTRY_COMPARE(QString::fromStdString(w->Outcome().design.resultText), Box(Frm().txtCv)->text());
  }

  // The verdict wraps to the label's width: at no width may a line begin with a number or end
  // with one whose unit went to the next line ("-29.8" above "%, more than 5 %").
  void theVerdictNeverPartsANumberFromItsUnit() {
    EnterLowXtCase();
    program->ShowCheck();
    app::CheckWindow* w = program->CheckView();
    SetStyle(*w, "butterfly");
    QTRY_VERIFY(w->Outcome().verdict == check::Verdict::Disagree);
    QLabel* label = w->VerdictLabel();
    QVERIFY(label->text().contains('%'));
    label->ensurePolished();
    const QRegularExpression startsWithNumber("^[(\\[]?[+-]?[0-9]");
    const QRegularExpression endsWithNumber("[0-9]$");
    int breaks = 0;
    for (int width = 100; width <= 800; ++width) {
      QTextLayout layout(label->text(), label->font());
      QTextOption option;
      option.setWrapMode(QTextOption::WordWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      QStringList lines;
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << label->text().mid(line.textStart(), line.textLength()).trimmed();
      }
      layout.endLayout();
      for (qsizetype i = 1; i < lines.size(); ++i) {
        ++breaks;
        QVERIFY2(!lines[i - 1].contains(endsWithNumber) && !lines[i].contains(startsWithNumber),
                 qPrintable(
                     QString("at %1 px: \"%2\" | \"%3\"").arg(width).arg(lines[i - 1], lines[i])));
      }
    }
    QVERIFY(breaks > 700);  // the text did wrap, at every width
  }

  // On a dark desktop the check keeps the program's light palette: every text it shows, the
  // verdict's red included, reads at 4.5:1 or better against what it is drawn on.
  void theCheckIsReadableOnADarkDesktop() {
    const QPalette desktop = QApplication::palette();
    const QColor face(53, 53, 53), text(230, 230, 230);
    QPalette dark(text, face, face.lighter(150), face.darker(150), face.darker(120), text,
                  QColor(30, 30, 30));
    QApplication::setPalette(dark);
    EnterLowXtCase();
    program->ShowCheck();
    app::CheckWindow* w = program->CheckView();
    SetStyle(*w, "butterfly");
    QTRY_VERIFY(w->Outcome().verdict == check::Verdict::Disagree);
    double weakest = 100;
    for (QWidget* c : w->findChildren<QWidget*>()) {
      if (!c->isVisible()) continue;
      QColor ink, paper;
      if (auto* box = qobject_cast<QLineEdit*>(c)) {
        if (!box->isEnabled() || box->text().isEmpty()) continue;
        ink = box->palette().color(QPalette::Text);
        paper = box->palette().color(QPalette::Base);
      } else if (auto* label = qobject_cast<QLabel*>(c)) {
        if (label->text().isEmpty()) continue;
        // The verdict's colour is its style sheet's.
        ink = label == w->VerdictLabel()
                  ? (w->Outcome().verdict == check::Verdict::Agree ? QColor(0, 0x5a, 0)
                                                                   : QColor(0xa0, 0, 0))
                  : label->palette().color(QPalette::WindowText);
        paper = w->palette().color(QPalette::Window);
      } else {
        continue;
      }
      const double ratio = Contrast(ink, paper);
      weakest = std::min(weakest, ratio);
      QVERIFY2(
          ratio >= 4.5,
          qPrintable(QString("%1 on %2: %3").arg(ink.name(), paper.name()).arg(ratio, 0, 'f', 2)));
    }
    qInfo("weakest text contrast in the check window: %.2f:1", weakest);
    QVERIFY(w->palette().color(QPalette::Window).lightness() > 200);
    if (qEnvironmentVariableIsSet("BREVANTO_SCREENSHOT_DIR")) {
      QVERIFY(QTest::qWaitForWindowExposed(w));
      const QString path = qEnvironmentVariable("BREVANTO_SCREENSHOT_DIR") + "/iec-dark.png";
      QVERIFY(w->grab().save(path));
    }
    QApplication::setPalette(desktop);
  }

  void theChoicesAreKeptUnderTheirOwnKey() {
    const auto mainKeys = store->keys;  // as the start left them
    program->ShowCheck();
    SetStyle(*program->CheckView(), "segmented-ball");
    program->CheckView()->close();
    const std::string key = check::CheckKeyPath("alice");
    QVERIFY(store->keys.count(key) == 1);
    QCOMPARE(QString::fromStdString(store->keys[key]["style"].text), QString("segmented-ball"));
    // The main window's key is written only by its own save, at the end.
    QCOMPARE(store->keys.size(), mainKeys.size() + 1);
    for (const auto& [path, values] : mainKeys) QVERIFY2(store->keys[path] == values, path.c_str());

    Start(*store);
    program->ShowCheck();
    QCOMPARE(program->CheckView()->StyleBox()->currentData().toString(), QString("segmented-ball"));
    // Left open when the program ends: saved all the same.
    SetStyle(*program->CheckView(), "angle");
    program.reset();
    QCOMPARE(QString::fromStdString(store->keys[key]["style"].text), QString("angle"));
  }

  void theSummaryAndTheRecordHoldTheCase() {
    EnterLowXtCase();
    // Without the check: the design's part only.
    program->CopySizingSummary();
    QString summary = QApplication::clipboard()->text();
    QVERIFY2(summary.contains("Inlet pressure P1: 100 psig"), qPrintable(summary));
    QVERIFY(summary.contains("Result: 7.83"));
    QVERIFY(summary.contains("Caution: none"));
    QVERIFY(summary.contains("Program: Brevanto "));
    QVERIFY(summary.contains(QDate::currentDate().toString("yyyy-MM-dd").left(4)));
    QVERIFY(!summary.contains("IEC 60534-2-1"));

    program->ShowCheck();
    SetStyle(*program->CheckView(), "butterfly");
    program->CopySizingSummary();
    summary = QApplication::clipboard()->text();
    QVERIFY2(summary.contains("Sizing by IEC 60534-2-1"), qPrintable(summary));
    QVERIFY(summary.contains("Valve style: butterfly"));
    QVERIFY(summary.contains("Choked flow: yes"));
    QVERIFY(summary.contains("Verdict: disagree: The standard finds the flow choked"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("record.pdf");
    std::string error;
    QVERIFY2(program->SaveSizingRecord(pdf.toStdString(), error), error.c_str());

    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
      QFAIL("pdftotext is missing: install poppler-utils (the Makefile's list has it)");
    const QString info = Run("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    const QString text = Run("pdftotext", {"-layout", pdf, "-"});
    for (const char* expected :
         {"CONTROL VALVE DATA SHEET", "PROCESS CONDITIONS", "SIZING BY BREVANTO'S METHOD",
          "SIZING BY IEC 60534-2-1", "500 SCFM", "45.88 psi", "7.83", "butterfly", "Choked flow",
          "design shows no caution"}) {
      QVERIFY2(text.contains(expected), qPrintable(QString(expected) + " not in:\n" + text));
    }
    const std::vector<check::Line>& lines = program->CheckView()->Outcome().lines;
    QVERIFY(text.contains(QString::fromStdString(lines[0].value)));
    if (qEnvironmentVariableIsSet("BREVANTO_SCREENSHOT_DIR")) {
      Run("pdftoppm", {"-png", "-r", "80", "-singlefile", pdf,
                       qEnvironmentVariable("BREVANTO_SCREENSHOT_DIR") + "/iec-record"});
    }

    // The CSV rows read back by brevanto-size: the design's row gives the window's text, the
    // standard's row the check's value.
    int status = -1;
    const QString json =
        Run(BREVANTO_SIZE, {"--csv", dir.filePath("record.csv"), "--json"}, &status);
    QCOMPARE(status, 0);
    const QStringList rows = json.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows[0].contains("\"tag\":\"design\"") && rows[0].contains("\"result\":7.83,"),
             qPrintable(rows[0]));
    QVERIFY2(rows[1].contains("\"tag\":\"iec\""), qPrintable(rows[1]));
    const QRegularExpressionMatch m =
        QRegularExpression("\"iec\":\\{\"result\":([0-9.eE+-]+)").match(rows[1]);
    QVERIFY2(m.hasMatch(), qPrintable(rows[1]));
    const double standard = m.captured(1).toDouble();
    const double shown = program->CheckView()->Outcome().iecValue;
    QVERIFY2(std::abs(standard - shown) <= 1e-9 * shown,
             qPrintable(QString("%1 / %2").arg(standard, 0, 'g', 17).arg(shown, 0, 'g', 17)));
    QVERIFY(rows[1].contains("\"choked\":true"));
  }

  // Printing draws the record's page: printed into a PDF through the printer (no dialog, no
  // printer needed), it holds the same text, laid out the same, as the saved record, on one A4
  // page; Qt's print support arrives in the process with the first print.
  void thePrintedPageIsTheRecordsPage() {
    EnterLowXtCase();
    program->ShowCheck();
    SetStyle(*program->CheckView(), "butterfly");
    QTemporaryDir dir;
    std::string error;
    const QString saved = dir.filePath("saved.pdf"), printed = dir.filePath("printed.pdf");
    QVERIFY2(program->SaveSizingRecord(saved.toStdString(), error), error.c_str());
    QCOMPARE(program->PrintSizingRecord(printed.toStdString(), error), int(app::kPrinted));
    QVERIFY(MappedLibraries().contains("libQt6PrintSupport"));
    const QString info = Run("pdfinfo", {printed});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    QVERIFY2(info.contains("(A4)"), qPrintable(info));
    const QString text = PdfText(printed);
    for (const char* expected : {"CONTROL VALVE DATA SHEET", "SIZING BY IEC 60534-2-1", "butterfly",
                                 "design shows no caution"})
      QVERIFY2(text.contains(expected), qPrintable(QString(expected) + " not in:\n" + text));
    QCOMPARE(text, PdfText(saved));
    if (qEnvironmentVariableIsSet("BREVANTO_SCREENSHOT_DIR")) {
      Run("pdftoppm", {"-png", "-r", "80", "-singlefile", printed,
                       qEnvironmentVariable("BREVANTO_SCREENSHOT_DIR") + "/iec-printed"});
    }

    // A file that cannot be written fails with the reason, and prints nothing.
    const QString blocked = dir.filePath("no-such-folder/printed.pdf");
    QCOMPARE(program->PrintSizingRecord(blocked.toStdString(), error), int(app::kPrintFailed));
    QVERIFY2(QString::fromStdString(error).contains("no-such-folder"), error.c_str());
  }

  // The standard's row of the CSV, read back by brevanto-size, gives the check's digits for every
  // kind of gas the check takes: one of the table, or typed with or without its critical
  // constants (Peng-Robinson, or the ideal gas), with Z from the equation or typed. A typed gas
  // the check cannot use leaves the standard's row out.
  void theRecordsRowsReadBackForEveryGas_data() {
    QTest::addColumn<QString>("gas");        // a gas of the table, or "typed"
    QTest::addColumn<QStringList>("typed");  // molar mass, gamma, tc, pc, omega
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("z");           // typed Z, or "" for Peng-Robinson at the inlet
    QTest::addColumn<QString>("zSource");     // brevanto-size's z_source; "" for no iec row
    QTest::addColumn<QString>("mw");          // the row's mw column, "" for a gas of the table
    QTest::addColumn<QStringList>("piping");  // valve size, inlet pipe, outlet pipe (mm)
    const QStringList none;
    QTest::newRow("table gas") << "methane" << none << "butterfly"
                               << ""
                               << "peng-robinson"
                               << "" << none;
    QTest::newRow("table gas, reducers") << "nitrogen" << none << "butterfly"
                                         << ""
                                         << "peng-robinson"
                                         << "" << QStringList{"80", "150", ""};
    QTest::newRow("typed, ideal gas")
        << "typed" << QStringList{"44.097", "1.13", "", "", ""} << "segmented-ball"
        << ""
        << "ideal gas"
        << "44.097" << none;
    QTest::newRow("typed, Peng-Robinson, reducers")
        << "typed" << QStringList{"44.097", "1.13", "369.83", "42.48", "0.152"} << "ball"
        << ""
        << "peng-robinson"
        << "44.097" << QStringList{"50", "100", "80"};
    QTest::newRow("typed, typed Z")
        << "typed" << QStringList{"16.043", "1.31", "", "", ""} << "globe"
        << "0.93"
        << "given"
        << "16.043" << none;
    QTest::newRow("typed, unusable") << "typed" << QStringList{"44.097", "", "", "", ""} << "globe"
                                     << ""
                                     << ""
                                     << "" << none;
  }

  void theRecordsRowsReadBackForEveryGas() {
    QFETCH(QString, gas);
    QFETCH(QStringList, typed);
    QFETCH(QString, style);
    QFETCH(QString, z);
    QFETCH(QString, zSource);
    QFETCH(QString, mw);
    QFETCH(QStringList, piping);
    EnterLowXtCase();
    program->ShowCheck();
    app::CheckWindow* w = program->CheckView();
    const int g = w->GasBox()->findData(gas);
    QVERIFY(g >= 0);
    w->GasBox()->setCurrentIndex(g);
    if (!typed.isEmpty()) {
      const QList<QLineEdit*> boxes{w->MolarMassBox(), w->GammaBox(), w->CriticalTemperatureBox(),
                                    w->CriticalPressureBox(), w->AcentricBox()};
      for (int i = 0; i < boxes.size(); ++i) {
        boxes[i]->clear();
        QTest::keyClicks(boxes[i], typed[i]);
        QCOMPARE(boxes[i]->text(), typed[i]);
      }
    }
    SetStyle(*w, style.toLatin1().constData());
    const QList<QLineEdit*> pipes{w->ValveSizeBox(), w->InletPipeBox(), w->OutletPipeBox()};
    for (int i = 0; i < pipes.size(); ++i) {
      pipes[i]->clear();
      QTest::keyClicks(pipes[i], piping.value(i));
    }
    w->ZChoiceBox()->setCurrentIndex(z.isEmpty() ? 0 : 1);
    if (!z.isEmpty()) {
      w->ZBox()->clear();
      QTest::keyClicks(w->ZBox(), z);
    }
    QCoreApplication::processEvents();

    QTemporaryDir dir;
    std::string error;
    QVERIFY2(program->SaveSizingRecord(dir.filePath("record.pdf").toStdString(), error),
             error.c_str());
    int status = -1;
    const QString json =
        Run(BREVANTO_SIZE, {"--csv", dir.filePath("record.csv"), "--json"}, &status);
    QCOMPARE(status, 0);
    const QStringList rows = json.split('\n', Qt::SkipEmptyParts);
    const check::CheckOutcome& o = w->Outcome();
    if (zSource.isEmpty()) {
      QVERIFY(!o.inputsValid);
      QCOMPARE(rows.size(), 1);
      QVERIFY2(rows[0].contains("\"tag\":\"design\""), qPrintable(rows[0]));
      return;
    }
    QVERIFY2(o.inputsValid, o.inputProblem.c_str());
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows[0].contains("\"result\":7.83,"), qPrintable(rows[0]));
    const QString& iec = rows[1];
    QVERIFY2(iec.contains("\"tag\":\"iec\"") && iec.contains("\"status\":\"ok\""), qPrintable(iec));
    QVERIFY2(iec.contains("\"z_source\":\"" + zSource + "\""), qPrintable(iec));
    auto number = [&](const char* name) {
      const QRegularExpressionMatch m =
          QRegularExpression(QString("\"iec\":\\{.*\"%1\":([0-9.eE+-]+)").arg(name)).match(iec);
      if (!m.hasMatch()) qFatal("no %s in %s", name, qPrintable(iec));
      return m.captured(1).toDouble();
    };
    auto same = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::abs(b); };
    QVERIFY2(same(number("result"), o.iecValue),
             qPrintable(QString("%1 / %2").arg(number("result"), 0, 'g', 17).arg(o.iecValue)));
    QVERIFY2(same(number("z"), o.iec.z), qPrintable(iec));
    QVERIFY2(same(number("molar_mass"), o.iec.molarMass * 1000), qPrintable(iec));
    QVERIFY2(same(number("xt"), o.iec.xt), qPrintable(iec));
    QVERIFY(iec.contains(o.iec.choked ? "\"choked\":true" : "\"choked\":false"));
    QVERIFY2(same(number("fp"), o.iec.fp), qPrintable(iec));
    QVERIFY2(same(number("xtp"), o.iec.xtp), qPrintable(iec));
    QCOMPARE(o.iec.fp < 1, !piping.isEmpty());
    // The typed gas travels in its own columns; a gas of the table by its name.
    const QString csv = QString::fromStdString(check::SizingRecordCsv(o, w->Inputs()));
    const QStringList header = csv.section('\n', 0, 0).split(',');
    const QStringList standardRow = csv.section('\n', 2, 2).split(',');
    QCOMPARE(standardRow.size(), header.size());
    QCOMPARE(standardRow[header.indexOf("gas")], mw.isEmpty() ? gas : QString());
    const QStringList columns{"mw", "gamma", "tc", "pc", "omega"};
    for (int i = 0; i < columns.size(); ++i)
      QCOMPARE(standardRow[header.indexOf(columns[i])], typed.value(i));
    const QStringList sizes{"valve-size [mm]", "pipe-in [mm]", "pipe-out [mm]"};
    for (int i = 0; i < sizes.size(); ++i)
      QCOMPARE(standardRow[header.indexOf(sizes[i])], piping.value(i));
  }
};

QTEST_MAIN(SizingCheckTest)
#include "QtSizingCheck_test.moc"
