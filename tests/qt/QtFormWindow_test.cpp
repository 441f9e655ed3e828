// A model form built into a window: geometry, looks, tab order, radio buttons, menus, labels,
// buttons, the rich-text box, showing and closing.
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "platform/model/AppError.h"
#include "platform/qt/ErrorBox.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/LightPalette.h"
#include "platform/qt/Look.h"
#include "support/ModalCloser.h"
#include "support/TestForm.h"

using platform::qt::FormWindow;

class FormWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestForm> model;
  std::unique_ptr<FormWindow> window;
  ModalCloser closer;

  template <typename W>
  W* Find(const char* name) {
    W* w = window->findChild<W*>(name);
    if (w == nullptr) qFatal("no widget %s", name);
    return w;
  }
  QStringList MenuTexts(const QWidget& menu) {
    QStringList texts;
    for (QAction* a : menu.actions()) texts << (a->isSeparator() ? "<separator>" : a->text());
    return texts;
  }

 private slots:
  void initTestCase() { platform::qt::LoadFallbackFonts(); }

  void init() {
    model = std::make_unique<TestForm>();
    window = platform::qt::BuildWindow(model->form);
  }

  void cleanup() {
    window.reset();
    model.reset();
  }

  void aSingleBorderWindowHasAFixedClientAreaBelowTheMenuBar() {
    model->form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const int menuHeight = window->MenuBar()->height();
    QVERIFY(menuHeight > 0);
    QCOMPARE(window->ClientArea()->geometry(), QRect(0, menuHeight, 300, 220));
    QCOMPARE(window->size(), QSize(300, 220 + menuHeight));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(window->windowTitle(), QString("Test window"));

    // Bounds are relative to the container; edit boxes keep their height of 24.
    QLineEdit* mm = Find<QLineEdit>("txtMm");
    QCOMPARE(mm->parentWidget(), Find<QWidget>("pnlValues"));
    QCOMPARE(mm->geometry(), QRect(88, 39, 70, 24));
    QCOMPARE(Find<QWidget>("pnlMain")->geometry(), QRect(0, 1, 300, 219));

    // Creation order is stacking order: the later lblSup lies above lblTitle where they meet.
    QStringList order;
    for (QObject* o : Find<QWidget>("pnlMain")->children()) {
      if (o->isWidgetType()) order << o->objectName();
    }
    QCOMPARE(order, QStringList({"lblTitle", "lblLink", "lblSup", "pnlValues", "pnlSelect", "btnGo",
                                 "imgLogo", "rtfNotes"}));
  }

  void theWindowIsCentredWhenFirstShown() {
    model->form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY(qAbs(window->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(window->geometry().center().y() - screen.center().y()) <= 1);
  }

  void labelsAndFramesLookAsTheModelSays() {
    auto* title = Find<QLabel>("lblTitle");
    QCOMPARE(title->font().pixelSize(), 13);
    QVERIFY(title->font().bold());
    QVERIFY(!title->font().kerning());
    QCOMPARE(title->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    // On a container of its own colour a label paints no background, so it cannot hide the
    // text of a neighbour it overlaps.
    QVERIFY(!title->autoFillBackground());
    QCOMPARE(title->palette().color(QPalette::Window),
             platform::qt::LightPalette().color(QPalette::Button));
    QCOMPARE(title->palette().color(QPalette::WindowText),
             platform::qt::LightPalette().color(QPalette::WindowText));

    auto* link = Find<QLabel>("lblLink");
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(link->text(), QString("www.example.test"));

    auto* sup = Find<QLabel>("lblSup");
    QVERIFY(!sup->autoFillBackground());
    QCOMPARE(sup->font().pixelSize(), 9);

    QCOMPARE(Find<QRadioButton>("rbA")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(Find<QFrame>("pnlValues")->frameShadow(), QFrame::Sunken);
    QCOMPARE(Find<QFrame>("pnlMain")->frameShape(), QFrame::NoFrame);
  }

  // A caption longer than the laid-out box widens it instead of being cut off; a caption
  // that fits keeps the laid-out size.
  void labelsWidenToALongerCaption() {
    auto* link = Find<QLabel>("lblLink");
    QCOMPARE(link->geometry(), QRect(150, 4, 120, 16));
    model->lblLink.SetCaption("a caption much longer than its box");
    const int needed = link->fontMetrics().horizontalAdvance(link->text());
    QVERIFY(needed > 120);
    QCOMPARE(link->geometry(), QRect(150, 4, needed, 16));
    model->lblLink.SetCaption("short");
    QCOMPARE(link->geometry(), QRect(150, 4, 120, 16));

    auto* title = Find<QLabel>("lblTitle");  // centred: grows evenly to both sides
    model->lblTitle.SetCaption("a centred caption much longer than its box");
    QVERIFY(title->width() > 120);
    QVERIFY(qAbs(title->geometry().center().x() - QRect(10, 4, 120, 16).center().x()) <= 1);
  }

  void thePicturesComeFromTheResources() {
    auto* logo = Find<QLabel>("imgLogo");
    QCOMPARE(logo->pixmap().size(), QSize(125, 128));
    QVERIFY(logo->hasScaledContents());  // drawn stretched over the 60 x 40 box
    QCOMPARE(QPixmap(platform::qt::kIconResource).size(), QSize(32, 32));
    QVERIFY(!window->windowIcon().isNull());
  }

  // The layout's label widths assume Tahoma without kerning.
  void tahomaMeasuresAsTheLayoutExpects() {
    const QFont font = platform::qt::ToQFont(platform::Font{});
    if (QFontInfo(font).family() != "Tahoma") QSKIP("Tahoma is not installed here");
    QCOMPARE(QFontMetrics(font).horizontalAdvance("To Learn more about us:"), 143);
  }

  void tabFollowsContainersAndTheirTabOrder() {
    model->rbB.SetChecked(true);
    model->txtInch.SetReadOnly(true);  // read-only boxes stay tab stops
    model->form.Show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    Find<QRadioButton>("rbB")->setFocus();
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    // pnlSelect comes before pnlValues, and in pnlValues txtMm before txtInch, although both
    // were created the other way round; only the checked radio button is a tab stop.
    QCOMPARE(visited, QStringList({"txtMm", "txtInch", "btnGo", "rbB", "txtMm"}));
    QCOMPARE(model->form.FocusedControl(), &model->txtMm);  // the user's focus is the model's
  }

  void radioClicksGoThroughTheModelAndModelChecksShowWithoutEcho() {
    auto* a = Find<QRadioButton>("rbA");
    auto* c = Find<QRadioButton>("rbC");
    QTest::mouseClick(c, Qt::LeftButton);
    QVERIFY(model->rbC.Checked());
    QVERIFY(c->isChecked());
    QCOMPARE(model->Count("click rbC"), 1);
    QTest::mouseClick(c, Qt::LeftButton);  // already checked: nothing
    QCOMPARE(model->Count("click"), 1);

    model->rbA.SetChecked(true);
    QVERIFY(a->isChecked());
    QVERIFY(!c->isChecked());
    QCOMPARE(model->Count("click rbA"),
             1);  // the model's own click, not a second one from the view
    QCOMPARE(model->Count("click"), 2);

    model->rbA.SetChecked(false);  // the model may leave the group with none checked
    QVERIFY(!a->isChecked());
    QVERIFY(!model->rbC.Checked() && !c->isChecked());
  }

  // A handler that switches to another button: the widgets end as the model does.
  void aClickHandlerThatChecksAnotherButtonWins() {
    model->rbB.OnClick = [this](platform::Component&) { model->rbC.SetChecked(true); };
    QTest::mouseClick(Find<QRadioButton>("rbB"), Qt::LeftButton);
    QVERIFY(model->rbC.Checked());
    QVERIFY(Find<QRadioButton>("rbC")->isChecked());
    QVERIFY(!Find<QRadioButton>("rbB")->isChecked());
  }

  void menusShowTheModelsItemsInOrder() {
    QMenuBar* bar = window->MenuBar();
    // The bar's menus open with Alt and their first free letter, marked as their mnemonics.
    QCOMPARE(MenuTexts(*bar), QStringList({"&File", "&Help"}));
    QMenu* file = bar->actions().at(0)->menu();
    QVERIFY(file != nullptr);
    QCOMPARE(MenuTexts(*file), QStringList({"Open", "", "", "Quit"}));
    // Empty captions are lines of their own as high as the others, not separators.
    file->ensurePolished();
    const int lineHeight = file->actionGeometry(file->actions().at(0)).height();
    QCOMPARE(file->actionGeometry(file->actions().at(1)).height(), lineHeight);
    QVERIFY(file->actionGeometry(file->actions().at(2)).top() >
            file->actionGeometry(file->actions().at(1)).top());

    file->actions().at(3)->trigger();
    QCOMPARE(model->Count("click mnuQuit"), 1);

    // Menus filled or inserted later show at once, in the model's order.
    auto& contact =
        model->form.Menu()->Insert(1, std::make_unique<platform::MenuItem>("", "Contact"));
    model->form.Menu()
        ->Insert(2, std::make_unique<platform::MenuItem>("", "Find"))
        .Add(std::make_unique<platform::MenuItem>("", "Again"));
    contact.Add(std::make_unique<platform::MenuItem>("", "Tel 1"));
    model->mnuQuit->SetCaption("Exit");
    QCOMPARE(MenuTexts(*bar), QStringList({"&File", "&Contact", "F&ind", "&Help"}));
    QCOMPARE(MenuTexts(*bar->actions().at(1)->menu()), QStringList({"Tel 1"}));
    QCOMPARE(MenuTexts(*bar->actions().at(0)->menu()), QStringList({"Open", "", "", "Exit"}));
    bar->actions().at(0)->menu()->actions().at(3)->trigger();
    QCOMPARE(model->Count("click mnuQuit"), 2);
  }

  void labelAndButtonClicksReachTheModel() {
    QTest::mouseClick(Find<QLabel>("lblLink"), Qt::LeftButton);
    QCOMPARE(model->Count("click lblLink"), 1);
    QTest::mouseClick(Find<QPushButton>("btnGo"), Qt::LeftButton);
    QCOMPARE(model->Count("click btnGo"), 1);
  }

  void anErrorFromAClickIsShownAndTheWindowGoesOn() {
    platform::qt::SetApplicationTitle("Converter");
    model->btnGo.OnClick = [](platform::Component&) { throw platform::AppError("Cannot go"); };
    const size_t seen = closer.seen.size();
    QTest::mouseClick(Find<QPushButton>("btnGo"), Qt::LeftButton);
    QCOMPARE(closer.seen.size(), seen + 1);
    QCOMPARE(closer.seen.back().title, QString("Converter"));
    QCOMPARE(closer.seen.back().text, QString("Cannot go."));
    QCOMPARE(closer.seen.back().icon, QMessageBox::Critical);
    QTest::mouseClick(Find<QLabel>("lblLink"), Qt::LeftButton);
    QCOMPARE(model->Count("click lblLink"), 1);
  }

  void theRichTextBoxShowsColoursAndSizesPerCharacter() {
    platform::RichEdit& rtf = model->rtfNotes;
    rtf.SetDefHeight(-13);
    rtf.SetText("Heading\r\n  body text\r\n\r\nNext\r\n");
    rtf.SetSelStart(0);
    rtf.SetSelLength(7);
    rtf.SetSelColor(platform::clBlue);
    rtf.SetSelHeight(rtf.SelHeight() + 5);
    rtf.SetSelStart(22);
    rtf.SetSelLength(4);
    rtf.SetSelColor(platform::clGreen);
    rtf.SetSelLength(0);
    auto* view = Find<QTextEdit>("rtfNotes");
    QTRY_COMPARE(view->toPlainText(), QString("Heading\n  body text\n\nNext\n"));
    QTextDocument* doc = view->document();
    auto formatAt = [doc](int position) {
      QTextCursor cursor(doc);
      cursor.setPosition(position + 1);  // the format of the character in front of the cursor
      return cursor.charFormat();
    };
    QCOMPARE(formatAt(0).foreground().color(), QColor(0, 0, 255));
    QCOMPARE(formatAt(0).font().pixelSize(),
             platform::PointsToHeight(platform::HeightToPoints(18)));
    QCOMPARE(formatAt(10).foreground().color(),
             platform::qt::LightPalette().color(QPalette::WindowText));
    QCOMPARE(formatAt(10).font().pixelSize(), 13);
    QCOMPARE(formatAt(21).foreground().color(), QColor(0, 128, 0));  // "Next" after the empty line
    QCOMPARE(formatAt(21).font().pixelSize(), 13);

    QVERIFY(view->isReadOnly());
    QCOMPARE(view->lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(view->verticalScrollBar()->value(), 0);
  }

  void showingRunsOnShowFirstAndCloseAsksTheModel() {
    bool visibleInOnShow = true;
    model->form.OnShow = [&](platform::Component&) { visibleInOnShow = window->isVisible(); };
    window->show();  // the same as the model's Show
    QVERIFY(model->form.Visible());
    QVERIFY(window->isVisible());
    QVERIFY(!visibleInOnShow);

    int requests = 0;
    model->form.OnCloseRequest = [&](platform::Component&) { ++requests; };
    QVERIFY(!window->close());  // the handler kept it: Qt is told so
    QCOMPARE(requests, 1);
    QVERIFY(window->isVisible());

    model->form.OnCloseRequest = nullptr;
    QVERIFY(window->close());
    QVERIFY(!model->form.Visible());
    QVERIFY(!window->isVisible());
  }

  // A sizeable window starts at its outer size; children reaching the right or bottom edge
  // of the laid-out client area follow the window's size.
  void aSizeableWindowStretchesItsEdgeChildren() {
    platform::Form viewer("frmViewer");
    viewer.outerWidth = 400;
    viewer.outerHeight = 300;
    platform::Label top("lblTop", "Terms");
    top.SetParent(&viewer);
    top.bounds = {0, 0, 346, 16};
    platform::RichEdit text("rtfText");
    text.SetParent(&viewer);
    text.bounds = {0, 16, 346, 415};
    platform::EntryField focus("txtFocus");
    focus.SetParent(&viewer);
    focus.bounds = {136, 80, 33, 24};
    auto w = platform::qt::BuildWindow(viewer);
    QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    viewer.Show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->size(), QSize(400, 300));
    QCOMPARE(w->findChild<QWidget*>("rtfText")->geometry(), QRect(0, 16, 400, 284));
    QCOMPARE(w->findChild<QWidget*>("lblTop")->geometry(), QRect(0, 0, 400, 16));
    QCOMPARE(w->findChild<QWidget*>("txtFocus")->geometry(), QRect(136, 80, 33, 24));
    w->resize(500, 350);
    QTRY_COMPARE(w->findChild<QWidget*>("rtfText")->geometry(), QRect(0, 16, 500, 334));
  }
};

QTEST_MAIN(FormWindowTest)
#include "QtFormWindow_test.moc"
