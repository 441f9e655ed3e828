#pragma once

// Our own writers of double texts, the same characters as the standard calls they stand for and
// several times faster than the C++ library's:
// - WriteShortest: std::to_chars(first, last, value), the shortest text that reads back as the
//   same double. The digits come from a search between the neighbours' midpoints with 128-bit
//   powers of ten (exact integer arithmetic throughout, no fallback needed for any finite
//   double); the fixed-or-scientific layout is the standard one. A whole number of 2^53 and
//   more written in fixed form (its exact digits, not the shortest ones) goes to the library.
// - WriteFixed / WriteScientific / WriteGeneral: std::to_chars with chars_format::fixed,
//   ::scientific or ::general and a
//   precision: the exact value rounded to that many places, a tie to the even digit. Done in
//   128-bit integers where the scaled value fits (up to 19 significant digits); false where it
//   does not, and the caller takes the general route.
// The tests and a fuzz target hold them digit for digit against the standard calls.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace util {

// The shortest decimal of a positive finite double: value = digits x 10^exponent, the digits
// without trailing zeros.
struct ShortestDecimal {
  std::uint64_t digits;
  int exponent;
};
ShortestDecimal ShortestDigits(double positive);

// Like std::to_chars(first, last, value); 24 characters always suffice. With room for 48 or
// more the text is laid out in place, and the characters after it (up to first + 48) may be
// overwritten; with less, nothing beyond the text is touched.
std::to_chars_result WriteShortest(char* first, char* last, double value);

// Like std::to_chars(first, last, value, chars_format::fixed / ::scientific, precision) where
// that can be done exactly here; ok false (nothing written) otherwise. Needs room for the text (the
// caller's buffer of 64 characters is enough for every text these write); as WriteShortest, with
// room for 48 or more they may overwrite characters after the text, up to first + 48.
struct FastWrite {
  bool ok;
  char* end;
};
FastWrite WriteFixed(char* first, char* last, double value, int precision);
FastWrite WriteScientific(char* first, char* last, double value, int precision);
// Like std::to_chars with chars_format::general and a precision (printf's %g), on
// WriteScientific's digits; ok false where that has none.
FastWrite WriteGeneral(char* first, char* last, double value, int precision);

// round(|value| x 10^m), a tie to the even integer, for a finite value below 2^53 and m from 0
// to 22; false where the value is outside that or the result does not fit 64 bits.
bool ScaledToInteger(double value, int m, std::uint64_t& out);

namespace detail {
struct U128 {
  std::uint64_t high, low;
};
// a x b in full: the compiler's 128-bit integers where it has them, else four 32-bit products
// (the portable one is always built, so that the tests can hold it against the other).
U128 Multiply64(std::uint64_t a, std::uint64_t b);
U128 Multiply64Portable(std::uint64_t a, std::uint64_t b);
}  // namespace detail

// The bits of v (memcpy, not std::bit_cast: some C++ libraries lack it); -0 and 0 differ.
inline std::uint64_t DoubleBits(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// 10^0 .. 10^19: every power of ten a 64-bit unsigned integer holds.
inline constexpr std::uint64_t kPow10U64[] = {1,
                                              10,
                                              100,
                                              1000,
                                              10000,
                                              100000,
                                              1000000,
                                              10000000,
                                              100000000,
                                              1000000000,
                                              10000000000,
                                              100000000000,
                                              1000000000000,
                                              10000000000000,
                                              100000000000000,
                                              1000000000000000,
                                              10000000000000000,
                                              100000000000000000,
                                              1000000000000000000,
                                              10000000000000000000u};

// Decimal digits of v, most significant first, at out; returns the end.
char* WriteDigits(char* out, std::uint64_t v);

}  // namespace util
