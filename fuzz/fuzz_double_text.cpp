// Fuzz target: our double writers on doubles made from the input bytes.
//
// The first eight bytes are a double's bits; the ninth, when there is one, a precision (0 to 31).
// Beyond "no crash, no sanitizer report" it checks that
// - the shortest text is std::to_chars's shortest text, character for character, and reads back
//   as the same double;
// - the fixed, scientific and general texts with the precision are std::to_chars's with it;
// - the fast writers, where they answer, answer exactly that.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_property.h"
#include "util/DoubleText.h"
#include "util/NumberChars.h"

namespace {

std::string Text(const char* begin, const char* end) {
  return std::string(begin, end);
}

void CheckForm(double value, std::chars_format format, int precision, const std::string& what) {
  char want[1200], got[1200];
  const auto w = std::to_chars(want, want + sizeof want, value, format, precision);
  const auto g = util::ToChars(got, got + sizeof got, value, format, precision);
  fuzz::Check(Text(got, g.ptr) == Text(want, w.ptr), "ToChars writes the standard call's text",
              what + ": '" + Text(got, g.ptr) + "', the standard call '" + Text(want, w.ptr) + "'");
  const util::FastWrite fast = format == std::chars_format::fixed
                                   ? util::WriteFixed(got, got + sizeof got, value, precision)
                               : format == std::chars_format::scientific
                                   ? util::WriteScientific(got, got + sizeof got, value, precision)
                                   : util::WriteGeneral(got, got + sizeof got, value, precision);
  fuzz::Check(!fast.ok || Text(got, fast.end) == Text(want, w.ptr),
              "a fast writer that answers writes the standard call's text",
              what + ": '" + Text(got, fast.end) + "'");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  char hex[40];
  std::snprintf(hex, sizeof hex, "%a", value);
  const std::string what = hex;

  char want[64], got[64];
  const auto w = std::to_chars(want, want + sizeof want, value);
  const auto g = util::ToCharsShortest(got, got + sizeof got, value);
  fuzz::Check(g.ec == std::errc() && Text(got, g.ptr) == Text(want, w.ptr),
              "the shortest text is the standard call's",
              what + ": '" + Text(got, g.ptr) + "', the standard call '" + Text(want, w.ptr) + "'");
  if (value == value && value - value == 0) {
    double back = 0;
    std::from_chars(got, g.ptr, back);
    fuzz::Check(std::memcmp(&back, &value, sizeof back) == 0 || value == 0,
                "the shortest text reads back as the same double", what);
  }

  if (size > sizeof(double)) {
    const int precision = data[sizeof(double)] % 32;
    CheckForm(value, std::chars_format::fixed, precision,
              what + " fixed " + std::to_string(precision));
    CheckForm(value, std::chars_format::scientific, precision,
              what + " scientific " + std::to_string(precision));
    CheckForm(value, std::chars_format::general, precision,
              what + " general " + std::to_string(precision));
  }
  return 0;
}
