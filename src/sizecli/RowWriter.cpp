#include "sizecli/RowWriter.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "sizecli/Inputs.h"
#include "sizecli/Text.h"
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

}  // namespace

// The numbers of one row: a value already written in the row is copied, not written again (the
// IEC details repeat the result, Fp 1, and xTP as Fgamma xTP where Fgamma is 1).
class RowNumbers {
 public:
  explicit RowNumbers(std::string& s) : s_(s) {}
  void Append(double v);

 private:
  struct Seen {
    double value;
    size_t at, size;
  };
  static constexpr size_t kMost = 16;
  std::string& s_;
  Seen seen_[kMost];
  size_t count_ = 0;
};

// The same bits, so -0 and 0 stay apart (std::bit_cast is missing from some C++ libraries).
static std::uint64_t Bits(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

void RowNumbers::Append(double v) {
  for (size_t k = 0; k < count_; ++k) {
    if (Bits(seen_[k].value) != Bits(v)) continue;
    char text[32];
    s_.copy(text, seen_[k].size, seen_[k].at);
    s_.append(text, seen_[k].size);
    return;
  }
  const size_t at = s_.size();
  AppendShortest(s_, v);
  if (count_ < kMost) seen_[count_++] = {v, at, s_.size() - at};
}

void AppendShortest(std::string& s, double v) {
  // A whole number below 10^4 is written as an integer by the shortest form too (from 10^5 on
  // "1e+05" is shorter than "100000"); the integer is cheaper to write.
  constexpr double kLargestPlain = 10000;
  if (v >= 1 && v < kLargestPlain) {
    const long whole = static_cast<long>(v);
    if (static_cast<double>(whole) == v) return AppendInteger(s, whole);
  }
  char buf[32];
  auto r = util::ToCharsShortest(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}

void AppendFixed(std::string& s, double v, int decimals) {
  char buf[64];
  auto r = util::ToChars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return AppendShortest(s, v);
  s.append(buf, r.ptr);
}

RowWriter::RowWriter(std::ostream& out, Method method, Format format, bool echo)
    : out_(out), method_(method), format_(format), echo_(echo) {
  buf_.reserve(kFlushBytes * 2);
  if (format_ == Format::JsonLines) return;
  buf_ += "line,tag,mode,result,unit,kv,status,message,input,result_as,unit_as";
  if (method_ != Method::Design)
    buf_ +=
        ",iec_result,iec_choked,iec_difference_percent,iec_message,iec_kv,iec_cv,iec_x,"
        "iec_fgamma_xt,iec_y,iec_z,iec_fp,iec_xtp,iec_result_as";
  if (echo_) {
    for (const Input& i : Inputs()) {
      buf_ += ",in_";
      buf_ += i.name;
    }
  }
  buf_ += '\n';
}

void RowWriter::CsvEcho(const CaseText* inputs) {
  for (const Input& i : Inputs()) {
    buf_ += ',';
    if (inputs) AppendCsvCell(buf_, inputs->*i.text);
  }
}

void RowWriter::JsonEcho(const CaseText* inputs) {
  JsonObject o(buf_);
  if (!inputs) return;
  for (const Input& i : Inputs()) {
    if (!(inputs->*i.text).empty()) o.String(i.name, inputs->*i.text);
  }
}

void RowWriter::Row(long line, std::string_view tag, std::optional<engine::CalcType> mode,
                    const CaseOutcome& r, const CaseText* inputs) {
  if (format_ == Format::JsonLines) {
    JsonRow(line, tag, mode, r);
    if (echo_) {
      buf_.pop_back();  // the row's '}' and line end, to add the inputs inside it
      buf_.pop_back();
      buf_ += ",\"inputs\":";
      JsonEcho(inputs);
      buf_ += "}\n";
    }
  } else {
    CsvRow(line, tag, mode, r);
    if (echo_) {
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
  AppendInteger(buf_, line);
  buf_ += ',';
  AppendCsvCell(buf_, tag);
  buf_ += ',';
  buf_ += ModeText(mode);
  buf_ += ',';
  buf_ += r.text;
  buf_ += ',';
  if (r.hasResult && mode) buf_ += ResultUnit(*mode);
  buf_ += ',';
  buf_ += r.kvText;
  buf_ += ',';
  buf_ += StatusName(r.status);
  buf_ += ',';
  AppendCsvCell(buf_, r.message);
  buf_ += ',';
  buf_ += r.input;
  buf_ += ',';
  RowNumbers numbers(buf_);
  if (r.hasValueAs) numbers.Append(r.valueAs);
  buf_ += ',';
  if (r.hasValueAs || r.iec.done) buf_ += r.unitAs;
  if (method_ != Method::Design) CsvIec(r.iec, numbers);
  buf_ += '\n';
}

void RowWriter::CsvIec(const IecOutcome& i, RowNumbers& numbers) {
  const standards::GasSizingResult& s = i.sizing;
  buf_ += ',';
  if (i.done) numbers.Append(i.value);
  buf_ += ',';
  if (i.done) buf_ += s.choked ? "yes" : "no";
  buf_ += ',';
  if (i.hasDifference) AppendFixed(buf_, i.differencePercent, 3);
  buf_ += ',';
  AppendCsvCell(buf_, i.message);
  for (double v : {s.kv, s.cv, s.x, s.xChoked, s.y, s.z, s.fp, s.xtp, i.valueAs}) {
    buf_ += ',';
    if (i.done) numbers.Append(v);
  }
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
