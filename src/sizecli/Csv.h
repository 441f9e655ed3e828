#pragma once
// A streaming reader of comma-separated records (RFC 4180 and the files spreadsheets write):
// quoted cells with "" for a quote and line breaks inside, a UTF-8 byte-order mark, CRLF or LF
// line ends, empty lines skipped. It holds one record at a time, so memory stays flat whatever
// the size of the file; a record longer than the limit is refused, not stored.
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace sizecli {

class CsvReader {
 public:
  explicit CsvReader(std::istream& in, size_t maxRecordBytes = size_t{1} << 20);

  // The next record that is not an empty line; false at the end of the input. A malformed
  // record still returns true, with Error() saying what is wrong (its cells are not usable);
  // reading goes on at the next line.
  bool Next();

  size_t CellCount() const { return count_; }
  const std::string& Cell(size_t i) const { return cells_[i]; }
  long Line() const { return line_; }  // 1-based line on which the record starts
  // Empty for a sound record; otherwise "column 3: a quote inside an unquoted cell" and such.
  const std::string& Error() const { return error_; }

 private:
  int Get();
  int Peek();
  std::string& NewCell();
  void Fail(const std::string& what);
  void SkipRestOfLine();

  std::istream& in_;
  size_t maxRecordBytes_;
  std::vector<char> buffer_;
  size_t pos_ = 0, end_ = 0;
  bool started_ = false;
  long nextLine_ = 1;
  long line_ = 0;
  std::vector<std::string> cells_;
  size_t count_ = 0;
  size_t bytes_ = 0;
  std::string error_;
};

}  // namespace sizecli
