#pragma once
// Checks shared by the fuzz targets of the number texts. A violated property prints what went
// wrong and aborts, so libFuzzer keeps the input that caused it.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <string>

#include "engine/State.h"
#include "engine/UnitMath.h"
#include "fuzz_property.h"
#include "platform/model/AppError.h"

namespace fuzz {

inline std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

inline std::string NotValid(const std::string& text) {
  return "'" + text + "' is not a valid floating point value";
}

// The message of a failure as what() gives it: up to the first zero character, so a text
// holding one is compared up to there.
inline bool HasMessage(const std::exception& e, const std::string& message) {
  return std::strcmp(e.what(), message.c_str()) == 0;
}

inline std::string Exact(double value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);  // shortest round trip
  return std::string(buf, res.ptr);
}

// The program reads and writes numbers with two decimals and a point.
inline void UseProgramSettings() {
  engine::State.Decimals = 2;
  engine::SetDecimalSeparator('.');
}

// Calls TextToNumber; a failure must be the conversion failure naming the text, and nothing
// else may escape. Returns false on the conversion failure.
inline bool TryTextToNumber(const std::string& text, double& value) {
  try {
    value = engine::TextToNumber(text);
    return true;
  } catch (const platform::AppError& e) {
    Check(HasMessage(e, NotValid(text)), "TextToNumber fails only with the conversion failure",
          Quoted(text) + " gave " + Quoted(e.what()));
    return false;
  } catch (...) {
    Fail("TextToNumber throws nothing but AppError", Quoted(text));
  }
}

// e such that 10^(e-1) <= |x| < 10^e, taken from the exact decimal expansion of x (767
// significant digits hold every double exactly, so nothing rounds into the next power).
inline int DecimalExponent(double x) {
  static char buf[1024];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 780);
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', res.ptr - buf));
  int exp10 = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exp10);
  return exp10 + 1;
}

// The distance to the neighbouring double away from zero (towards zero at the top of the range).
inline long double Ulp(double a) {
  a = std::fabs(a);
  const double up = std::nextafter(a, std::numeric_limits<double>::infinity());
  if (std::isinf(up)) return static_cast<long double>(a) - std::nextafter(a, 0.0);
  return static_cast<long double>(up) - a;
}

// Whether a number text (with a point) lies beyond the double range: strtod in the "C" locale,
// which rounds to the nearest double, overflows on it.
inline bool BeyondDoubleRange(const std::string& text) {
  return std::isinf(std::strtod(text.c_str(), nullptr));
}

// NumberToText writes x with 15 significant digits. Inside the double range, reading that text
// again gives x back to within half a unit of the 15th digit; the text of a value within half a
// unit of the 15th digit below the largest double (1.79769313486232E308) lies beyond the range
// and fails to read like any other such text. The digits are first taken to 18 places and then cut
// at the 15th, so the written value may lie a further half unit of the 18th digit away, and reading
// it picks the nearest double, half an ulp more. Writing the value read gives the same text.
inline void CheckNumberToTextReadsBack(double x) {
  if (!std::isfinite(x)) return;
  std::string text;
  try {
    text = engine::NumberToText(x);
  } catch (...) {
    Fail("NumberToText never fails", Exact(x));
  }
  double back = 0;
  const bool read = TryTextToNumber(text, back);
  if (BeyondDoubleRange(text)) {
    Check(!read, "a text NumberToText writes beyond the double range does not read",
          Quoted(text) + " written for " + Exact(x));
    return;
  }
  Check(read, "the text NumberToText writes inside the double range reads again",
        Quoted(text) + " written for " + Exact(x));
  if (x == 0) {
    Check(text == "0" && back == 0, "zero is written as 0", Quoted(text));
    return;
  }
  const int e = DecimalExponent(x);
  const long double halfUnit15 = 0.5L * std::pow(10.0L, e - 15);
  const long double halfUnit18 = 0.5L * std::pow(10.0L, e - 18);
  const long double allowed =
      (halfUnit15 + halfUnit18) * (1 + 1e-12L) + 0.5L * std::max(Ulp(x), Ulp(back));
  const long double diff = std::fabs(static_cast<long double>(back) - x);
  Check(diff <= allowed, "NumberToText reads back within half a unit of the 15th digit",
        Quoted(text) + " reads as " + Exact(back) + ", written for " + Exact(x));
  Check(engine::NumberToText(back) == text, "NumberToText of the value read writes the same text",
        Quoted(text) + " then " + Quoted(engine::NumberToText(back)));
}

// The first and the last eight bytes of the input as doubles.
template <typename Fn>
void ForDoublesOf(const uint8_t* data, size_t size, Fn fn) {
  if (size < sizeof(double)) return;
  double x;
  std::memcpy(&x, data, sizeof x);
  fn(x);
  if (size >= 2 * sizeof(double)) {
    std::memcpy(&x, data + size - sizeof x, sizeof x);
    fn(x);
  }
}

}  // namespace fuzz
