#include "engine/UnitMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/CheckedMath.h"
#include "engine/SizingMethod.h"
#include "engine/State.h"
#include "platform/model/AppError.h"
#include "util/DoubleText.h"
#include "util/NumberChars.h"

// Numbers are written from their decimal digits, never through printf-style rounding of the
// double: a value is first taken to 18 significant digits (exact value, a tie goes to the even
// digit), then cut at the place the layout asks for with halves going away from zero. So 0.125
// shows as 0.13, and the text '2.675' as 2.68 although the double nearest to it lies below.

namespace engine {

namespace {

char gDecimalSeparator = '.';

constexpr double kKpaPerPsi = 6.89;  // kPa per psi (rounded; not the exact 6.894757)
constexpr int kWorkingDigits = 18;   // significant digits every number is first taken to
constexpr int kGeneralDigits = 15;   // significant digits of the general form
constexpr std::int64_t kMaxExponentDigits = 500;  // exponent digits are read while below this

// sign * 0.d1d2d3... * 10^exponent with d1 != 0 and no trailing zeros; no digits is zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;

  bool IsZero() const { return digits.empty(); }
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

[[noreturn]] void ThrowNotValid(const std::string& text) {
  throw platform::AppError("'" + text + "' is not a valid floating point value");
}

void StripTrailingZeros(Decimal& d) {
  const auto last = d.digits.find_last_not_of('0');
  d.digits.erase(last == std::string::npos ? 0 : last + 1);
}

// Adds one unit in the last kept digit, carrying as far as needed (999 becomes 1000).
void IncrementLastDigit(Decimal& d) {
  std::size_t i = d.digits.size();
  while (i > 0 && d.digits[i - 1] == '9') {
    d.digits[i - 1] = '0';
    --i;
  }
  if (i > 0) {
    ++d.digits[i - 1];
  } else {
    d.digits.insert(d.digits.begin(), '1');
    ++d.exponent;
  }
  StripTrailingZeros(d);
}

// Keeps `keep` significant digits, to the nearest; an exact half goes to the even digit.
void RoundHalfEven(Decimal& d, std::size_t keep) {
  if (d.digits.size() <= keep) return;
  const char first = d.digits[keep];
  // Digits carry no trailing zeros, so anything after the first cut digit is non-zero.
  const bool moreBeyond = d.digits.size() > keep + 1;
  const bool lastKeptOdd = keep > 0 && (d.digits[keep - 1] - '0') % 2 == 1;
  const bool up = first > '5' || (first == '5' && (moreBeyond || lastKeptOdd));
  d.digits.resize(keep);
  if (up) IncrementLastDigit(d);
  StripTrailingZeros(d);
}

// Keeps `keep` significant digits (none or fewer than none: the number is cut above its first
// digit); the last kept digit goes up when the first cut digit is 5 or more.
void RoundHalfAway(Decimal& d, std::int64_t keep) {
  if (d.IsZero()) return;
  if (keep < 0) {  // the first cut digit is a leading zero
    d.digits.clear();
    return;
  }
  if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) IncrementLastDigit(d);
  StripTrailingZeros(d);
}

// Adds one to the digits d[0..n) as a decimal integer; true when it carries out of d[0].
bool RoundUpDigits(char* d, int n) {
  for (int i = n - 1; i >= 0; --i) {
    if (d[i] != '9') {
      ++d[i];
      return false;
    }
    d[i] = '0';
  }
  return true;
}

// The exact value of a finite double taken to 18 significant digits (ToChars is exact and
// rounds a tie to even).
Decimal FromDouble(double value) {
  Decimal d;
  d.negative = std::signbit(value);
  if (value == 0) return d;
  char buf[64];
  const auto res = util::ToChars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::scientific, kWorkingDigits - 1);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  // "d.ddddddddddddddddde[+-]xx"
  const auto ePos = text.find('e');
  d.digits.push_back(text[0]);
  d.digits.append(text.substr(2, ePos - 2));
  int exp10 = 0;
  std::string_view expText = text.substr(ePos + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exp10);
  d.exponent = exp10 + 1;
  StripTrailingZeros(d);
  return d;
}

// Reads a text by the number grammar: blanks, a sign, digits with an optional decimal
// separator (at least one of them), an optional exponent, blanks; nothing when the text does not
// follow it.
std::optional<Decimal> ParseDecimal(const std::string& text) {
  const char sep = DecimalSeparator();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;

  Decimal d;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    d.negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  const std::size_t intStart = i;
  while (i < n && IsDigit(text[i])) ++i;
  const std::string_view intPart(text.data() + intStart, i - intStart);
  std::string_view fracPart;
  if (i < n && text[i] == sep) {
    ++i;
    const std::size_t fracStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    fracPart = std::string_view(text.data() + fracStart, i - fracStart);
  }
  if (i == mantissaStart) return std::nullopt;  // no digits and no separator

  std::int64_t exp10 = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    // Digits are taken only while the exponent so far is below 500; a digit left over is
    // trailing rubbish and fails below. So '1e500' reads (and overflows), '1e5000' does not.
    while (i < n && IsDigit(text[i]) && exp10 < kMaxExponentDigits) {
      exp10 = exp10 * 10 + (text[i] - '0');
      ++i;
    }
    if (negativeExponent) exp10 = -exp10;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;

  d.digits.reserve(intPart.size() + fracPart.size());
  d.digits.append(intPart);
  d.digits.append(fracPart);
  const auto firstNonZero = d.digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) {
    d.digits.clear();
    return d;
  }
  d.digits.erase(0, firstNonZero);
  d.exponent =
      static_cast<std::int64_t>(intPart.size()) - static_cast<std::int64_t>(firstNonZero) + exp10;
  StripTrailingZeros(d);
  return d;
}

// The double nearest to the decimal, or nothing when it lies beyond the double range: when
// rounding to the nearest double would overflow, from halfway between the largest double and
// the next power of two up (about 1.7976931348623158E308). So the general-form text of the
// largest double, 1.79769313486232E308, is beyond the range too. A value too small for a double
// becomes zero.
std::optional<double> ToDouble(const Decimal& d) {
  const double zero = d.negative ? -0.0 : 0.0;
  if (d.IsZero()) return zero;
  if (d.exponent > 310) return std::nullopt;  // at least 10^309
  if (d.exponent < -324) return zero;         // below 10^-325, less than half the least double
  // More digits than these never change the nearest double; a sticky 1 keeps ties honest.
  constexpr std::size_t kMaxDigits = 800;
  std::string s = d.digits.substr(0, kMaxDigits);
  if (d.digits.size() > kMaxDigits) s.push_back('1');
  s.push_back('e');
  s += std::to_string(d.exponent - static_cast<std::int64_t>(s.size() - 1));
  double value = 0;
  const auto res = util::FromChars(s.data(), s.data() + s.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    if (d.exponent > 0) return std::nullopt;
    value = 0;
  }
  return d.negative ? -value : value;
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// First digit, the others after the separator, 'E', the power of ten without '+' or leading
// zeros: 1.5E20, 1.234E-5, 1E18.
std::string ScientificLayout(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  out.push_back(d.digits[0]);
  if (d.digits.size() > 1) {
    out.push_back(DecimalSeparator());
    out.append(d.digits, 1);
  }
  out.push_back('E');
  out += std::to_string(d.exponent - 1);
  return out;
}

// The "%1.<Decimals>f" layout of an 18-digit decimal; 10^18 and beyond in the scientific layout.
std::string FixedForm(Decimal d, int places) {
  const std::int64_t decimals = std::max(places, 0);
  if (!d.IsZero() && d.exponent <= kWorkingDigits) {
    RoundHalfAway(d, std::min<std::int64_t>(d.exponent + decimals, kWorkingDigits));
  }
  if (!d.IsZero() && d.exponent > kWorkingDigits) return ScientificLayout(d);

  std::string out = (d.negative && !d.IsZero()) ? "-" : "";
  const auto digitAt = [&d](std::int64_t index) {
    return (index >= 0 && index < static_cast<std::int64_t>(d.digits.size()))
               ? d.digits[static_cast<std::size_t>(index)]
               : '0';
  };
  if (d.IsZero() || d.exponent <= 0) {
    out.push_back('0');
  } else {
    for (std::int64_t k = 0; k < d.exponent; ++k) out.push_back(digitAt(k));
  }
  if (decimals > 0) {
    out.push_back(DecimalSeparator());
    for (std::int64_t j = 0; j < decimals; ++j) {
      out.push_back(d.IsZero() ? '0' : digitAt(d.exponent + j));
    }
  }
  return out;
}

// FormatDecimalsText with `places` decimals.
std::string FixedFormOfText(const std::string& text, int places) {
  if (text.empty()) return "";
  std::optional<Decimal> d = ParseDecimal(text);
  // Read as TextToNumber reads: a value beyond the double range fails the same way.
  if (!d || !ToDouble(*d)) ThrowNotValid(text);
  RoundHalfEven(*d, kWorkingDigits);
  return FixedForm(std::move(*d), places);
}

double CheckedResult(double argument, double result) {
  if (std::isnan(argument) || std::isnan(result)) throw platform::AppError(kInvalidOperation);
  if (std::isinf(argument) || std::isinf(result)) throw platform::AppError(kOverflow);
  return result;
}

// P1: the inlet gauge text as absolute psi, or nothing when the text does not convert.
std::optional<double> AbsoluteInletPsi(const std::string& inletPsiText) {
  const std::optional<double> gauge = TryTextToNumber(inletPsiText);
  if (!gauge) return std::nullopt;
  return *gauge + AtmospherePsi;
}

}  // namespace

char DecimalSeparator() {
  return gDecimalSeparator;
}

void SetDecimalSeparator(char separator) {
  // A locale without a separator, or one that would make numbers ambiguous to read, falls back
  // to the point.
  const bool unusable = separator == '\0' || separator == ' ' || separator == '+' ||
                        separator == '-' || separator == 'E' || separator == 'e' ||
                        IsDigit(separator);
  gDecimalSeparator = unusable ? '.' : separator;
}

double FahrenheitToCelsius(double f) {
  return CheckedResult(f, ((f - 32) / 9) * 5);
}
double CelsiusToFahrenheit(double c) {
  return CheckedResult(c, ((c / 5) * 9) + 32);
}
double PsiToKpa(double psi) {
  return CheckedResult(psi, psi * kKpaPerPsi);
}
double KpaToPsi(double kpa) {
  return CheckedResult(kpa, kpa / kKpaPerPsi);
}

double DropPercentOfInlet(const std::string& inletPsiText, double dropPsi) {
  if (inletPsiText.empty()) return 0;
  const std::optional<double> p1 = AbsoluteInletPsi(inletPsiText);
  return p1 ? PercentOfInlet(dropPsi, *p1) : 0;
}

double DropPercentOfInletText(const std::string& inletPsiText, const std::string& dropPsiText) {
  if (inletPsiText.empty() || dropPsiText.empty()) return 0;
  const std::optional<double> drop = TryTextToNumber(dropPsiText);
  return drop ? DropPercentOfInlet(inletPsiText, *drop) : 0;
}

double DropFromPercent(const std::string& inletPsiText, const std::string& percentText) {
  if (inletPsiText.empty() || percentText.empty()) return 0;
  const std::optional<double> p1 = AbsoluteInletPsi(inletPsiText);
  if (!p1) return 0;
  const std::optional<double> percent = TryTextToNumber(percentText);
  return percent ? DropOfPercent(*percent, *p1) : 0;
}

std::string FormatDecimalsText(const std::string& text) {
  return FixedFormOfText(text, State.Decimals);
}

std::string FormatRounded(double value) {
  std::string out;
  AppendRounded(out, value, State.Decimals);
  return out;
}

namespace {

constexpr const auto& kPow10 = util::kPow10U64;
// 10^-3 .. 10^14 as doubles (index k + 3); a value compares with them as with the exact powers.
constexpr double kPow10Double[] = {1e-3, 1e-2, 1e-1, 1e0, 1e1,  1e2,  1e3,  1e4,  1e5,
                                   1e6,  1e7,  1e8,  1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
constexpr int kMostIntegerDecimals = 4;  // 10^15 x 10^4 still fits 64 bits

// AppendRounded in whole numbers, for 1e-3 <= value < 1e15 and 0 <= decimals <= 4: the same
// three roundings (18 digits a tie to even, 15 digits, `decimals` places halves up) on the
// digits as one integer. False (nothing written) where the 18 digits cannot be had this way.
bool AppendRoundedInteger(std::string& out, double value, int decimals) {
  // 1. The 18 significant digits; digit i of `working` weighs 10^(exp10 - i).
  // floor(log10(value)) from the binary exponent (times log10(2), from below), then one look.
  const int exp2 = static_cast<int>(util::DoubleBits(value) >> 52) - 1023;
  int exp10 = (exp2 * 78913) >> 18;
  if (exp10 + 1 < kGeneralDigits && value >= kPow10Double[exp10 + 1 + 3]) ++exp10;
  std::uint64_t working = 0;
  for (int tries = 0;; ++tries) {
    if (tries == 3 || !util::ScaledToInteger(value, kWorkingDigits - 1 - exp10, working))
      return false;
    if (working >= kPow10[kWorkingDigits]) {
      ++exp10;
    } else if (working < kPow10[kWorkingDigits - 1]) {
      --exp10;
    } else {
      break;
    }
  }
  // 2. Cut at 15 significant digits; three cut-off digits of 500 or more round up.
  std::uint64_t general = working / 1000 + (working % 1000 >= 500 ? 1 : 0);
  if (general == kPow10[kGeneralDigits]) {  // 9.99...9 became 10.00...0
    general = kPow10[kGeneralDigits - 1];
    ++exp10;
  }
  // 3. value x 10^decimals from the digits before the cut, rounded up where the first digit cut
  // off is 5 or more.
  const int keep = exp10 + decimals + 1;
  std::uint64_t scaled;
  if (keep >= kGeneralDigits) {
    scaled = general * kPow10[keep - kGeneralDigits];
  } else if (keep <= 0) {
    scaled = keep == 0 && general >= 5 * kPow10[kGeneralDigits - 1] ? 1 : 0;
  } else {
    const std::uint64_t unit = kPow10[kGeneralDigits - keep];
    scaled = general / unit + (general % unit >= unit / 2 ? 1 : 0);
  }
  // 4. The integer digits (at least one), the separator, the decimals: written from the last.
  char text[32];
  char* const end = text + sizeof text;
  char* t = end;
  for (int i = 0; i < decimals; ++i) {
    *--t = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  }
  if (decimals > 0) *--t = DecimalSeparator();
  do {
    *--t = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  } while (scaled != 0);
  out.append(t, end);
  return true;
}

}  // namespace

void AppendRounded(std::string& out, double value, int decimals) {
  // The general route for everything outside the ordinary range (and for more places than the
  // digits a value is written with); inside it NumberToText writes the plain layout (no
  // exponent) and the digits can be cut right here.
  if (!(value >= 1e-3 && value < 1e15) || decimals > kWorkingDigits) {
    out += FixedFormOfText(NumberToText(value), decimals);
    return;
  }
  decimals = std::max(decimals, 0);
  if (decimals <= kMostIntegerDecimals && AppendRoundedInteger(out, value, decimals)) return;
  // 1. The exact value to 18 significant digits, to the nearest: d.ddddddddddddddddde[+-]XX.
  char buf[48];
  const auto res = util::ToChars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                 kWorkingDigits - 1);
  char digits[kWorkingDigits + 1];
  digits[0] = buf[0];
  std::memcpy(digits + 1, buf + 2, kWorkingDigits - 1);
  // The exponent ends the text with two digits (1e-3 <= value < 1e15).
  const char* e = res.ptr - 4;
  int exp10 = (e[2] - '0') * 10 + (e[3] - '0');
  if (e[1] == '-') exp10 = -exp10;

  // 2. Cut at 15 significant digits; a cut-off 5 or more rounds up. Digit i weighs
  // 10^(exp10 - i).
  int n = kGeneralDigits;
  if (digits[kGeneralDigits] >= '5' && RoundUpDigits(digits, kGeneralDigits)) {
    digits[0] = '1';  // 9.99...9 became 10.00...0
    ++exp10;
  }

  // 3. Cut at `decimals` places: digit i survives while exp10 - i >= -decimals.
  const int keep = exp10 + decimals + 1;  // digits before the cut
  if (keep < n) {
    const bool up = keep >= 0 && digits[keep] >= '5';
    if (keep <= 0) {
      // Every kept digit is zero: 0.00, or one unit of the last place when the first cut-off
      // digit rounds up (0.01).
      out += (decimals == 0 && up) ? '1' : '0';
      if (decimals > 0) {
        out += DecimalSeparator();
        out.append(static_cast<std::size_t>(decimals - 1), '0');
        out += up ? '1' : '0';
      }
      return;
    }
    n = keep;
    if (up && RoundUpDigits(digits, n)) {
      // 99.995 became 100.00: one more integer digit.
      std::memmove(digits + 1, digits, static_cast<std::size_t>(n));
      digits[0] = '1';
      ++exp10;
      ++n;
    }
  }
  // 4. Integer digits, the separator, the decimals; digits beyond n are zeros.
  // Laid out here and appended at once: at most 16 integer digits, the separator and
  // kWorkingDigits decimals.
  const auto digit = [&](int i) { return i >= 0 && i < n ? digits[i] : '0'; };
  char text[2 * kWorkingDigits + 8];
  char* t = text;
  if (exp10 < 0) {
    *t++ = '0';
  } else {
    for (int i = 0; i <= exp10; ++i) *t++ = digit(i);
  }
  if (decimals > 0) {
    *t++ = DecimalSeparator();
    for (int i = 1; i <= decimals; ++i) *t++ = digit(exp10 + i);
  }
  out.append(text, t);
}

std::string FormatDecimals(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  return FixedForm(FromDouble(value), State.Decimals);
}

std::optional<double> TryTextToNumber(const std::string& text) {
  // A text beyond the double range (only an edited setting can hold one) is not a number this
  // program can hold, so it fails like any other text that does not convert: callers already
  // catch that failure and show their "invalid number" message. A text below the smallest
  // double reads as 0.
  const std::optional<Decimal> d = ParseDecimal(text);
  return d ? ToDouble(*d) : std::nullopt;
}

double TextToNumber(const std::string& text) {
  const std::optional<double> value = TryTextToNumber(text);
  if (!value) ThrowNotValid(text);
  return *value;
}

std::string NumberToText(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";
  Decimal d = FromDouble(value);
  RoundHalfAway(d, kGeneralDigits);

  if (d.exponent < -3 || d.exponent > kGeneralDigits) return ScientificLayout(d);
  std::string out = d.negative ? "-" : "";
  if (d.exponent <= 0) {
    out += '0';
    out.push_back(DecimalSeparator());
    out.append(static_cast<std::size_t>(-d.exponent), '0');
    out += d.digits;
    return out;
  }
  const auto intDigits = static_cast<std::size_t>(d.exponent);
  if (d.digits.size() <= intDigits) {
    out += d.digits;
    out.append(intDigits - d.digits.size(), '0');
  } else {
    out.append(d.digits, 0, intDigits);
    out.push_back(DecimalSeparator());
    out.append(d.digits, intDigits);
  }
  return out;
}

}  // namespace engine
