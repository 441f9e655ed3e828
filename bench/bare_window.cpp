// The yardstick of bench/startup.sh: a bare Qt Widgets window of the program's size with about
// as many widgets (a menu bar of three menus, 30 labels, 13 line edits, 3 radio buttons and 3
// push buttons) and no logic. It quits once its first paint has been handled, so a run counts a
// start, one frame and an exit.
//
// With --program-faces it draws its texts in the program's six faces instead of the desktop's
// one: Tahoma 13 px (registered from Wine's font folder, which fontconfig does not index, as the
// program does), 13 px bold, 12, 11 and 9 px, and the links' Arial stand-in at 13 px underlined.
// Each face Qt opens costs a fontconfig match and its own hinting, so this second yardstick
// tells what Qt itself needs for a window drawn in those faces.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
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

// The program's font for every widget, set before the window is made, as the program does.
QFont ProgramFont() {
  for (const char* path :
       {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
    if (QFile::exists(QString::fromLatin1(path))) QFontDatabase::addApplicationFont(path);
  }
  QFont base(QStringLiteral("Tahoma"));
  base.setPixelSize(13);
  base.setKerning(false);
  return base;
}

// The program's five other faces, given to every second label in turn.
void GiveLabelsTheProgramFaces(QWidget& form, const QFont& base) {
  QList<QFont> faces;
  QFont bold = base;
  bold.setBold(true);
  faces << bold;
  for (int pixels : {12, 11, 9}) {
    QFont sized = base;
    sized.setPixelSize(pixels);
    faces << sized;
  }
  QFont link(QStringLiteral("Liberation Sans"));
  link.setPixelSize(13);
  link.setUnderline(true);
  link.setKerning(false);
  faces << link;
  const QList<QLabel*> labels = form.findChildren<QLabel*>();
  for (int i = 1; i < labels.size(); i += 2) labels[i]->setFont(faces[(i / 2) % faces.size()]);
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
  const bool programFaces = QApplication::arguments().contains(QStringLiteral("--program-faces"));
  QFont programFont;
  if (programFaces) {
    programFont = ProgramFont();
    QApplication::setFont(programFont);
  }
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  AddMenus(window);
  auto* form = new QWidget(&window);
  window.setCentralWidget(form);
  AddWidgets(*form);
  if (programFaces) GiveLabelsTheProgramFaces(*form, programFont);
  window.setFixedSize(448, 406);
  QuitAfterFirstPaint quitter;
  window.installEventFilter(&quitter);
  window.show();
  return QApplication::exec();
}
