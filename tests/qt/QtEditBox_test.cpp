// Real key events into the edit boxes of a built window: what reaches the model, and what the
// widgets then show.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "platform/qt/ErrorBox.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/LightPalette.h"
#include "platform/qt/Look.h"
#include "support/ModalCloser.h"
#include "support/TestForm.h"

using platform::qt::FormWindow;

class EditBoxTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestForm> model;
  std::unique_ptr<FormWindow> window;
  ModalCloser closer;

  QLineEdit* Box(const char* name) { return window->findChild<QLineEdit*>(name); }

 private slots:
  void initTestCase() { platform::qt::LoadFallbackFonts(); }

  void init() {
    model = std::make_unique<TestForm>();
    window = platform::qt::BuildWindow(model->form);
    model->form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }

  void cleanup() {
    window.reset();  // the view goes before its model
    model.reset();
  }

  void typedKeysPassTheFilterAndConvertIntoTheOtherBox() {
    QTest::keyClicks(Box("txtInch"), "1x2");
    QCOMPARE(model->txtInch.GetText(), std::string("12"));
    QCOMPARE(Box("txtInch")->text(), QString("12"));
    QCOMPARE(Box("txtInch")->cursorPosition(), 2);
    QCOMPARE(Box("txtMm")->text(), QString("304.80"));
    QCOMPARE(model->Count("key txtInch"), 3);     // the refused letter was seen too
    QCOMPARE(model->Count("change txtInch"), 2);  // "1", "12": no echo from txtMm
    QCOMPARE(model->Count("change txtMm"), 2);    // one conversion per accepted key
  }

  void backspaceGoesThroughTheFilter() {
    QTest::keyClicks(Box("txtInch"), "25");
    QTest::keyClick(Box("txtInch"), Qt::Key_Backspace);
    QCOMPARE(model->events.back(), std::string("change txtMm 50.80"));
    QCOMPARE(model->Count("key txtInch BS"), 1);
    QCOMPARE(Box("txtInch")->text(), QString("2"));
    QCOMPARE(Box("txtMm")->text(), QString("50.80"));
  }

  // The filter rewrites the box being typed in ("." -> "0.") and sets the caret behind it;
  // the next digit must land behind the point.
  void aRewriteOfTheTypedBoxShowsTheModelsCaret() {
    QTest::keyClick(Box("txtInch"), '.');
    QCOMPARE(Box("txtInch")->text(), QString("0."));
    QCOMPARE(Box("txtInch")->cursorPosition(), 2);
    QTest::keyClick(Box("txtInch"), '5');
    QCOMPARE(Box("txtInch")->text(), QString("0.5"));
    QCOMPARE(Box("txtInch")->cursorPosition(), 3);
    QCOMPARE(Box("txtMm")->text(), QString("12.70"));
  }

  void caretAndSelectionMovesReachTheModel() {
    QLineEdit* box = Box("txtInch");
    QTest::keyClicks(box, "123");
    QTest::keyClick(box, Qt::Key_Home);
    QCOMPARE(model->txtInch.CaretPosition(), 0);
    QTest::keyClick(box, '9');
    QCOMPARE(box->text(), QString("9123"));
    QCOMPARE(box->cursorPosition(), 1);

    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(model->txtInch.CaretPosition(), 1);
    QCOMPARE(model->txtInch.SelectionLength(), 3);
    QTest::keyClick(box, '7');
    QCOMPARE(box->text(), QString("97"));

    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(model->txtInch.SelectionLength(), 2);
    QTest::keyClick(box, '4');
    QCOMPARE(model->txtInch.GetText(), std::string("4"));
    QCOMPARE(box->text(), QString("4"));
  }

  // A leftward selection made by the user keeps its anchor: the model's confirmation of the
  // selection must not turn it around.
  void aLeftwardSelectionKeepsGrowingLeftwards() {
    QLineEdit* box = Box("txtInch");
    QTest::keyClicks(box, "1234");
    for (int i = 0; i < 3; ++i) QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(box->selectedText(), QString("234"));
    QCOMPARE(model->txtInch.CaretPosition(), 1);
    QCOMPARE(model->txtInch.SelectionLength(), 3);
    QTest::keyClick(box, '5');
    QCOMPARE(model->txtInch.GetText(), std::string("15"));
  }

  void pasteAndDeleteReachTheModelAsOneChangeEach() {
    QLineEdit* box = Box("txtInch");
    QTest::keyClicks(box, "1");
    const int keysBefore = model->Count("key ");
    QApplication::clipboard()->setText("20");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(model->txtInch.GetText(), std::string("120"));
    QCOMPARE(model->Count("change txtInch"), 2);
    QCOMPARE(model->txtInch.CaretPosition(), 3);
    QCOMPARE(Box("txtMm")->text(), QString("3048.00"));

    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(model->txtInch.GetText(), std::string("20"));
    QCOMPARE(model->Count("change txtInch"), 3);
    QCOMPARE(Box("txtMm")->text(), QString("508.00"));
    QCOMPARE(model->Count("key "), keysBefore);  // editing keys pass no filter

    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);  // undo the delete
    QCOMPARE(box->text(), QString("120"));
    QCOMPARE(model->txtInch.GetText(), std::string("120"));
    QCOMPARE(model->Count("change txtInch"), 4);
  }

  // Ctrl+Z takes back typed characters one at a time, and the redo key brings them again, also
  // in a box the program had just emptied or written: the model follows every step (the other
  // box is converted from it), and the caret stands after the text that is left.
  void undoTakesBackWhatWasTyped_data() {
    QTest::addColumn<QString>("before");  // "typed": typed by the user; "cleared": emptied by
                                          // the program; "written": written by the program
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("undos");
    QTest::addColumn<int>("redos");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first character in an emptied box") << "cleared"
                                                       << "5" << 1 << 0 << "";
    QTest::newRow("second character in an emptied box") << "cleared"
                                                        << "56" << 1 << 0 << "5";
    QTest::newRow("both, one at a time") << "cleared"
                                         << "56" << 2 << 0 << "";
    QTest::newRow("undone, then redone") << "cleared"
                                         << "56" << 2 << 1 << "5";
    QTest::newRow("first character in a fresh box") << ""
                                                    << "5" << 1 << 0 << "";
    QTest::newRow("after a typed text") << "typed"
                                        << "5" << 1 << 0 << "12";
    QTest::newRow("after a text the program wrote") << "written"
                                                    << "5" << 1 << 0 << "3";
  }
  void undoTakesBackWhatWasTyped() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(int, undos);
    QFETCH(int, redos);
    QFETCH(QString, shown);
    QLineEdit* box = Box("txtInch");
    if (!before.isEmpty()) QTest::keyClicks(box, "12");
    if (before == "cleared") model->txtInch.Clear();
    if (before == "written") {
      model->txtInch.SetText("3");
      model->txtInch.SetCaretPosition(1);
    }
    QTest::keyClicks(box, typed);
    for (int i = 0; i < undos; ++i) QTest::keySequence(box, QKeySequence::Undo);
    for (int i = 0; i < redos; ++i) QTest::keySequence(box, QKeySequence::Redo);
    QCOMPARE(box->text(), shown);
    QCOMPARE(QString::fromStdString(model->txtInch.GetText()), shown);
    QCOMPARE(box->cursorPosition(), static_cast<int>(shown.size()));
    QCOMPARE(model->txtInch.CaretPosition(), static_cast<int>(shown.size()));
    // The other box follows the model: converted from what is left, or emptied with it.
    QCOMPARE(Box("txtMm")->text().isEmpty(), shown.isEmpty());
    QCOMPARE(Box("txtMm")->text(), QString::fromStdString(model->txtMm.GetText()));
  }

  void modelWritesShowAtOnceWithoutEcho() {
    model->txtMm.SetText("254");
    QCOMPARE(Box("txtMm")->text(), QString("254"));
    QCOMPARE(Box("txtMm")->cursorPosition(), 0);  // where the model puts the caret
    QCOMPARE(model->txtMm.CaretPosition(), 0);
    QCOMPARE(Box("txtInch")->text(), QString("10.00"));
    QCOMPARE(model->Count("change"), 2);  // the write and its one conversion

    model->txtMm.SetSelection(1, 2);
    QCOMPARE(Box("txtMm")->selectionStart(), 1);
    QCOMPARE(Box("txtMm")->selectedText(), QString("54"));

    model->txtInch.SetFontColor(platform::clBlue);
    model->txtInch.SetBackground(platform::clBtnFace);
    model->txtInch.SetReadOnly(true);
    QLineEdit* box = Box("txtInch");
    QCOMPARE(box->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(box->palette().color(QPalette::Base),
             platform::qt::LightPalette().color(QPalette::Button));
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->focusPolicy(), Qt::StrongFocus);  // read-only boxes stay in the tab order

    model->txtInch.SetBackground(platform::clWindow);
    QCOMPARE(box->palette().color(QPalette::Base),
             platform::qt::LightPalette().color(QPalette::Base));
    QCOMPARE(model->Count("change"), 2);
  }

  void aReadOnlyBoxTakesNoTypedKeys() {
    model->txtInch.SetText("5");
    model->txtInch.SetReadOnly(true);
    const int changes = model->Count("change");
    QTest::keyClicks(Box("txtInch"), "67");
    QTest::keyClick(Box("txtInch"), Qt::Key_Backspace);
    QCOMPARE(Box("txtInch")->text(), QString("5"));
    QCOMPARE(model->txtInch.GetText(), std::string("5"));
    QCOMPARE(model->Count("change"), changes);
  }

  void modelFocusShowsInTheWindow() {
    model->txtMm.SetFocus();
    QCOMPARE(window->focusWidget(), Box("txtMm"));
    model->txtInch.SetFocus();
    QCOMPARE(window->focusWidget(), Box("txtInch"));
  }

  // An error escaping a change handler is shown in the error box; the box keeps working.
  void anErrorInAHandlerIsShownAndTypingGoesOn() {
    model->txtMm.OnChange = [](platform::Component&) { throw std::runtime_error("Bad value"); };
    platform::qt::SetApplicationTitle("Unit converter");
    const size_t seen = closer.seen.size();
    QTest::keyClick(Box("txtInch"), '3');
    QCOMPARE(closer.seen.size(), seen + 1);
    QCOMPARE(closer.seen.back().title, QString("Unit converter"));
    QCOMPARE(closer.seen.back().text, QString("Bad value."));
    QCOMPARE(Box("txtInch")->text(), QString("3"));
    QCOMPARE(Box("txtMm")->text(), QString(model->txtMm.GetText().c_str()));
    model->converting = false;  // the throw skipped the handler's own reset
    QTest::keyClick(Box("txtInch"), '4');
    QCOMPARE(Box("txtInch")->text(), QString("34"));
  }
};

QTEST_MAIN(EditBoxTest)
#include "QtEditBox_test.moc"
