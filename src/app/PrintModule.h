#pragma once
// The seam between the program and its print module (brevanto-print.so), which holds Qt's print
// support and is loaded the first time a record is printed: the program's start-up neither maps
// nor initialises the print libraries.
//
// The module draws nothing of its own: the caller's `paint` draws the page, the same routine that
// writes the PDF, on an A4 page in points (72 per inch) with its origin at the paper's corner.
// The module scales that page to the paper the user chose when it is not A4.
#include <QString>
#include <functional>

class QPainter;
class QWidget;

namespace app {

struct PrintRequest {
  QWidget* parent = nullptr;  // of the print dialog
  QString pdfPath;            // when set: no dialog, the page goes to this PDF file
  QString documentName;       // the job's name in the print queue
  std::function<void(QPainter&)> paint;
  QString error;  // why it failed
};

enum PrintStatus : int { kPrinted = 0, kPrintCancelled = 1, kPrintFailed = 2 };

// The module's one entry point, looked up by this name.
using PrintEntry = int (*)(PrintRequest*);
inline constexpr const char* kPrintEntryName = "brevanto_print_record";

}  // namespace app
