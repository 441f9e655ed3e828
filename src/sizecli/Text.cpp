#include "sizecli/Text.h"

#include <cstdio>

namespace sizecli {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

unsigned char Byte(std::string_view s, size_t i) {
  return static_cast<unsigned char>(s[i]);
}

// The length of the valid UTF-8 sequence at text[i], or the length of its maximal invalid
// subpart as a negative number.
int Sequence(std::string_view text, size_t i) {
  const unsigned char b = Byte(text, i);
  if (b < 0x80) return 1;
  int n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;  // no overlong forms
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return -1;
  }
  for (int k = 1; k < n; ++k) {
    if (i + k >= text.size()) return -k;
    const unsigned char c = Byte(text, i + k);
    if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return -k;
  }
  return n;
}

}  // namespace

void AppendValidUtf8(std::string& out, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const int n = Sequence(text, i);
    if (n > 0) {
      out.append(text.substr(i, static_cast<size_t>(n)));
      i += static_cast<size_t>(n);
    } else {
      out.append(kReplacement);
      i += static_cast<size_t>(-n);
    }
  }
}

void AppendCsvCell(std::string& out, std::string_view cell) {
  // A batch writes the same message (the choked-flow caution) on many rows: the last cell that
  // needed quoting or changes is kept with its written form.
  thread_local std::string lastCell, lastWritten;
  if (!cell.empty() && cell.size() == lastCell.size() && cell == lastCell) {
    out.append(lastWritten);
    return;
  }
  bool quote = false, plain = true;
  for (char c : cell) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 || c == '\r' || c == '\n') plain = false;
    if (c == ',' || c == '"') quote = true;
  }
  if (plain && !quote) {
    out.append(cell);
    return;
  }
  const size_t start = out.size();
  std::string text;
  AppendValidUtf8(text, cell);
  if (quote) out.push_back('"');
  bool lineBreak = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      lineBreak = true;
      continue;
    }
    if (lineBreak) out.push_back(' ');
    lineBreak = false;
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  if (quote) out.push_back('"');
  lastCell.assign(cell);
  lastWritten.assign(out, start, std::string::npos);
}

void AppendJsonString(std::string& out, std::string_view text) {
  std::string valid;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      AppendValidUtf8(valid, text);
      text = valid;
      break;
    }
  }
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

}  // namespace sizecli
