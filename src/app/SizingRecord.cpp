/*
 * Draws the sizing record on an A4 page, brings it to a PDF file or to the print module, and
 * writes text files such as the CSV. PaintSizingRecord is the one drawing routine:
 * WriteSizingRecordPdf calls it directly, while for printing the loaded module reaches it through
 * the request's paint function. Failures come back as false or kPrintFailed, with a message in the
 * error string.
 */
#include "app/SizingRecord.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace app {

namespace {

// The page in points (resolution 72): A4, 36 pt margins.
constexpr int kLeft = 36;
// 523 pt, so the frame runs from x = 36 to x = 559.
constexpr int kWidth = 595 - 2 * 36;
constexpr int kLabelWidth = 190;
constexpr int kPad = 4;

// Lays the page out downwards. Title, Section and Row each draw at y_ and then move it past
// themselves, so the order of calls is the order on the page; Footer alone has a fixed place.
class Sheet {
 public:
  explicit Sheet(QPainter& p) : p_(p) {}

  void Title(const std::string& date, const std::string& version) {
    QFont big("Liberation Sans");
    big.setPointSizeF(15);
    big.setBold(true);
    const int height = 52;
    p_.setPen(QPen(Qt::black, 1.2));
    p_.drawRect(kLeft, y_, kWidth, height);
    // The upright at x = 366 parts the heading from the date and version, whose text runs from x =
    // 374 to 555, 4 pt inside the frame.
    p_.drawLine(kLeft + 330, y_, kLeft + 330, y_ + height);
    p_.setFont(big);
    p_.drawText(QRect(kLeft + 8, y_, 322, height), Qt::AlignVCenter | Qt::AlignLeft,
                "CONTROL VALVE DATA SHEET");
    p_.setFont(Small());
    p_.drawText(QRect(kLeft + 338, y_ + 4, kWidth - 342, height - 8), Qt::AlignLeft,
                QString("Sizing record, gas service\nDate: %1\nBrevanto %2")
                    .arg(QString::fromStdString(date), QString::fromStdString(version)));
    // The first section therefore starts at 36 + 52 + 10 = 98.
    y_ += height + 10;
  }

  void Section(const check::Section& s) {
    QFont bold = Body();
    bold.setBold(true);
    const int height = 18;
    p_.setPen(QPen(Qt::black, 1));
    p_.fillRect(kLeft, y_, kWidth, height, QColor(225, 225, 225));
    p_.drawRect(kLeft, y_, kWidth, height);
    p_.setFont(bold);
    p_.drawText(QRect(kLeft + kPad, y_, kWidth - 2 * kPad, height), Qt::AlignVCenter,
                QString::fromStdString(s.title).toUpper());
    y_ += height;
    // Numbers start at 1 again in each section. Three one-line rows make a section 18 + 3 * 16 + 8
    // = 74 pt high.
    int number = 1;
    for (const check::Line& l : s.lines) Row(number++, l);
    y_ += 8;
  }

  void Footer(const std::string& version) {
    p_.setFont(Small());
    p_.setPen(Qt::darkGray);
    // From y = 792 to 806, where the bottom margin begins, whatever y_ is.
    p_.drawText(QRect(kLeft, 842 - 36 - 14, kWidth, 14), Qt::AlignLeft,
                QString("Written by Brevanto %1. Brevanto's method: the common CV equations for "
                        "gases (ideal gas, fixed 50 % critical ratio).")
                    .arg(QString::fromStdString(version)));
  }

 private:
  static QFont Body() {
    QFont f("Liberation Sans");
    f.setPointSizeF(9.5);
    return f;
  }
  static QFont Small() {
    QFont f("Liberation Sans");
    f.setPointSizeF(8);
    return f;
  }

  void Row(int number, const check::Line& l) {
    // Set before measuring, since boundingRect uses the painter's current font and Section has
    // left it bold.
    p_.setFont(Body());
    p_.setPen(Qt::black);
    // The value column starts at 36 + 22 + 190 = 248; its text is 303 pt wide, with a 4 pt pad on
    // either side.
    const int valueLeft = kLeft + 22 + kLabelWidth;
    const int valueWidth = kLeft + kWidth - valueLeft - 2 * kPad;
    const QString value = QString::fromStdString(l.value);
    // Measured at the width it is drawn with, so the lines break alike; the 1000 only gives room
    // to grow downwards. A value 24 pt high makes a row of 28, a short one the minimum of 16.
    const QRect need =
        p_.boundingRect(QRect(0, 0, valueWidth, 1000), Qt::TextWordWrap | Qt::AlignLeft, value);
    const int height = std::max(16, need.height() + 4);
    p_.setPen(QPen(Qt::black, 0.5));
    p_.drawRect(kLeft, y_, kWidth, height);
    p_.drawLine(kLeft + 22, y_, kLeft + 22, y_ + height);
    p_.drawLine(valueLeft, y_, valueLeft, y_ + height);
    p_.drawText(QRect(kLeft, y_ + 2, 22, height - 2), Qt::AlignCenter, QString::number(number));
    // The caption sits on the same line as the value beside it (both 2 pt below the rule).
    p_.drawText(QRect(kLeft + 22 + kPad, y_ + 2, kLabelWidth - 2 * kPad, height - 2),
                Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(l.label));
    p_.drawText(QRect(valueLeft + kPad, y_ + 2, valueWidth, height - 2),
                Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, value);
    y_ += height;
  }

  QPainter& p_;
  // The top of the next block, in points from the top of the page.
  int y_ = 36;
};

}  // namespace

std::string RecordDate() {
  // The quotes keep UTC as plain letters in the format.
  return QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm 'UTC'").toStdString();
}

// The painter must be active, with one unit to the point and the origin at the paper's corner; the
// PDF writer and the print module each set that up first.
void PaintSizingRecord(QPainter& painter, const check::CheckOutcome& o, bool withCheck,
                       const std::string& date, const std::string& version) {
  Sheet sheet(painter);
  sheet.Title(date, version);
  for (const check::Section& s : check::RecordSections(o, withCheck)) sheet.Section(s);
  sheet.Footer(version);
}

bool WriteSizingRecordPdf(const QString& path, const check::CheckOutcome& o, bool withCheck,
                          const std::string& date, const std::string& version, QString& error) {
  QPdfWriter writer(path);
  // At 72 units per inch one unit is one point. The zero margins below put the origin at the
  // paper's corner, as Sheet keeps its own 36 pt margins.
  writer.setResolution(72);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  writer.setTitle("Brevanto sizing record");
  writer.setCreator("Brevanto " + QString::fromStdString(version));
  QPainter painter;
  if (!painter.begin(&writer)) {
    error = "Cannot write " + path;
    return false;
  }
  PaintSizingRecord(painter, o, withCheck, date, version);
  // Ended by hand, because the painter's destructor would drop the result.
  if (!painter.end()) {
    error = "Cannot write " + path;
    return false;
  }
  return true;
}

QString PrintModulePath() {
  const QString here = QCoreApplication::applicationDirPath();
  // Beside the program in the build tree; in the private library folder where installed.
  for (const QString& path :
       {here + "/" BREVANTO_PRINT_MODULE,
        here + "/" BREVANTO_PRINT_MODULE_FROM_BIN "/" BREVANTO_PRINT_MODULE}) {
    if (QFileInfo::exists(path)) return path;
  }
  // An empty path tells PrintSizingRecord that neither place has the module.
  return {};
}

// The module is opened with the C library's loader rather than QLibrary: each function of a
// shared library the program calls is bound when the program starts, and this path, which most
// runs never take, adds three such functions instead of seven.
int PrintSizingRecord(PrintRequest& request) {
  static void* module = nullptr;  // loaded once and kept: its code stays in use
  // Still null after a failed load, so the next print tries again.
  if (!module) {
    const QString path = PrintModulePath();
    if (path.isEmpty()) {
      request.error =
          "Printing is not installed: " BREVANTO_PRINT_MODULE " was not found beside the program.";
      return kPrintFailed;
    }
    // RTLD_NOW resolves the module's functions here, so a missing one is reported now and not met
    // in the middle of a print.
    module = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      request.error = "Printing is not available: " + QString::fromLocal8Bit(dlerror());
      return kPrintFailed;
    }
  }
  // The module exports the entry as extern "C", so its plain name is found. Both sides must be
  // built with the same PrintRequest, since a pointer to it crosses over.
  auto entry = reinterpret_cast<PrintEntry>(dlsym(module, kPrintEntryName));
  if (!entry) {
    request.error = "Printing is not available: " + QString::fromLocal8Bit(dlerror());
    return kPrintFailed;
  }
  return entry(&request);
}

bool WriteTextFile(const QString& path, const std::string& text, QString& error) {
  QFile file(path);
  // flush is part of the test because write may only fill a buffer, and a full disk can first show
  // when that goes out. Without the Text flag, line breaks are written as they stand.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.flush()) {
    error = "Cannot write " + path + ": " + file.errorString();
    return false;
  }
  file.close();
  return true;
}

}  // namespace app
