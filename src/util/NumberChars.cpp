#include "util/NumberChars.h"

#include <fast_float/fast_float.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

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

#if defined(__cpp_lib_to_chars)

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision) {
  return std::to_chars(first, last, value, format, precision);
}

std::to_chars_result ToChars(char* first, char* last, long double value, std::chars_format format,
                             int precision) {
  return std::to_chars(first, last, value, format, precision);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision) {
  return portable::ToChars(first, last, value, format, precision);
}

std::to_chars_result ToChars(char* first, char* last, long double value, std::chars_format format,
                             int precision) {
  return portable::ToChars(first, last, value, format, precision);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return portable::FromChars(first, last, value);
}

#endif

}  // namespace util
