// The yardstick of bench/startup.sh: a bare Qt Widgets window of the program's size with about
// as many widgets (a menu bar of three menus, 30 labels, 13 line edits, 3 radio buttons and 3
// push buttons) and no logic. It quits once its first paint has been handled, so a run counts a
// start, one frame and an exit.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Quits on the first idle turn after the window's first paint.
class QuitAfterFirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool painted_ = false;
};

void AddMenus(QMainWindow& window) {
  QMenuBar* bar = window.menuBar();
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  for (const char* item : {"&New", "&Open...", "&Save", "&Print..."}) file->addAction(item);
  file->addSeparator();
  QObject::connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, &window,
                   &QWidget::close);
  QMenu* units = bar->addMenu(QStringLiteral("&Units"));
  for (const char* item : {"&Metric", "&Imperial"}) units->addAction(item)->setCheckable(true);
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  for (const char* item : {"&Contents", "&About..."}) help->addAction(item);
}

void AddWidgets(QWidget& form) {
  int y = 6;
  (new QLabel(QStringLiteral("Medium:"), &form))->setGeometry(8, y, 60, 20);
  const char* const media[] = {"Air", "Gas", "Steam"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(media[i]), &form);
    radio->setGeometry(70 + i * 80, y, 76, 20);
    radio->setChecked(i == 0);
  }
  y += 26;
  const char* const fields[13][2] = {
      {"Inlet pressure", "bar(a)"}, {"Outlet pressure", "bar(a)"},   {"Temperature", "\u00b0C"},
      {"Flow rate", "Nm\u00b3/h"},  {"Molecular weight", "kg/kmol"}, {"Specific heat ratio", "-"},
      {"Compressibility Z", "-"},   {"Pipe diameter", "mm"},         {"Valve Cv", "-"},
      {"Pressure ratio xT", "-"},   {"Piping factor Fp", "-"},       {"Velocity", "m/s"},
      {"Noise level", "dB(A)"}};
  for (int i = 0; i < 13; ++i) {
    (new QLabel(QString::fromUtf8(fields[i][0]) + ':', &form))->setGeometry(8, y, 150, 20);
    auto* edit = new QLineEdit(QString::number(1.0 + i * 0.25, 'f', 2), &form);
    edit->setGeometry(160, y, 150, 20);
    edit->setAlignment(Qt::AlignRight);
    (new QLabel(QString::fromUtf8(fields[i][1]), &form))->setGeometry(316, y, 70, 20);
    y += 22;
  }
  const char* const notes[] = {"Required Cv:  --", "Ready.", "To Learn more about us:"};
  for (int i = 0; i < 3; ++i) {
    (new QLabel(QString::fromLatin1(notes[i]), &form))->setGeometry(8, y + 4 + i * 22, 300, 20);
  }
  const char* const buttons[] = {"&Calculate", "C&lear", "E&xit"};
  for (int i = 0; i < 3; ++i) {
    (new QPushButton(QString::fromLatin1(buttons[i]), &form))
        ->setGeometry(360, 32 + i * 30, 80, 26);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  AddMenus(window);
  auto* form = new QWidget(&window);
  window.setCentralWidget(form);
  AddWidgets(*form);
  window.setFixedSize(448, 406);
  QuitAfterFirstPaint quitter;
  window.installEventFilter(&quitter);
  window.show();
  return QApplication::exec();
}
