#pragma once
// A streaming reader of comma-separated records (RFC 4180 and the files spreadsheets write):
// quoted cells with "" for a quote, a UTF-8 byte-order mark, CRLF, LF or CR line ends, lines of
// blanks skipped. One line is one record: a line break ends the record even inside quotes (a
// cell left open is that line's error), so a line that cannot be read costs that line alone and
// every other non-blank line still gives its own record. It holds one record at a time, so
// memory stays flat whatever the size of the file; a line longer than the limit is refused, not
// stored.
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace sizecli {

class CsvReader {
 public:
  explicit CsvReader(std::istream& in, size_t maxRecordBytes = size_t{1} << 20,
                     char delimiter = ',');

  // The delimiter the first line uses: ';' when it has semicolons and no commas outside
  // quotes (as spreadsheets write where the comma is the decimal mark), else ','. Call it
  // before the first Next; it reads ahead without taking anything.
  char GuessDelimiter();
  void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
  char Delimiter() const { return delimiter_; }

  // The record of the next line that is not blank; false at the end of the input. A malformed
  // line still returns true, with Error() saying what is wrong (its cells are not usable);
  // reading goes on at the next line.
  bool Next();

  size_t CellCount() const { return count_; }
  // A cell of the record, valid until the next call of Next: a view into the reader's buffer
  // where the cell could be taken as it stands (no quotes), else into a text of its own.
  std::string_view CellView(size_t i) const { return views_[i]; }
  // The same as a string (copied from the buffer on the first call for the cell).
  const std::string& Cell(size_t i) const;
  long Line() const { return line_; }  // 1-based line of the record
  // Empty for a sound record; otherwise "column 3: a quote inside an unquoted cell" and such.
  const std::string& Error() const { return error_; }

 private:
  enum class Fast { kNo, kRecord, kBlank };
  Fast TryFastLine();
  int Get();
  int Peek();
  std::string& NewCell();  // for the byte-by-byte reader; its texts become views at the end
  void Cut(const char* begin, const char* end) {  // a cell as a view into the buffer
    if (count_ == views_.size()) Grow();
    views_[count_++] = {begin, static_cast<size_t>(end - begin)};
  }
  void Grow();  // one more cell
  void Fail(const std::string& what);
  bool SkipRestOfLine();  // true when the rest held more than blanks
  void EndLine(int c);    // after a CR or LF: a CRLF is one line end

  std::istream& in_;
  size_t maxRecordBytes_;
  char delimiter_;
  std::vector<char> buffer_;
  size_t pos_ = 0, end_ = 0;
  bool started_ = false;
  long nextLine_ = 1;
  long line_ = 0;
  std::vector<std::string_view> views_;
  mutable std::vector<std::string> texts_;  // as many as views_
  size_t count_ = 0;
  size_t bytes_ = 0;
  std::string error_;
};

}  // namespace sizecli
