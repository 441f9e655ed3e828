// Fuzz target: TextToNumber on any text, and NumberToText of what it reads and of doubles made
// from the input bytes.
//
// Beyond "no crash, no sanitizer report" it checks that
// - TextToNumber returns a double or fails with "'<text>' is not a valid floating point value";
// - it accepts exactly the texts of the number grammar (blanks, sign, digits with an optional
//   point, at least one of the two, an optional exponent whose digits are read while the
//   exponent is below 500, blanks), apart from values beyond the double range;
// - the value read is the double nearest to the decimal written (strtod as the reference);
// - every text NumberToText writes inside the double range reads again within half a unit of
//   its 15th digit;
// - every text beyond the double range fails, however close to the largest double.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_checks.h"

namespace {

struct Reference {
  bool accepted = false;
  bool beyondRange = false;  // the decimal lies beyond the largest double
  double value = 0;
};

// An independent reading of the grammar; the value comes from strtod in the "C" locale.
Reference Read(const std::string& text) {
  Reference r;
  const size_t n = text.size();
  size_t i = 0;
  const auto digit = [&](size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  while (i < n && text[i] == ' ') ++i;
  std::string number;
  if (i < n && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
  std::string mantissa;
  while (digit(i)) mantissa.push_back(text[i++]);
  bool point = false;
  if (i < n && text[i] == '.') {
    point = true;
    mantissa.push_back(text[i++]);
    while (digit(i)) mantissa.push_back(text[i++]);
  }
  if (mantissa.empty()) return r;  // neither digits nor a point
  long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    while (digit(i) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    if (negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return r;
  r.accepted = true;
  if (mantissa == ".") mantissa = "0";
  if (point && mantissa.front() == '.') mantissa.insert(0, "0");
  number += mantissa + "e" + std::to_string(exponent);
  errno = 0;
  r.value = std::strtod(number.c_str(), nullptr);
  r.beyondRange = std::isinf(r.value);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::UseProgramSettings();
  const std::string text(reinterpret_cast<const char*>(data), size);

  double value = 0;
  const bool converted = fuzz::TryTextToNumber(text, value);
  const Reference ref = Read(text);
  if (converted) {
    fuzz::Check(ref.accepted, "TextToNumber accepts only the number grammar", fuzz::Quoted(text));
    fuzz::Check(!ref.beyondRange, "a text beyond the double range does not convert",
                fuzz::Quoted(text) + " read as " + fuzz::Exact(value));
    fuzz::Check(value == ref.value, "TextToNumber gives the double nearest to the text",
                fuzz::Quoted(text) + " read as " + fuzz::Exact(value) + ", nearest is " +
                    fuzz::Exact(ref.value));
    fuzz::CheckNumberToTextReadsBack(value);
  } else {
    fuzz::Check(!ref.accepted || ref.beyondRange,
                "TextToNumber fails only on texts outside the grammar or the double range",
                fuzz::Quoted(text));
  }

  fuzz::ForDoublesOf(data, size, [](double x) { fuzz::CheckNumberToTextReadsBack(x); });
  return 0;
}
