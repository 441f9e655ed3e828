#pragma once
// The sizing record: the case of the main window (and the IEC 60534-2-1 check, when open) as a
// one-page PDF laid out like the process-conditions and sizing part of a control-valve data
// sheet, and as CSV rows that brevanto-size --csv reads back. The same page goes to a printer
// through the print module, loaded the first time a record is printed.
#include <QString>
#include <string>

#include "app/PrintModule.h"
#include "check/IecCheck.h"

class QPainter;

namespace app {

// "2026-12-16 15:04 UTC": when the record was made.
std::string RecordDate();

// Draws the record's page: A4 in points (72 per inch) from the paper's corner. The PDF and the
// printer both draw with it.
void PaintSizingRecord(QPainter& painter, const check::CheckOutcome& o, bool withCheck,
                       const std::string& date, const std::string& version);

// Writes the PDF; false with `error` set when the file cannot be written.
bool WriteSizingRecordPdf(const QString& path, const check::CheckOutcome& o, bool withCheck,
                          const std::string& date, const std::string& version, QString& error);

// The print module's file, or "" when it is neither beside the program nor where it installs.
QString PrintModulePath();
// Loads the print module (once) and hands it the request; a PrintStatus. A module that cannot
// be found or loaded fails with the reason in request.error.
int PrintSizingRecord(PrintRequest& request);

// Writes text (the CSV rows) to the file; false with `error` set when it cannot.
bool WriteTextFile(const QString& path, const std::string& text, QString& error);

}  // namespace app
