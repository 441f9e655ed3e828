#pragma once
// The sizing record: the case of the main window (and the IEC 60534-2-1 check, when open) as a
// one-page PDF laid out like the process-conditions and sizing part of a control-valve data
// sheet, and as CSV rows that brevanto-size --csv reads back. Qt's PDF writer is loaded only
// when a record is written.
#include <QString>
#include <string>

#include "check/IecCheck.h"

namespace app {

// "2026-12-16 15:04 UTC": when the record was made.
std::string RecordDate();

// Writes the PDF; false with `error` set when the file cannot be written.
bool WriteSizingRecordPdf(const QString& path, const check::CheckOutcome& o, bool withCheck,
                          const std::string& date, const std::string& version, QString& error);

// Writes text (the CSV rows) to the file; false with `error` set when it cannot.
bool WriteTextFile(const QString& path, const std::string& text, QString& error);

}  // namespace app
