#pragma once
// The batch's output rows: CSV (one header line, one line per case) or JSON Lines (one object
// per case), over one list of fields so the two formats carry the same things. Rows are
// buffered and written in blocks; Flush says whether the output still takes them.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/commonUnit.h"
#include "sizecli/Sizer.h"

namespace sizecli {

enum class Format { Csv, JsonLines };

class RowWriter {
 public:
  RowWriter(std::ostream& out, Method method, Format format);
  ~RowWriter() { Flush(); }

  // line 0: a single case (JSON "line": null); mode nothing: a row whose mode is unknown.
  void Row(long line, std::string_view tag, std::optional<engine::CalcType> mode,
           const CaseOutcome& r);
  // Writes what is buffered; false once the output has failed.
  bool Flush();

 private:
  void CsvRow(long line, std::string_view tag, std::optional<engine::CalcType> mode,
              const CaseOutcome& r);
  void CsvIec(const IecOutcome& i);
  void JsonRow(long line, std::string_view tag, std::optional<engine::CalcType> mode,
               const CaseOutcome& r);
  void JsonIec(const IecOutcome& i);

  std::ostream& out_;
  Method method_;
  Format format_;
  std::string buf_;
};

// Numbers as the output writes them: the shortest text that reads back as the same double.
void AppendShortest(std::string& s, double v);
void AppendFixed(std::string& s, double v, int decimals);

}  // namespace sizecli
