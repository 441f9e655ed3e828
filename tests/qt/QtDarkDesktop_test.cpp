// The whole program on a dark desktop: the application palette is a dark one (light text on
// dark faces) before any window is built. Every text the windows show (captions, links, radio
// buttons, typed, converted, result and warning values in the boxes, the viewers' lines) must
// stay readable: a WCAG contrast ratio of at least 4.5:1 against the background it is drawn on.
// With BREVANTO_SCREENSHOT_DIR set, the main window is saved there as dark.png.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/Program.h"
#include "engine/commonUnit.h"
#include "fakes/Fakes.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtServices.h"
#include "support/ModalCloser.h"
#include "support/ProgramRun.h"

namespace {

double Luminance(const QColor& c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop: light grey text on charcoal faces and near-black boxes.
QPalette DarkPalette() {
  const QColor face(53, 53, 53);
  const QColor text(230, 230, 230);
  QPalette p(text, face, face.lighter(150), face.darker(150), face.darker(120), text,
             QColor(30, 30, 30));
  p.setColor(QPalette::Button, face);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Link, QColor(80, 160, 255));
  return p;
}

// The colour behind a widget's text: its own fill, or that of the nearest container that paints.
QColor BackgroundOf(const QWidget* w) {
  if (auto* box = qobject_cast<const QLineEdit*>(w)) return box->palette().color(QPalette::Base);
  if (qobject_cast<const QPushButton*>(w) != nullptr) {
    return w->palette().color(QPalette::Button);
  }
  for (const QWidget* c = w; c != nullptr; c = c->parentWidget()) {
    if (c->autoFillBackground() || c->isWindow()) return c->palette().color(QPalette::Window);
  }
  return {};
}

QColor TextOf(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w) != nullptr) return w->palette().color(QPalette::Text);
  if (qobject_cast<const QPushButton*>(w) != nullptr) {
    return w->palette().color(QPalette::ButtonText);
  }
  return w->palette().color(QPalette::WindowText);
}

}  // namespace

class DarkDesktopTest : public QObject, ProgramRun {
  Q_OBJECT

  ModalCloser closer;
  std::unique_ptr<platform::MemoryRegistryFactory> store;  // a first start in every test

  void Empty(const platform::EntryField& f) {
    QTest::keyClick(Box(f), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Box(f), Qt::Key_Backspace);
  }

  // Every text of the main window against its background; returns the weakest ratio.
  double CheckMainWindow(const char* when) {
    double weakest = 100;
    QStringList faint;
    for (QWidget* w : Main().findChildren<QWidget*>()) {
      const bool texted =
          (qobject_cast<QLabel*>(w) != nullptr && !qobject_cast<QLabel*>(w)->text().isEmpty()) ||
          qobject_cast<QAbstractButton*>(w) != nullptr ||
          (qobject_cast<QLineEdit*>(w) != nullptr &&
           !qobject_cast<QLineEdit*>(w)->text().isEmpty());
      if (!texted || !w->isVisible()) continue;
      const double ratio = Contrast(TextOf(w), BackgroundOf(w));
      weakest = std::min(weakest, ratio);
      if (ratio < 4.5) {
        faint << QString("%1 %2 on %3: %4")
                     .arg(w->objectName(), TextOf(w).name(), BackgroundOf(w).name())
                     .arg(ratio, 0, 'f', 2);
      }
    }
    qInfo("%s: weakest text contrast %.2f:1", when, weakest);
    if (!faint.isEmpty()) qWarning("%s: %s", when, qPrintable(faint.join("; ")));
    return faint.isEmpty() ? weakest : 0;
  }

  void ExpectBox(const platform::EntryField& f, const QColor& text, double min) {
    const double ratio = Contrast(TextOf(Box(f)), BackgroundOf(Box(f)));
    qInfo("%s %s on %s: %.2f:1", f.Name().c_str(), qPrintable(TextOf(Box(f)).name()),
          qPrintable(BackgroundOf(Box(f)).name()), ratio);
    QCOMPARE(Box(f)->palette().color(QPalette::Text), text);
    QVERIFY(ratio >= min);
  }

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(DarkPalette());
    app::PrepareDesktop();
    // The design's navy and blue on this desktop's own button face would be unreadable: the
    // test's desktop really is dark.
    QVERIFY(Contrast(QColor(0, 0, 128), QApplication::palette().color(QPalette::Button)) < 2);
    QVERIFY(Contrast(QColor(0, 0, 255), QApplication::palette().color(QPalette::Button)) < 2);
  }

  void init() {
    store = std::make_unique<platform::MemoryRegistryFactory>();
    Start(*store);
    QVERIFY(QTest::qWaitForWindowExposed(&Main()));
  }

  void cleanup() {
    program.reset();
    closer.seen.clear();
  }

  void everyTextOfTheMainWindowIsReadableInEveryMode() {
    // The defaults as loaded: captions, links, radio buttons, the window-text boxes.
    QVERIFY(CheckMainWindow("start") >= 4.5);

    // CV mode: typed black and converted green on white, the result blue on the button face.
    ClickRadio(Frm().rbCV);
    Type(Frm().txtPsi, "100");
    Type(Frm().txtScfm, "20");
    Type(Frm().txtPdPsi, "10");
    QTest::mouseClick(Widget(Frm().btnCalc), Qt::LeftButton);
    QCOMPARE(Box(Frm().txtCv)->text(), QString("0.61"));
    ExpectBox(Frm().txtPsi, QColor(0, 0, 0), 4.5);
    ExpectBox(Frm().txtKpa, QColor(0, 128, 0), 4.5);
    ExpectBox(Frm().txtCv, QColor(0, 0, 255), 4.5);
    QVERIFY(CheckMainWindow("cv result") >= 4.5);
    if (qEnvironmentVariableIsSet("BREVANTO_SCREENSHOT_DIR")) {
      const QString path = qEnvironmentVariable("BREVANTO_SCREENSHOT_DIR") + "/dark.png";
      QVERIFY(Main().grab().save(path));
      qInfo("saved %s", qPrintable(path));
    }

    // The choked-flow warning: red on white (an input frame) ...
    Empty(Frm().txtPdPsi);
    Type(Frm().txtPdPsi, "90");
    QTest::mouseClick(Widget(Frm().btnCalc), Qt::LeftButton);
    QVERIFY(Frm().txtPercent.FontColor() == platform::clRed);
    ExpectBox(Frm().txtPercent, QColor(200, 0, 0), 4.5);
    QVERIFY(CheckMainWindow("warning on an input") >= 4.5);

    // ... and on the button face of the result frame.
    ClickRadio(Frm().rbPd);
    Empty(Frm().txtCv);
    Type(Frm().txtCv, "0.25");
    QTest::mouseClick(Widget(Frm().btnCalc), Qt::LeftButton);
    QCOMPARE(Box(Frm().txtPercent)->text(), QString("66.99"));
    QVERIFY(Frm().txtPercent.FontColor() == platform::clRed);
    QVERIFY(Box(Frm().txtPercent)->isReadOnly());
    ExpectBox(Frm().txtPercent, QColor(200, 0, 0), 4.5);
    QVERIFY(CheckMainWindow("warning on the result") >= 4.5);
  }

  // The viewers' lines keep their colours on a white page.
  void theViewersAreReadable() {
    Frm().mnuUseCalcHlp.Click();
    Frm().mnuGlossary.Click();
    QCoreApplication::processEvents();  // the pages are filled on the next turn of the loop
    for (platform::qt::FormWindow* viewer : {program->HelpWindow(), program->GlossaryWindow()}) {
      QVERIFY(viewer != nullptr);
      auto* page = viewer->findChild<QTextEdit*>();
      QVERIFY(page != nullptr);
      const QColor paper = page->viewport()->palette().color(QPalette::Base);
      double weakest = 100;
      int fragments = 0;
      for (QTextBlock b = page->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
          const QColor ink = it.fragment().charFormat().foreground().color();
          weakest = std::min(weakest, Contrast(ink, paper));
          ++fragments;
        }
      }
      qInfo("%s: %d runs, weakest %.2f:1 on %s", qPrintable(viewer->objectName()), fragments,
            weakest, qPrintable(paper.name()));
      QVERIFY(fragments > 0);
      QVERIFY(weakest >= 4.5);
      for (QLabel* label : viewer->findChildren<QLabel*>()) {
        QVERIFY(Contrast(TextOf(label), BackgroundOf(label)) >= 4.5);
      }
    }
  }
};

QTEST_MAIN(DarkDesktopTest)
#include "QtDarkDesktop_test.moc"
