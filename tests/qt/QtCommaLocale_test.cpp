// The whole program under a decimal-comma locale (de_DE.UTF-8), driven through its real widgets:
// the first start loads its defaults without an error box, the comma key types the point, a
// calculation runs, the store keeps the point, and a store that earlier versions wrote with
// commas still loads.
//
// The locale is taken from the environment as at a user's start, so it is set before the
// QApplication exists. When the machine lacks it, it is generated (Debian package `locales`);
// a user other than root who cannot generate it gets the test skipped, with the reason.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/Program.h"
#include "engine/commonUnit.h"
#include "fakes/Fakes.h"
#include "platform/os/QtRegistry.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtServices.h"
#include "support/ModalCloser.h"
#include "support/ProgramRun.h"

namespace {

constexpr const char* kLocale = "de_DE.UTF-8";
const std::string kKey = "Corvane\\alice";
using Values = std::map<std::string, std::string>;

bool LocaleInstalled() {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const bool installed = std::setlocale(LC_ALL, kLocale) != nullptr;
  std::setlocale(LC_ALL, saved.c_str());
  return installed;
}

// 0 when the locale is there, 77 (skipped) or 1 (failed) with the reason on stderr. A locale
// generated now is seen only by a new process (the C library maps the locale archive once),
// so the test then starts itself again.
int PrepareLocale(char* argv[]) {
  if (LocaleInstalled()) return 0;
  const bool generatedBefore = std::getenv("BREVANTO_TEST_LOCALE_GENERATED") != nullptr;
  if (geteuid() != 0) {
    std::fprintf(stderr,
                 "SKIPPED: the locale %s is not installed and only root can generate it "
                 "(apt-get install locales; localedef -i de_DE -f UTF-8 de_DE.UTF-8)\n",
                 kLocale);
    return 77;
  }
  const int status = generatedBefore ? -1 : std::system("localedef -i de_DE -f UTF-8 de_DE.UTF-8");
  if (status == 0) {
    setenv("BREVANTO_TEST_LOCALE_GENERATED", "1", 1);
    execv("/proc/self/exe", argv);
  }
  std::fprintf(stderr,
               "FAILED: could not generate the locale %s (localedef exit status %d; is the "
               "Debian package locales installed?)\n",
               kLocale, status);
  return 1;
}

}  // namespace

class CommaLocaleTest : public QObject, ProgramRun {
  Q_OBJECT

  ModalCloser closer;  // the application's error box is a real one
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<platform::QtRegistryFactory> store;

  void Start() { ProgramRun::Start(*store); }
  void WriteKey(const Values& values) {
    auto registry = store->Create();
    QVERIFY(registry->OpenKey(kKey, true));
    for (const auto& [name, text] : values) registry->WriteString(name, text);
  }
  Values ReadKey() {
    Values values;
    auto registry = store->Create();
    registry->OpenKey(kKey, false);
    for (const char* name : {"calcType", "scfm", "cv", "sg", "psi", "degf", "pdpsi"}) {
      values[name] = registry->ReadString(name);
    }
    return values;
  }

 private slots:
  void initTestCase() {
    // The program sees the locale a German desktop gives it.
    QCOMPARE(QLocale::system().decimalPoint(), QString(","));
    QCOMPARE(app::LocaleDecimalKey(), ',');
    app::PrepareDesktop();
  }

  void init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    store = std::make_unique<platform::QtRegistryFactory>(
        dir->filePath("brevanto/registry.ini").toStdString());
    dialogs.shown.clear();
    Start();
    QVERIFY(Active());
  }

  void cleanup() {
    program.reset();
    store.reset();
    dir.reset();
    const size_t boxes = closer.seen.size();
    closer.seen.clear();
    QCOMPARE(boxes, size_t{0});
    QCOMPARE(closer.rejectedOther, 0);
  }

  void theFirstStartLoadsTheDefaultsWithoutAnErrorBox() {
    QVERIFY(closer.seen.empty());
    QVERIFY(program->MainWindow().findChild<QRadioButton*>("rbCV")->isChecked());
    QCOMPARE(Box(Frm().txtSg)->text(), QString("1.00"));
    QCOMPARE(Box(Frm().txtF)->text(), QString("70.00"));
    QCOMPARE(Box(Frm().txtC)->text(), QString("21.11"));
    QVERIFY(dialogs.shown.empty());
  }

  // 2, 0, comma, 5 is twenty and a half; the point key gives the same.
  void theCommaKeyTypesThePointAndTheCalculationRuns_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("comma") << "20,5";
    QTest::newRow("point") << "20.5";
  }
  void theCommaKeyTypesThePointAndTheCalculationRuns() {
    QFETCH(QString, keys);
    QTest::keyClicks(Box(Frm().txtScfm), keys);
    QCOMPARE(Box(Frm().txtScfm)->text(), QString("20.5"));
    // 20.5 x 0.02832 = 0.58056 m3/min, x 28.32 = 580.56 LPM, / 60 = 9.676 LPS
    QCOMPARE(Box(Frm().txtM3min)->text(), QString("0.58"));
    QCOMPARE(Box(Frm().txtLpm)->text(), QString("580.56"));
    QCOMPARE(Box(Frm().txtLps)->text(), QString("9.68"));
    QTest::keyClicks(Box(Frm().txtPsi), "100");
    QCOMPARE(Box(Frm().txtKpa)->text(), QString("689.00"));
    QTest::keyClicks(Box(Frm().txtPdPsi), "10,");  // a separator with nothing behind it
    QCOMPARE(Box(Frm().txtPdPsi)->text(), QString("10."));
    QCOMPARE(Box(Frm().txtPercent)->text(), QString("8.72"));
    Box(Frm().txtPdPsi)->setFocus();  // the keys go where the focus is
    QTest::keyClick(Box(Frm().txtPdPsi), Qt::Key_Return);
    // 1230 SCFH / (sqrt(10 x 0.95641 x 114.696 / 530) x 1360) = 0.6286
    QCOMPARE(Box(Frm().txtCv)->text(), QString("0.63"));
    QVERIFY(dialogs.shown.empty());
  }

  // What is saved here reads anywhere: the store holds the point.
  void theStoreKeepsThePoint() {
    QTest::keyClicks(Box(Frm().txtScfm), "20,5");
    QTest::keyClicks(Box(Frm().txtPsi), "100");
    QTest::keyClicks(Box(Frm().txtPdPsi), "10");
    Box(Frm().txtPdPsi)->setFocus();
    QTest::keyClick(Box(Frm().txtPdPsi), Qt::Key_Return);
    program.reset();
    const Values saved{{"calcType", "cv"}, {"scfm", "20.5"},  {"cv", "0.63"}, {"sg", "1.00"},
                       {"psi", "100"},     {"degf", "70.00"}, {"pdpsi", "10"}};
    QCOMPARE(ReadKey(), saved);
    QFile file(QString::fromStdString(store->StorePath()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(!file.readAll().contains(','), "a comma in the store");

    Start();
    QVERIFY(Active());
    QCOMPARE(Box(Frm().txtScfm)->text(), QString("20.50"));
    QCOMPARE(Box(Frm().txtCv)->text(), QString("0.63"));
  }

  // Earlier versions stored what they showed, with the locale's comma.
  void aStoreWithCommaTextsFromEarlierVersionsLoads() {
    program.reset();
    WriteKey({{"calcType", "cv"},
              {"scfm", "20,00"},
              {"sg", "1,00"},
              {"psi", "100,00"},
              {"degf", "70,00"},
              {"pdpsi", "10,00"}});
    Start();
    QVERIFY(Active());
    QVERIFY(closer.seen.empty());
    QCOMPARE(Box(Frm().txtScfm)->text(), QString("20.00"));
    QCOMPARE(Box(Frm().txtSg)->text(), QString("1.00"));
    QCOMPARE(Box(Frm().txtPsi)->text(), QString("100.00"));
    QCOMPARE(Box(Frm().txtF)->text(), QString("70.00"));
    QCOMPARE(Box(Frm().txtPdPsi)->text(), QString("10.00"));
    QCOMPARE(Box(Frm().txtCv)->text(), QString("0.61"));  // calculated at start, silently
    QVERIFY(dialogs.shown.empty());
  }
};

int main(int argc, char* argv[]) {
  const int ready = PrepareLocale(argv);
  if (ready != 0) return ready;
  setenv("LC_ALL", kLocale, 1);
  setenv("LANG", kLocale, 1);
  QApplication application(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  CommaLocaleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "QtCommaLocale_test.moc"
