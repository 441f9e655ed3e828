#include "sizecli/RowWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "sizecli/Inputs.h"
#include "sizecli/Text.h"
#include "util/DoubleText.h"
#include "util/NumberChars.h"

namespace sizecli {
namespace {

constexpr size_t kFlushBytes = 1 << 16;

void AppendInteger(std::string& s, long v) {
  char num[24];
  s.append(num, std::to_chars(num, num + sizeof num, v).ptr);
}

const char* ModeText(std::optional<engine::CalcType> mode) {
  return mode ? ModeName(*mode) : "?";
}

const char* ZSourceName(standards::ZSource z) {
  switch (z) {
    case standards::ZSource::Given:
      return "given";
    case standards::ZSource::PengRobinson:
      return "peng-robinson";
    case standards::ZSource::IdealGas:
      break;
  }
  return "ideal gas";
}

// The window's result text is a plain decimal number; anything else stays a JSON string.
bool IsJsonNumber(std::string_view t) {
  size_t i = t.empty() || t[0] != '-' ? 0 : 1;
  const size_t digits = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  if (i == digits || (t[digits] == '0' && i - digits > 1)) return false;
  if (i < t.size() && t[i] == '.') {
    const size_t fraction = ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == fraction) return false;
  }
  return i == t.size();
}

void AppendJsonNumberText(std::string& s, std::string_view text) {
  if (text.empty()) {
    s += "null";
  } else if (IsJsonNumber(text)) {
    s += text;
  } else {
    AppendJsonString(s, text);
  }
}

class JsonObject {
 public:
  explicit JsonObject(std::string& s) : s_(s) { s_ += '{'; }
  ~JsonObject() { s_ += '}'; }
  std::string& Key(const char* name) {
    if (!first_) s_ += ',';
    first_ = false;
    s_ += '"';
    s_ += name;
    s_ += "\":";
    return s_;
  }
  void Number(const char* name, double v) { AppendShortest(Key(name), v); }
  void String(const char* name, std::string_view v) { AppendJsonString(Key(name), v); }
  void Bool(const char* name, bool v) { Key(name) += v ? "true" : "false"; }

 private:
  std::string& s_;
  bool first_ = true;
};

// A CSV row is written into room made for it in the buffer, character by character through a
// pointer: the room's size bounds everything the row can hold (a cell that needs quoting or
// mending can grow to three times its size, a number takes at most kNumberText; the shortest
// writer lays its text out in place in kNumberRoom, which may reach beyond its text).
constexpr size_t kNumberText = 32;
constexpr size_t kNumberRoom = 48;
// The numbers of a CSV row: line, result_as, the IEC result and nine details, the difference
// (up to twice kNumberText), with some to spare.
constexpr size_t kRowNumbers = 16;

char* Put(char* p, std::string_view text) {
  // Most texts of a row are a few characters: copied here rather than by a call.
  constexpr size_t kShort = 16;
  if (text.size() > kShort) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
  }
  for (char c : text) *p++ = c;
  return p;
}

size_t CellRoom(std::string_view cell) {
  return 3 * cell.size() + 2;
}

// The bytes a CSV cell cannot carry as they are: quotes, commas, line ends, and bytes beyond
// ASCII (which must be checked as UTF-8).
constexpr std::array<bool, 256> kNotPlain = [] {
  std::array<bool, 256> t{};
  for (int b = 0x80; b < 256; ++b) t[b] = true;
  t['"'] = t[','] = t['\r'] = t['\n'] = true;
  return t;
}();

char* PutCell(char* p, std::string_view cell) {
  // A batch writes the same message (the choked-flow caution) on many rows: a long cell that
  // equals the last long one is copied as it was written.
  constexpr size_t kLong = 16;
  thread_local std::string lastCell, lastWritten;
  const bool isLong = cell.size() > kLong;
  if (isLong && cell == lastCell) return Put(p, lastWritten);
  bool plain = true;
  for (char c : cell) plain &= !kNotPlain[static_cast<unsigned char>(c)];
  char* const start = p;
  if (plain) {
    p = Put(p, cell);
  } else {
    thread_local std::string written;
    written.clear();
    AppendCsvCell(written, cell);
    p = Put(p, written);
  }
  if (isLong) {
    lastCell.assign(cell);
    lastWritten.assign(start, p);
  }
  return p;
}

char* PutInteger(char* p, long v) {
  return std::to_chars(p, p + kNumberRoom, v).ptr;
}

char* PutShortest(char* p, double v) {
  // A whole number below 10^4 is written as an integer by the shortest form too (from 10^5 on
  // "1e+05" is shorter than "100000"); the integer is cheaper to write.
  constexpr double kLargestPlain = 10000;
  if (v >= 1 && v < kLargestPlain) {
    const long whole = static_cast<long>(v);
    if (static_cast<double>(whole) == v) return PutInteger(p, whole);
  }
  return util::ToCharsShortest(p, p + kNumberRoom, v).ptr;
}

// std::to_chars(p, ..., v, chars_format::fixed, decimals): the exact value rounded to `decimals`
// places, a tie to the even digit; in whole numbers where |v| x 10^decimals fits, else by the
// general writer (and the shortest text where even that fails).
char* PutFixed(char* p, double v, int decimals) {
  std::uint64_t scaled;
  if (!util::ScaledToInteger(v, decimals, scaled)) {
    char fixed[64];
    const auto f =
        util::ToChars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed, decimals);
    if (f.ec != std::errc()) return PutShortest(p, v);
    return Put(p, {fixed, static_cast<size_t>(f.ptr - fixed)});
  }
  if (std::signbit(v)) *p++ = '-';
  // The digits from the last: the decimals, the point, the whole part (at least one digit).
  char text[32];
  char* const end = text + sizeof text;
  char* t = end;
  for (int i = 0; i < decimals; ++i) {
    *--t = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  }
  if (decimals > 0) *--t = '.';
  do {
    *--t = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  } while (scaled != 0);
  return Put(p, {t, static_cast<size_t>(end - t)});
}

}  // namespace

// The numbers of one row: a value already written in the row is copied, not written again (the
// IEC details repeat the result, Fp 1, and xTP as Fgamma xTP where Fgamma is 1).
class RowNumbers {
 public:
  char* Append(char* p, double v);

 private:
  // A small table by a hash of the bits: a value whose slot another one holds is written again
  // (the same text), so a look-up is one comparison.
  struct Seen {
    std::uint64_t bits;
    const char* at;
    size_t size;
  };
  static constexpr unsigned kSlots = 16;
  Seen seen_[kSlots];
  std::uint32_t used_ = 0;  // a bit per slot
};

char* RowNumbers::Append(char* p, double v) {
  const std::uint64_t bits = util::DoubleBits(v);  // -0 and 0 stay apart
  const unsigned slot = static_cast<unsigned>((bits ^ (bits >> 29) ^ (bits >> 52)) % kSlots);
  Seen& s = seen_[slot];
  if ((used_ >> slot) & 1) {
    if (s.bits == bits) return Put(p, {s.at, s.size});
    return PutShortest(p, v);
  }
  char* end = PutShortest(p, v);
  s = {bits, p, static_cast<size_t>(end - p)};
  used_ |= std::uint32_t{1} << slot;
  return end;
}

void AppendShortest(std::string& s, double v) {
  char buf[kNumberRoom];
  s.append(buf, PutShortest(buf, v));
}

void AppendFixed(std::string& s, double v, int decimals) {
  char buf[64];
  auto r = util::ToChars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return AppendShortest(s, v);
  s.append(buf, r.ptr);
}

// The inputs a row repeats: the case's, not how its results are given.
static bool Echoed(const Input& i) {
  return i.section != Section::Result;
}

RowWriter::RowWriter(std::ostream& out, Method method, Format format, RowColumns columns)
    : out_(out), method_(method), format_(format), columns_(columns) {
  buf_.reserve(kFlushBytes * 2);
  if (format_ == Format::JsonLines) return;
  buf_ += "line,tag,mode,result,unit,kv,status,message,input,result_as,unit_as";
  if (columns_.asBasis) buf_ += ",as_basis";
  if (method_ != Method::Design)
    buf_ +=
        ",iec_result,iec_choked,iec_difference_percent,iec_message,iec_kv,iec_cv,iec_x,"
        "iec_fgamma_xt,iec_y,iec_z,iec_fp,iec_xtp,iec_result_as";
  if (columns_.echo) {
    for (const Input& i : Inputs()) {
      if (!Echoed(i)) continue;
      buf_ += ",in_";
      buf_ += i.name;
    }
  }
  buf_ += '\n';
}

void RowWriter::CsvEcho(const CaseText* inputs) {
  for (const Input& i : Inputs()) {
    if (!Echoed(i)) continue;
    buf_ += ',';
    if (inputs) AppendCsvCell(buf_, inputs->*i.text);
  }
}

void RowWriter::JsonEcho(const CaseText* inputs) {
  JsonObject o(buf_);
  if (!inputs) return;
  for (const Input& i : Inputs()) {
    if (Echoed(i) && !(inputs->*i.text).empty()) o.String(i.name, inputs->*i.text);
  }
}

void RowWriter::Row(long line, std::string_view tag, std::optional<engine::CalcType> mode,
                    const CaseOutcome& r, const CaseText* inputs) {
  if (format_ == Format::JsonLines) {
    JsonRow(line, tag, mode, r);
    if (columns_.echo) {
      buf_.pop_back();  // the row's '}' and line end, to add the inputs inside it
      buf_.pop_back();
      buf_ += ",\"inputs\":";
      JsonEcho(inputs);
      buf_ += "}\n";
    }
  } else {
    CsvRow(line, tag, mode, r);
    if (columns_.echo) {
      buf_.pop_back();  // the line end
      CsvEcho(inputs);
      buf_ += '\n';
    }
  }
  if (buf_.size() >= kFlushBytes) Flush();
}

bool RowWriter::Flush() {
  out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
  buf_.clear();
  return static_cast<bool>(out_);
}

void RowWriter::CsvRow(long line, std::string_view tag, std::optional<engine::CalcType> mode,
                       const CaseOutcome& r) {
  const IecOutcome& i = r.iec;
  const size_t room = kRowNumbers * kNumberText + kNumberRoom + CellRoom(tag) +
                      CellRoom(r.message) + CellRoom(i.message) + CellRoom(r.basisAs) +
                      r.text.size() + r.kvText.size() + r.unitAs.size() + std::strlen(r.input) + 64;
  const size_t at = buf_.size();
  buf_.resize(at + room);
  char* p = buf_.data() + at;
  p = PutInteger(p, line);
  *p++ = ',';
  p = PutCell(p, tag);
  *p++ = ',';
  p = Put(p, ModeText(mode));
  *p++ = ',';
  p = Put(p, r.text);
  *p++ = ',';
  if (r.hasResult && mode) p = Put(p, ResultUnit(*mode));
  *p++ = ',';
  p = Put(p, r.kvText);
  *p++ = ',';
  p = Put(p, StatusName(r.status));
  *p++ = ',';
  p = PutCell(p, r.message);
  *p++ = ',';
  p = Put(p, r.input);
  *p++ = ',';
  RowNumbers numbers;
  if (r.hasValueAs) p = numbers.Append(p, r.valueAs);
  *p++ = ',';
  if (r.hasValueAs || i.done) p = Put(p, r.unitAs);
  if (columns_.asBasis) {
    *p++ = ',';
    if (r.hasValueAs || i.done) p = PutCell(p, r.basisAs);
  }
  if (method_ != Method::Design) p = CsvIec(p, i, numbers);
  *p++ = '\n';
  buf_.resize(static_cast<size_t>(p - buf_.data()));
}

char* RowWriter::CsvIec(char* p, const IecOutcome& i, RowNumbers& numbers) {
  const standards::GasSizingResult& s = i.sizing;
  *p++ = ',';
  if (i.done) p = numbers.Append(p, i.value);
  *p++ = ',';
  if (i.done) p = Put(p, s.choked ? "yes" : "no");
  *p++ = ',';
  if (i.hasDifference) p = PutFixed(p, i.differencePercent, 3);
  *p++ = ',';
  p = PutCell(p, i.message);
  for (double v : {s.kv, s.cv, s.x, s.xChoked, s.y, s.z, s.fp, s.xtp, i.valueAs}) {
    *p++ = ',';
    if (i.done) p = numbers.Append(p, v);
  }
  return p;
}

void RowWriter::JsonRow(long line, std::string_view tag, std::optional<engine::CalcType> mode,
                        const CaseOutcome& r) {
  {
    JsonObject o(buf_);
    if (line > 0) {
      AppendInteger(o.Key("line"), line);
    } else {
      o.Key("line") += "null";
    }
    o.String("tag", tag);
    o.String("mode", ModeText(mode));
    o.String("status", StatusName(r.status));
    AppendJsonNumberText(o.Key("result"), r.hasResult ? std::string_view(r.text) : "");
    o.String("unit", mode ? ResultUnit(*mode) : "");
    AppendJsonNumberText(o.Key("kv"), r.kvText);
    o.String("message", r.message);
    o.String("input", r.input);
    if (r.hasValueAs) {
      o.Number("result_as", r.valueAs);
    } else {
      o.Key("result_as") += "null";
    }
    o.String("unit_as", r.hasValueAs || r.iec.done ? r.unitAs : "");
    if (!r.basisAs.empty() && (r.hasValueAs || r.iec.done)) JsonBasis(o.Key("as_basis"), r);
    if (!r.flowTaken.empty()) {
      o.Number("flow_scfm", r.flowScfm);
      o.String("flow_taken", r.flowTaken);
    }
    if (method_ != Method::Design) {
      o.Key("iec");
      JsonIec(r.iec);
      if (!r.iec.message.empty()) o.String("iec_message", r.iec.message);
    }
  }
  buf_ += '\n';
}

void RowWriter::JsonBasis(std::string& s, const CaseOutcome& r) {
  JsonObject o(s);
  o.String("text", r.basisAs);
  if (r.basisKind == standards::UnitKind::MassFlow) {
    o.Number("molar_mass", r.basis.molarMass * 1e3);
    return;
  }
  o.Number("z", r.basis.z);
  o.String("z_source", ZSourceName(r.zSource));
  o.Number("p1_kpa", r.basis.pascal / 1e3);
  o.Number("t1_k", r.basis.kelvin);
}

void RowWriter::JsonIec(const IecOutcome& i) {
  if (!i.done) {
    buf_ += "null";
    return;
  }
  const standards::GasSizingResult& s = i.sizing;
  JsonObject o(buf_);
  o.Number("result", i.value);
  o.Number("kv", s.kv);
  o.Number("cv", s.cv);
  o.Bool("choked", s.choked);
  o.Number("x", s.x);
  o.Number("fgamma", s.fgamma);
  o.Number("xt", s.xt);
  o.Number("fgamma_xt", s.xChoked);
  o.Number("y", s.y);
  o.Number("z", s.z);
  o.String("z_source", ZSourceName(s.zSource));
  o.Number("molar_mass", s.molarMass * 1e3);
  o.Number("fp", s.fp);
  o.Number("xtp", s.xtp);
  o.Number("result_as", i.valueAs);
  if (i.hasDifference) {
    o.Number("difference_percent", i.differencePercent);
  } else {
    o.Key("difference_percent") += "null";
  }
}

}  // namespace sizecli
