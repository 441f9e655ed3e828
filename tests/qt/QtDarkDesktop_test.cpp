// The whole program on a dark desktop: the application palette is a dark one (light text on
// dark faces) before any window is built. Every text the windows show (captions, links, radio
// buttons, typed, converted, result and warning values in the boxes, the viewers' lines) must
// stay readable: a WCAG contrast ratio of at least 4.5:1 against the background it is drawn on.
// The dark theme also gives the menus, the menu bar and the message boxes dark colours and a
// larger font of their own, as qt6ct and the GTK theme do: the program's menus and boxes must
// keep its one light look and font.
// With BREVANTO_SCREENSHOT_DIR set, the main window is saved there as dark.png, an open menu
// as dark-menu.png and a message box as dark-box.png.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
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
#include "platform/qt/ErrorBox.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/Look.h"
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

// The theme's font for menus and boxes: larger than the program's.
QFont ThemeFont() {
  QFont f("DejaVu Sans");
  f.setPixelSize(20);
  return f;
}

// The pairs of text and background colours a style draws menus and boxes with.
struct Pair {
  const char* name;
  QPalette::ColorRole text;
  QPalette::ColorRole background;
};
constexpr Pair kPairs[] = {{"window text", QPalette::WindowText, QPalette::Window},
                           {"text", QPalette::Text, QPalette::Base},
                           {"button text", QPalette::ButtonText, QPalette::Button},
                           {"chosen item", QPalette::HighlightedText, QPalette::Highlight}};

// The weakest of those pairs in a widget's palette, with a note of the faint ones.
double WeakestPair(const QWidget* w, QStringList& faint) {
  double weakest = 100;
  for (const Pair& pair : kPairs) {
    const QColor text = w->palette().color(pair.text);
    const QColor background = w->palette().color(pair.background);
    const double ratio = Contrast(text, background);
    weakest = std::min(weakest, ratio);
    if (ratio < 4.5) {
      faint << QString("%1 %2: %3 on %4 %5:1")
                   .arg(w->metaObject()->className(), pair.name, text.name(), background.name())
                   .arg(ratio, 0, 'f', 2);
    }
  }
  return weakest;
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
  // As a dark theme sets them: the application's colours, those of the kinds of widget it
  // themes, and its own larger font, for the application and for menus and boxes.
  static void ApplyDarkTheme() {
    QApplication::setPalette(DarkPalette());
    for (const char* kind :
         {"QMenu", "QMenuBar", "QMessageBoxLabel", "QLabel", "QAbstractButton"}) {
      QApplication::setPalette(DarkPalette(), kind);
    }
    QApplication::setFont(ThemeFont());
    for (const char* kind : {"QMenu", "QMenuBar", "QMessageBox", "QLabel", "QPushButton"}) {
      QApplication::setFont(ThemeFont(), kind);
    }
  }

  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    ApplyDarkTheme();
    // The design's navy and blue on this desktop's own button face would be unreadable: the
    // test's desktop really is dark.
    QVERIFY(Contrast(QColor(0, 0, 128), QApplication::palette().color(QPalette::Button)) < 2);
    QVERIFY(Contrast(QColor(0, 0, 255), QApplication::palette().color(QPalette::Button)) < 2);
    app::PrepareDesktop();
  }

  void init() {
    store = std::make_unique<platform::MemoryRegistryFactory>();
    Start(*store);
    // Some themes (qt6ct) set their colours and font once more when the event loop runs, after
    // the program set its own.
    ApplyDarkTheme();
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

  // Every menu, opened, and the bar: every text pair at 4.5:1 or better, in the program's font.
  void theMenusAreReadableAndInTheProgramsFont() {
    QMenuBar* bar = Main().MenuBar();
    QStringList faint;
    QVERIFY(WeakestPair(bar, faint) >= 4.5);
    int index = 0;
    for (QAction* top : bar->actions()) {
      QMenu* menu = top->menu();
      QVERIFY(menu != nullptr);
      bar->setActiveAction(top);
      QTRY_VERIFY(menu->isVisible());
      menu->setActiveAction(menu->actions().value(1));  // one item drawn as chosen
      const double weakest = WeakestPair(menu, faint);
      qInfo("%s menu: weakest %.2f:1, font %s %dpx", qPrintable(top->text()), weakest,
            qPrintable(menu->font().family()), menu->font().pixelSize());
      QVERIFY2(weakest >= 4.5, qPrintable(faint.join("; ")));
      QCOMPARE(menu->font().pixelSize(), platform::qt::ProgramFont().pixelSize());
      QCOMPARE(menu->font().family(), platform::qt::ProgramFont().family());
      if (index++ == 2 && qEnvironmentVariableIsSet("BREVANTO_SCREENSHOT_DIR")) {
        const QString path = qEnvironmentVariable("BREVANTO_SCREENSHOT_DIR") + "/dark-menu.png";
        QVERIFY(menu->grab().save(path));
      }
      menu->hide();
      QTRY_VERIFY(!menu->isVisible());
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join("; ")));
  }

  // The warning box of the window, the error box and the about box, as they are on the screen:
  // their texts and buttons at 4.5:1 or better, in the program's font.
  void theMessageBoxesAreReadableAndInTheProgramsFont_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("warning") << "warning";
    QTest::newRow("error") << "error";
    QTest::newRow("about") << "about";
  }
  void theMessageBoxesAreReadableAndInTheProgramsFont() {
    QFETCH(QString, box);
    QStringList faint;
    int texts = 0;
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (shown == nullptr) return;
      seen = true;
      for (QWidget* w : shown->findChildren<QWidget*>()) {
        const bool label =
            qobject_cast<QLabel*>(w) != nullptr && !qobject_cast<QLabel*>(w)->text().isEmpty();
        if (!w->isVisible() || (!label && qobject_cast<QPushButton*>(w) == nullptr)) continue;
        ++texts;
        const double ratio = Contrast(TextOf(w), BackgroundOf(w));
        if (ratio < 4.5) {
          faint << QString("%1 %2 on %3")
                       .arg(w->objectName(), TextOf(w).name(), BackgroundOf(w).name());
        }
        if (w->font().pixelSize() != platform::qt::ProgramFont().pixelSize()) {
          faint << QString("%1 in %2 px").arg(w->objectName()).arg(w->font().pixelSize());
        }
      }
      if (qEnvironmentVariableIsSet("BREVANTO_SCREENSHOT_DIR") && box == "warning") {
        shown->grab().save(qEnvironmentVariable("BREVANTO_SCREENSHOT_DIR") + "/dark-box.png");
      }
      // Then `closer` answers it.
    });
    if (box == "warning") {
      platform::qt::QtDialogService().ShowMessageDialog(
          "The flow may be choked: the drop is more than half the inlet pressure.",
          platform::DialogKind::Warning);
    } else if (box == "error") {
      platform::qt::ShowErrorBox("Brevanto", "Failed to set data for 'calcType'");
    } else {
      Frm().mnuAboutProgram.Click();
    }
    QVERIFY(seen);
    QCOMPARE(closer.seen.size(), size_t{1});
    qInfo("%s box: %d texts checked", qPrintable(box), texts);
    QVERIFY(texts >= 2);  // its text and its button at least
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join("; ")));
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
