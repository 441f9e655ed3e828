/*
 * Turns arbitrary bytes into valid UTF-8 and into quoted JSON strings. The sign of Sequence's
 * result tells AppendValidUtf8 whether to copy the bytes at a position or replace them, and its
 * size how far to step. AppendJsonString runs that repair only when a byte of 0x80 or above
 * occurs, then escapes. Both add to what the output already holds.
 */
#include "util/JsonText.h"

#include <cstdio>

namespace util {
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
    // 0x80 to 0xC1 and 0xF5 upwards cannot start a sequence, so the one byte is replaced alone.
    return -1;
  }
  // Stops before the first byte that does not fit: E2 82 41 gives -2, so two bytes become one
  // replacement and the 'A' is read afresh.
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

void AppendJsonString(std::string& out, std::string_view text) {
  // Declared outside the loop because text may end up as a view of it.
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
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // pass as control characters.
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

}  // namespace util
