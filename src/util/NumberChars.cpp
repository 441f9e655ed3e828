#include "util/NumberChars.h"

#include <fast_float/fast_float.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "util/DoubleText.h"

namespace util {

namespace portable {

namespace {

// printf's conversion letter for a format, or 0 when there is none.
char Conversion(std::chars_format format) {
  switch (format) {
    case std::chars_format::scientific:
      return 'e';
    case std::chars_format::fixed:
      return 'f';
    case std::chars_format::general:
      return 'g';
    default:
      return 0;
  }
}

// Copies printf's text to [first, last) with the decimal point of the C library's locale (which
// may be a ',' or several bytes) written as '.'.
std::to_chars_result CopyOut(char* first, char* last, const char* text, std::size_t size) {
  const std::lconv* conventions = std::localeconv();
  const char* point = conventions && conventions->decimal_point && *conventions->decimal_point
                          ? conventions->decimal_point
                          : ".";
  const std::size_t pointSize = std::strlen(point);
  char* out = first;
  for (std::size_t i = 0; i < size;) {
    if (out == last) return {last, std::errc::value_too_large};
    if (pointSize != 0 && std::strncmp(text + i, point, pointSize) == 0) {
      *out++ = '.';
      i += pointSize;
    } else {
      *out++ = text[i++];
    }
  }
  return {out, std::errc()};
}

template <typename Float>
std::to_chars_result Write(char* first, char* last, Float value, std::chars_format format,
                           int precision) {
  const char conversion = Conversion(format);
  if (conversion == 0) return {last, std::errc::invalid_argument};
  if (std::isnan(value)) {
    const char* text = std::signbit(value) ? "-nan" : "nan";
    return CopyOut(first, last, text, std::strlen(text));
  }
  if (precision < 0) precision = 6;  // as std::to_chars and printf
  char pattern[8] = {'%', '.', '*', 0, 0, 0};
  if constexpr (sizeof(Float) > sizeof(double)) {
    pattern[3] = 'L';
    pattern[4] = conversion;
  } else {
    pattern[3] = conversion;
  }
  // A fixed text of the largest double has 309 integer digits.
  char stack[512];
  const int size = std::snprintf(stack, sizeof stack, pattern, precision, value);
  if (size < 0) return {last, std::errc::value_too_large};
  if (static_cast<std::size_t>(size) < sizeof stack) {
    return CopyOut(first, last, stack, static_cast<std::size_t>(size));
  }
  std::string heap(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(heap.data(), heap.size(), pattern, precision, value);
  return CopyOut(first, last, heap.data(), static_cast<std::size_t>(size));
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision) {
  return Write(first, last, value, format, precision);
}

std::to_chars_result ToChars(char* first, char* last, long double value, std::chars_format format,
                             int precision) {
  // A long double that a double holds is written from the double: some C libraries (the
  // WebAssembly one) print a long double at double precision only.
  const double narrow = static_cast<double>(value);
  if (static_cast<long double>(narrow) == value)
    return Write(first, last, narrow, format, precision);
  return Write(first, last, value, format, precision);
}

namespace {

std::to_chars_result CopyText(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size())
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// Significant digits (no point, no sign) and the power of ten of the first one, read from
// printf's "%.*e" text, or formed from a digit count and a mantissa.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal Scientific(double magnitude, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, magnitude);
  Decimal d;
  for (const char* p = text; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits += *p;
  }
  d.exponent = std::atoi(std::strchr(text, 'e') + 1);
  return d;
}

double ValueOf(const Decimal& d) {
  const std::string text = d.digits + "e" + std::to_string(d.exponent - (int(d.digits.size()) - 1));
  double value = 0;
  fast_float::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The same number of digits, one unit of the last digit up or down; empty when that changes the
// number of digits.
Decimal Neighbour(const Decimal& d, int step) {
  Decimal n = d;
  int i = static_cast<int>(n.digits.size()) - 1;
  if (step > 0) {
    while (i >= 0 && n.digits[i] == '9') n.digits[i--] = '0';
    if (i < 0) return {};
    ++n.digits[i];
  } else {
    while (i >= 0 && n.digits[i] == '0') n.digits[i--] = '9';
    if (i < 0 || (i == 0 && n.digits[0] == '1')) return {};
    --n.digits[i];
  }
  return n;
}

}  // namespace

std::to_chars_result ToCharsShortest(char* first, char* last, double value) {
  if (std::isnan(value)) return CopyText(first, last, std::signbit(value) ? "-nan" : "nan");
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return CopyText(first, last, sign + "inf");
  if (value == 0) return CopyText(first, last, sign + "0");
  const double magnitude = std::fabs(value);
  Decimal d;
  for (int digits = 1; digits <= 17; ++digits) {
    d = Scientific(magnitude, digits);
    if (ValueOf(d) == magnitude) break;
    // Where the doubles' spacing changes (a power of two), the nearest text of these many
    // digits may fall outside the narrow side while the next one on the wide side reads back.
    const Decimal up = Neighbour(d, 1);
    const Decimal down = Neighbour(d, -1);
    if (!up.digits.empty() && ValueOf(up) == magnitude) {
      d = up;
      break;
    }
    if (!down.digits.empty() && ValueOf(down) == magnitude) {
      d = down;
      break;
    }
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  std::string scientific = d.digits.substr(0, 1);
  if (n > 1) scientific += "." + d.digits.substr(1);
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  scientific += power;
  std::string fixed;
  if (e >= n - 1) {
    // A whole number is written with all of its digits, as printf's "%.0f" writes it (the
    // standard call does the same): as long as the shortest digits with zeros behind them.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    fixed = whole;
  } else if (e >= 0) {
    fixed = d.digits.substr(0, static_cast<std::size_t>(e) + 1) + "." + d.digits.substr(e + 1);
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + d.digits;
  }
  return CopyText(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  double parsed = 0;
  const fast_float::from_chars_result res = fast_float::from_chars(first, last, parsed);
  if (res.ec != std::errc()) return {res.ptr, res.ec};
  // fast_float gives infinity for an overflow and zero for an underflow; the standard call
  // reports both and leaves the value alone.
  const bool textIsInfinity = [&] {
    for (const char* p = first; p != res.ptr; ++p) {
      if (*p == 'i' || *p == 'I') return true;
    }
    return false;
  }();
  if (std::isinf(parsed) && !textIsInfinity) return {res.ptr, std::errc::result_out_of_range};
  if (parsed == 0) {
    // Zero from a text with a non-zero digit before its exponent.
    for (const char* p = first; p != res.ptr && *p != 'e' && *p != 'E'; ++p) {
      if (*p >= '1' && *p <= '9') return {res.ptr, std::errc::result_out_of_range};
    }
  }
  value = parsed;
  return {res.ptr, std::errc()};
}

}  // namespace portable

namespace {

// The library's own calls where it has them, our portable ones otherwise: the route for what
// DoubleText's writers leave.
std::to_chars_result LibraryShortest(char* first, char* last, double value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  return portable::ToCharsShortest(first, last, value);
#endif
}

std::to_chars_result LibraryToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value, format, precision);
#else
  return portable::ToChars(first, last, value, format, precision);
#endif
}

}  // namespace

std::to_chars_result ToCharsShortest(char* first, char* last, double value) {
  const std::to_chars_result r = WriteShortest(first, last, value);
  if (r.ec != std::errc::not_supported) return r;
  return LibraryShortest(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision) {
  FastWrite fast{false, first};
  if (format == std::chars_format::fixed) {
    fast = WriteFixed(first, last, value, precision);
  } else if (format == std::chars_format::scientific) {
    fast = WriteScientific(first, last, value, precision);
  } else if (format == std::chars_format::general) {
    fast = WriteGeneral(first, last, value, precision);
  }
  if (fast.ok) return {fast.end, std::errc()};
  return LibraryToChars(first, last, value, format, precision);
}

#if defined(__cpp_lib_to_chars)

std::to_chars_result ToChars(char* first, char* last, long double value, std::chars_format format,
                             int precision) {
  return std::to_chars(first, last, value, format, precision);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

std::to_chars_result ToChars(char* first, char* last, long double value, std::chars_format format,
                             int precision) {
  return portable::ToChars(first, last, value, format, precision);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return portable::FromChars(first, last, value);
}

#endif

}  // namespace util
