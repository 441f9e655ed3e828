// The print module: Qt's print dialog and printer, loaded by the program only when a record is
// printed (see PrintModule.h).
#include "app/PrintModule.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

// The page the painter routine draws: A4 in points.
constexpr double kPageWidth = 595;
constexpr double kPageHeight = 842;

int Print(app::PrintRequest& request) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(request.documentName);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
  if (!request.pdfPath.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(request.pdfPath);
  } else {
    QPrintDialog dialog(&printer, request.parent);
    dialog.setWindowTitle("Print sizing record");
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) return app::kPrintCancelled;
    printer.setFullPage(true);
  }
  // Points as the device's units, as on the PDF writer: the fonts' point sizes and the page's
  // coordinates then agree on every printer.
  printer.setResolution(72);
  QPainter painter;
  if (!painter.begin(&printer)) {
    request.error = request.pdfPath.isEmpty() ? QString("The printer cannot be opened.")
                                              : "Cannot write " + request.pdfPath;
    return app::kPrintFailed;
  }
  // Another paper than A4: the page is scaled to fit it, kept upright and centred across.
  const QRectF paper = printer.pageLayout().fullRectPoints();
  const double scale = std::min(paper.width() / kPageWidth, paper.height() / kPageHeight);
  painter.translate((paper.width() - kPageWidth * scale) / 2, 0);
  painter.scale(scale, scale);
  request.paint(painter);
  if (!painter.end()) {
    request.error = "The page could not be printed.";
    return app::kPrintFailed;
  }
  return app::kPrinted;
}

}  // namespace

extern "C" Q_DECL_EXPORT int brevanto_print_record(app::PrintRequest* request) {
  return Print(*request);
}
