#pragma once
// The batch's output rows: CSV (one header line, one line per case) or JSON Lines (one object
// per case), over one list of fields so the two formats carry the same things. Rows are
// buffered and written in blocks; Flush says whether the output still takes them.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/Modes.h"
#include "sizecli/Sizer.h"

namespace sizecli {

enum class Format { Csv, JsonLines };
class RowNumbers;

// The output columns beyond those of every row.
struct RowColumns {
  // The case's inputs as written, repeated in each row (CSV columns in_flow, ...; JSON object
  // "inputs").
  bool echo = false;
  // What a flow result in a mass or actual unit went through (CSV column as_basis; JSON writes
  // it wherever there is one).
  bool asBasis = false;
};

class RowWriter {
 public:
  RowWriter(std::ostream& out, Method method, Format format, RowColumns columns = {});
  ~RowWriter() { Flush(); }

  // line 0: a single case (JSON "line": null); mode nothing: a row whose mode is unknown;
  // inputs nullptr: a row that could not be read into a case.
  void Row(long line, std::string_view tag, std::optional<engine::CalcType> mode,
           const CaseOutcome& r, const CaseText* inputs = nullptr);
  // Writes what is buffered; false once the output has failed.
  bool Flush();

 private:
  void CsvRow(long line, std::string_view tag, std::optional<engine::CalcType> mode,
              const CaseOutcome& r);
  char* CsvIec(char* p, const IecOutcome& i, RowNumbers& numbers);
  void JsonRow(long line, std::string_view tag, std::optional<engine::CalcType> mode,
               const CaseOutcome& r);
  void JsonIec(const IecOutcome& i);
  static void JsonBasis(std::string& s, const CaseOutcome& r);
  void CsvEcho(const CaseText* inputs);
  void JsonEcho(const CaseText* inputs);

  std::ostream& out_;
  Method method_;
  Format format_;
  RowColumns columns_;
  std::string buf_;
};

// Numbers as the output writes them: the shortest text that reads back as the same double.
void AppendShortest(std::string& s, double v);
void AppendFixed(std::string& s, double v, int decimals);

}  // namespace sizecli
