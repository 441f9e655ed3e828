// Fuzz target: FormatDecimalsText with two decimals on any text, on the texts NumberToText
// writes for doubles made from the input bytes, and on FormatDecimals of those doubles.
//
// Beyond "no crash, no sanitizer report" it checks that
// - FormatDecimalsText fails exactly when TextToNumber fails (the empty text gives the empty
//   text), and only with the conversion failure naming the text;
// - what it writes has the fixed layout ("-", integer digits without leading zeros, the point,
//   two decimals; no "-" on zero) or, from 10^18 on, the scientific one;
// - what it writes converts again, lies within half a cent of the text's value, and formats to
//   itself (formatting is idempotent), inside the double range; only a text next to the largest
//   double can be written beyond it, by its 18-digit rounding;
// - AppendRounded, the writer of every result text, writes what the route through both texts
//   writes (NumberToText's 15 digits, then FormatDecimalsText's places), digit for digit, with
//   two decimals and with a count of 0 to 7 taken from the input, or fails where it fails.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_checks.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "-"? then "0" or a digit 1-9 followed by digits, then "." and exactly two digits.
bool HasFixedLayout(const std::string& s) {
  size_t i = s.empty() || s[0] != '-' ? 0 : 1;
  const size_t intStart = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  const size_t intDigits = i - intStart;
  if (intDigits == 0 || (intDigits > 1 && s[intStart] == '0')) return false;
  return s.size() == i + 3 && s[i] == '.' && IsDigit(s[i + 1]) && IsDigit(s[i + 2]);
}

// What FormatDecimalsText wrote for a text that converts to `value`.
void CheckFormatted(const std::string& text, const std::string& formatted, double value) {
  const std::string detail = fuzz::Quoted(text) + " formatted as " + fuzz::Quoted(formatted);
  if (formatted.find('E') == std::string::npos) {
    fuzz::Check(HasFixedLayout(formatted), "FormatDecimalsText writes the fixed layout", detail);
  } else {
    fuzz::Check(std::fabs(value) >= 9.999e17, "only large numbers are written in scientific layout",
                detail);
  }
  double back = 0;
  const bool converts = fuzz::TryTextToNumber(formatted, back);
  if (fuzz::BeyondDoubleRange(formatted)) {
    // 18 digits of a text just below halfway past the largest double can round up past it.
    fuzz::Check(!converts && std::fabs(value) == DBL_MAX,
                "only a text next to the largest double formats beyond the range", detail);
    return;
  }
  fuzz::Check(converts, "a formatted text converts again", detail);
  if (back == 0) {
    fuzz::Check(formatted[0] != '-', "zero is written without a sign", detail);
  }
  // Rounded to 18 significant digits, then to the cent (or, past 18 digits, to the 18th digit
  // again): off by at most half a cent plus a unit of the 18th digit, plus reading each text.
  const long double allowed =
      0.005L * (1 + 1e-12L) + std::fabs(value) * 1e-17L + fuzz::Ulp(value) + fuzz::Ulp(back);
  fuzz::Check(std::fabs(static_cast<long double>(back) - value) <= allowed,
              "a formatted text keeps the value to the cent",
              detail + ", " + fuzz::Exact(value) + " against " + fuzz::Exact(back));
  std::string again;
  try {
    again = engine::FormatDecimalsText(formatted);
  } catch (...) {
    fuzz::Fail("a formatted text formats again", detail);
  }
  fuzz::Check(again == formatted, "formatting a formatted text changes nothing",
              detail + ", then " + fuzz::Quoted(again));
}

void CheckText(const std::string& text) {
  double value = 0;
  const bool converts = fuzz::TryTextToNumber(text, value);
  std::string formatted;
  try {
    formatted = engine::FormatDecimalsText(text);
  } catch (const platform::AppError& e) {
    fuzz::Check(fuzz::HasMessage(e, fuzz::NotValid(text)),
                "FormatDecimalsText fails only with the conversion failure",
                fuzz::Quoted(text) + " gave " + fuzz::Quoted(e.what()));
    fuzz::Check(!converts, "FormatDecimalsText fails only on texts that do not convert",
                fuzz::Quoted(text));
    return;
  } catch (...) {
    fuzz::Fail("FormatDecimalsText throws nothing but AppError", fuzz::Quoted(text));
  }
  if (text.empty()) {
    fuzz::Check(formatted.empty(), "the empty text formats as the empty text",
                fuzz::Quoted(formatted));
    return;
  }
  fuzz::Check(converts, "FormatDecimalsText fails on texts that do not convert",
              fuzz::Quoted(text) + " formatted as " + fuzz::Quoted(formatted));
  CheckFormatted(text, formatted, value);
}

// FormatDecimalsText(NumberToText(x)) with `decimals` places, or "fails" where it fails.
std::string BothTexts(double x, int decimals) {
  engine::State.Decimals = decimals;
  try {
    std::string text = engine::FormatDecimalsText(engine::NumberToText(x));
    engine::State.Decimals = 2;
    return text;
  } catch (const platform::AppError&) {
    engine::State.Decimals = 2;
    return "fails";
  }
}

void CheckAppendRounded(double x, int decimals) {
  const std::string want = BothTexts(x, decimals);
  std::string got = "x";  // appended to, never replaced
  try {
    engine::AppendRounded(got, x, decimals);
    got.erase(0, 1);
  } catch (const platform::AppError&) {
    got = "fails";
  } catch (...) {
    fuzz::Fail("AppendRounded throws nothing but AppError", fuzz::Exact(x));
  }
  fuzz::Check(got == want, "AppendRounded writes the digits of both texts",
              fuzz::Exact(x) + " with " + std::to_string(decimals) +
                  " decimals: " + fuzz::Quoted(got) + " against " + fuzz::Quoted(want));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::UseProgramSettings();
  CheckText(std::string(reinterpret_cast<const char*>(data), size));

  const int decimals = static_cast<int>(size % 8);
  fuzz::ForDoublesOf(data, size, [decimals](double x) {
    if (!std::isfinite(x)) return;
    // The same mantissa moved to 2^-11 .. 2^53, where AppendRounded cuts the digits itself.
    int e = 0;
    const double m = std::frexp(x, &e);
    for (double v : {x, std::fabs(std::ldexp(m, (e & 63) - 10))}) {
      CheckAppendRounded(v, 2);
      CheckAppendRounded(v, decimals);
    }
    // How the program writes a computed value: 15 digits, then two decimals.
    CheckText(engine::NumberToText(x));
    // The exact value of the double in the fixed layout is stable under FormatDecimalsText.
    const std::string direct = engine::FormatDecimals(x);
    std::string again;
    try {
      again = engine::FormatDecimalsText(direct);
    } catch (...) {
      fuzz::Fail("FormatDecimals writes a text that formats again",
                 fuzz::Quoted(direct) + " for " + fuzz::Exact(x));
    }
    fuzz::Check(again == direct, "FormatDecimalsText of FormatDecimals changes nothing",
                fuzz::Quoted(direct) + " then " + fuzz::Quoted(again));
  });
  return 0;
}
