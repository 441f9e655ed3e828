#include "sizecli/Csv.h"

#include <cstring>
#include <string_view>

namespace sizecli {
namespace {
constexpr size_t kBufferBytes = 1 << 16;
constexpr int kEnd = -1;
constexpr std::string_view kMark = "\xEF\xBB\xBF";

bool IsBlank(int c) {
  return c == ' ' || c == '\t';
}
}  // namespace

CsvReader::CsvReader(std::istream& in, size_t maxRecordBytes, char delimiter)
    : in_(in), maxRecordBytes_(maxRecordBytes), delimiter_(delimiter), buffer_(kBufferBytes) {}

char CsvReader::GuessDelimiter() {
  if (Peek() == kEnd) return delimiter_;
  bool quoted = false;
  size_t commas = 0, semicolons = 0;
  for (size_t i = pos_; i < end_ && (quoted || (buffer_[i] != '\n' && buffer_[i] != '\r')); ++i) {
    const char c = buffer_[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
  }
  return semicolons > 0 && commas == 0 ? ';' : ',';
}

int CsvReader::Peek() {
  if (pos_ == end_) {
    if (!in_) return kEnd;
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    end_ = static_cast<size_t>(in_.gcount());
    pos_ = 0;
    if (end_ == 0) return kEnd;
  }
  return static_cast<unsigned char>(buffer_[pos_]);
}

int CsvReader::Get() {
  const int c = Peek();
  if (c != kEnd) ++pos_;
  return c;
}

std::string& CsvReader::NewCell() {
  if (count_ == texts_.size()) Grow();
  std::string& cell = texts_[count_++];
  cell.clear();
  return cell;
}

void CsvReader::Grow() {
  texts_.emplace_back();
  views_.emplace_back();
}

const std::string& CsvReader::Cell(size_t i) const {
  std::string& text = texts_[i];
  if (views_[i].data() != text.data() || views_[i].size() != text.size()) {
    text.assign(views_[i]);
  }
  return text;
}

void CsvReader::Fail(const std::string& what) {
  if (error_.empty()) error_ = "column " + std::to_string(count_) + ": " + what;
}

void CsvReader::EndLine(int c) {
  if (c == '\r' && Peek() == '\n') Get();
  ++nextLine_;
}

bool CsvReader::SkipRestOfLine() {
  bool more = false;
  for (int c = Get(); c != kEnd; c = Get()) {
    if (c == '\n' || c == '\r') {
      EndLine(c);
      break;
    }
    more = more || !IsBlank(c);
  }
  return more;
}

// A whole line in the buffer without a quote: its cells are the spans between commas. Anything
// else (a quote, a line over the buffer's end or over the limit) is left to the byte-by-byte
// reader. kNo: not taken; kRecord: a record; kBlank: a line of blanks, skipped.
CsvReader::Fast CsvReader::TryFastLine() {
  const char* begin = buffer_.data() + pos_;
  const char* end = buffer_.data() + end_;
  // The line ends at the first LF or CR; memchr finds them (and a quote) many bytes at a time.
  const auto find = [](const char* from, const char* to, char c) {
    return static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(to - from)));
  };
  const char* lf = find(begin, end, '\n');
  const char* stop = lf ? lf : end;
  const char* cr = find(begin, stop, '\r');
  const char* p = cr ? cr : stop;
  if (find(begin, p, '"')) return Fast::kNo;
  // The line end must be in the buffer, and a CR's LF too when there is one.
  if (p == end || (*p == '\r' && p + 1 == end && in_)) return Fast::kNo;
  if (static_cast<size_t>(p - begin) > maxRecordBytes_) return Fast::kNo;
  bool blank = true;
  for (const char* b = begin; blank && b != p; ++b) blank = IsBlank(static_cast<unsigned char>(*b));
  error_.clear();
  count_ = 0;
  line_ = nextLine_++;
  pos_ += static_cast<size_t>(p - begin) + 1;
  if (*p == '\r' && p + 1 != end && p[1] == '\n') ++pos_;
  if (blank) return Fast::kBlank;
  for (const char* cell = begin;;) {
    const char* delimiter = find(cell, p, delimiter_);
    const char* cellEnd = delimiter ? delimiter : p;
    Cut(cell, cellEnd);
    if (!delimiter) break;
    cell = delimiter + 1;
  }
  return Fast::kRecord;
}

bool CsvReader::Next() {
  if (!started_) {
    started_ = true;
    // A UTF-8 byte-order mark before the header; other bytes stay data.
    if (Peek() != kEnd && end_ - pos_ >= 3 && std::string_view(&buffer_[pos_], 3) == kMark) {
      pos_ += 3;
    }
  }
  for (;;) {
    if (Peek() == kEnd) return false;
    const Fast fast = TryFastLine();
    if (fast == Fast::kRecord) return true;
    if (fast == Fast::kBlank) continue;
    error_.clear();
    count_ = 0;
    bytes_ = 0;
    line_ = nextLine_;
    bool blank = true;  // nothing but blanks so far, no quote
    std::string* cell = &NewCell();
    enum { kStart, kPlain, kQuoted, kAfterQuote } state = kStart;
    for (;;) {
      const int c = Get();
      if (c == kEnd) {
        if (state == kQuoted) Fail("a quoted cell is not closed before the end of the line");
        break;
      }
      if (c == '\n' || c == '\r') {
        if (state == kQuoted) Fail("a quoted cell is not closed before the end of the line");
        EndLine(c);
        break;
      }
      if (++bytes_ > maxRecordBytes_) {
        // A line of blanks alone holds no record, however long.
        if (SkipRestOfLine() || !blank || !IsBlank(c)) {
          blank = false;
          Fail("the row is longer than " + std::to_string(maxRecordBytes_) + " bytes");
        }
        break;
      }
      blank = blank && IsBlank(c);
      if (state == kQuoted) {
        if (c == '"') {
          if (Peek() == '"') {
            Get();
            cell->push_back('"');
          } else {
            state = kAfterQuote;
          }
          continue;
        }
        cell->push_back(static_cast<char>(c));
        continue;
      }
      if (c == delimiter_) {
        cell = &NewCell();
        state = kStart;
        continue;
      }
      if (state == kAfterQuote) {
        Fail("text after the closing quote of a cell");
        SkipRestOfLine();
        break;
      }
      if (c == '"') {
        if (state == kStart) {
          state = kQuoted;
          continue;
        }
        Fail("a quote inside an unquoted cell");
        SkipRestOfLine();
        break;
      }
      state = kPlain;
      cell->push_back(static_cast<char>(c));
    }
    if (blank && error_.empty()) continue;
    for (size_t i = 0; i < count_; ++i) views_[i] = texts_[i];
    return true;
  }
}

}  // namespace sizecli
