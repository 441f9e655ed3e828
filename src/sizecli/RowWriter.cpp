#include "sizecli/RowWriter.h"

#include <charconv>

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

void AppendShortest(std::string& s, double v) {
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
  buf_ += "line,tag,mode,result,unit,kv,status,message,input";
  if (method_ != Method::Design)
    buf_ +=
        ",iec_result,iec_choked,iec_difference_percent,iec_message,iec_kv,iec_cv,iec_x,"
        "iec_fgamma_xt,iec_y,iec_z";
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
  if (method_ != Method::Design) CsvIec(r.iec);
  buf_ += '\n';
}

void RowWriter::CsvIec(const IecOutcome& i) {
  const standards::GasSizingResult& s = i.sizing;
  buf_ += ',';
  if (i.done) AppendShortest(buf_, i.value);
  buf_ += ',';
  if (i.done) buf_ += s.choked ? "yes" : "no";
  buf_ += ',';
  if (i.hasDifference) AppendFixed(buf_, i.differencePercent, 3);
  buf_ += ',';
  AppendCsvCell(buf_, i.message);
  for (double v : {s.kv, s.cv, s.x, s.xChoked, s.y, s.z}) {
    buf_ += ',';
    if (i.done) AppendShortest(buf_, v);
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
  if (i.hasDifference) {
    o.Number("difference_percent", i.differencePercent);
  } else {
    o.Key("difference_percent") += "null";
  }
}

}  // namespace sizecli
