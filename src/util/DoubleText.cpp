#include "util/DoubleText.h"

#include <cstring>

#include "util/Pow10Table.h"

namespace util {

namespace detail {

U128 Multiply64Portable(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xffffffffu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffffu)};
}

U128 Multiply64(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  return Multiply64Portable(a, b);
#endif
}

}  // namespace detail

namespace {

using detail::Multiply64;
using detail::U128;

constexpr int kSignificandBits = 52;
constexpr int kExponentBias = 1075;  // value = significand x 2^(biased exponent - 1075)
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kSignificandBits;
constexpr std::uint64_t kFractionMask = kHiddenBit - 1;

// floor(q log10 2), floor(log10(3/4 x 2^q)) and floor(log2(10^k)), exact over the doubles'
// exponents (checked against exact arithmetic for |q| up to 1100 and |k| up to 400).
int FloorLog10Pow2(int q) {
  return (q * 315653) >> 20;
}
int FloorLog10ThreeQuartersPow2(int q) {
  return (q * 315653 - 131237) >> 20;
}
int FloorLog2Pow10(int k) {
  return (k * 1741647) >> 19;
}

// g x cp / 2^128 (g the scaled power of ten) rounded to odd: the integer part, with its last bit
// set when a fraction was cut off. Comparisons against even integers then give the exact answer.
std::uint64_t RoundToOdd(const detail::Pow10Entry& g, std::uint64_t cp) {
  const U128 x = Multiply64(g.low, cp);
  const U128 y = Multiply64(g.high, cp);
  const std::uint64_t z = y.low + x.high;
  const std::uint64_t carry = z < y.low ? 1 : 0;
  return (y.high + carry) | (z > 1 ? 1 : 0);
}

int DigitCount(std::uint64_t v) {
  const std::uint64_t w = v | 1;
  const int t = ((64 - __builtin_clzll(w)) * 1233) >> 12;  // about bits x log10(2)
  return t - (w < kPow10U64[t] ? 1 : 0) + 1;
}

constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Eight digits of v < 10^8 at out, two at a time: v / 10^6 as a fixed-point number with 48
// fraction bits (the factor 2^48 / 10^6 rounded up: the error stays below what would change a
// digit for every such v, checked for all of them), its whole part the first two digits, then
// the fraction times 100 for the next two, and so on. No division at all.
inline void WriteEight(char* out, std::uint32_t v) {
  constexpr std::uint64_t kTwoPow48Over10Pow6 = 281474977;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << 48) - 1;
  std::uint64_t f = std::uint64_t{v} * kTwoPow48Over10Pow6;
  std::memcpy(out, kTwoDigits + (f >> 48) * 2, 2);
  f = (f & kFraction) * 100;
  std::memcpy(out + 2, kTwoDigits + (f >> 48) * 2, 2);
  f = (f & kFraction) * 100;
  std::memcpy(out + 4, kTwoDigits + (f >> 48) * 2, 2);
  f = (f & kFraction) * 100;
  std::memcpy(out + 6, kTwoDigits + (f >> 48) * 2, 2);
}

// The n low digits of v (n <= 20) at out, leading zeros included: all of them written into a
// buffer of our own, eight at a time, and the last n copied.
void WriteDigitsFixedWidth(char* out, std::uint64_t v, int n) {
  constexpr std::uint64_t kEight = 100000000;
  char digits[24];
  char* const end = digits + sizeof digits;
  WriteEight(end - 8, static_cast<std::uint32_t>(v % kEight));
  if (n > 8) {
    v /= kEight;
    WriteEight(end - 16, static_cast<std::uint32_t>(v % kEight));
    if (n > 16) WriteEight(end - 24, static_cast<std::uint32_t>(v / kEight));
  }
  std::memcpy(out, end - n, static_cast<std::size_t>(n));
}

// Drops the trailing zeros of d's digits (not zero) into its exponent: by eights, then four,
// two and one.
void RemoveTrailingZeros(ShortestDecimal& d) {
  if (d.digits % 10 != 0) return;  // most digits end in another digit
  while (d.digits % 100000000 == 0) {
    d.digits /= 100000000;
    d.exponent += 8;
  }
  if (d.digits % 10000 == 0) {
    d.digits /= 10000;
    d.exponent += 4;
  }
  if (d.digits % 100 == 0) {
    d.digits /= 100;
    d.exponent += 2;
  }
  if (d.digits % 10 == 0) {
    d.digits /= 10;
    d.exponent += 1;
  }
}

char* WriteExponent(char* out, int e) {
  *out++ = 'e';
  *out++ = e < 0 ? '-' : '+';
  if (e < 0) e = -e;
  if (e >= 100) {
    *out++ = static_cast<char>('0' + e / 100);
    e %= 100;
  }
  std::memcpy(out, kTwoDigits + e * 2, 2);
  return out + 2;
}

// A 128-bit value divided by 2^s (0 <= s < 128), rounded to nearest with a tie to even; false
// when the quotient does not fit in 64 bits.
bool ShiftRound(U128 n, int s, std::uint64_t& quotient) {
  if (s == 0) {
    if (n.high != 0) return false;
    quotient = n.low;
    return true;
  }
  U128 q;
  bool half, below;  // the bit worth one half, and any bit below it
  if (s < 64) {
    q = {n.high >> s, (n.low >> s) | (n.high << (64 - s))};
    half = (n.low >> (s - 1)) & 1;
    below = (n.low & ((std::uint64_t{1} << (s - 1)) - 1)) != 0;
  } else if (s == 64) {
    q = {0, n.high};
    half = n.low >> 63;
    below = (n.low << 1) != 0;
  } else {
    q = {0, n.high >> (s - 64)};
    half = (n.high >> (s - 65)) & 1;
    below = n.low != 0 || (n.high & ((std::uint64_t{1} << (s - 65)) - 1)) != 0;
  }
  if (q.high != 0) return false;
  quotient = q.low;
  if (half && (below || (quotient & 1))) {
    if (quotient == ~std::uint64_t{0}) return false;
    ++quotient;
  }
  return true;
}

// c x 10^m as 128 bits (c below 2^53, m up to 22).
U128 TimesPow10(std::uint64_t c, int m) {
  if (m <= 19) return Multiply64(c, kPow10U64[m]);
  const U128 a = Multiply64(c, kPow10U64[19]);
  const std::uint64_t k = kPow10U64[m - 19];
  const U128 low = Multiply64(a.low, k);
  return {a.high * k + low.high, low.low};
}

// round(|v| x 10^m) for a finite v below 2^53 and 0 <= m <= 22; false where it does not fit.
bool ScaledRounded(std::uint64_t c, int q, int m, std::uint64_t& out) {
  if (q > 0 || m < 0 || m > 22) return false;
  if (-q >= 128) {
    out = 0;  // c x 10^m < 2^127: less than one half
    return true;
  }
  return ShiftRound(TimesPow10(c, m), -q, out);
}

void Decompose(std::uint64_t bits, std::uint64_t& c, int& q) {
  const std::uint64_t fraction = bits & kFractionMask;
  const int biased = static_cast<int>((bits >> kSignificandBits) & 0x7ff);
  c = biased == 0 ? fraction : fraction | kHiddenBit;
  q = (biased == 0 ? 1 : biased) - kExponentBias;
}

}  // namespace

char* WriteDigits(char* out, std::uint64_t v) {
  const int n = DigitCount(v);
  WriteDigitsFixedWidth(out, v, n);
  return out + n;
}

ShortestDecimal ShortestDigits(double positive) {
  const std::uint64_t bits = DoubleBits(positive);
  const std::uint64_t fraction = bits & kFractionMask;
  const int biased = static_cast<int>((bits >> kSignificandBits) & 0x7ff);
  std::uint64_t c;
  int q;
  Decompose(bits, c, q);

  ShortestDecimal d{};
  if (-q >= 0 && -q <= kSignificandBits && ((c >> -q) << -q) == c) {
    d = {c >> -q, 0};  // a whole number below 2^53 is its own shortest text
  } else {
    // The neighbours' midpoints bound the texts that read back: [cbl, cbr] x 2^(q-2), closed
    // when c is even (a tie reads to the even significand). At a power of two the gap below is
    // half the gap above.
    const bool even = (c & 1) == 0;
    const bool lowerCloser = fraction == 0 && biased > 1;
    const std::uint64_t cb = 4 * c;
    const std::uint64_t cbl = cb - 2 + (lowerCloser ? 1 : 0);
    const std::uint64_t cbr = cb + 2;
    // 10^k <= the gap between neighbours: the scale at which the interval holds one or two
    // whole numbers; one decimal place coarser holds at most one.
    const int k = lowerCloser ? FloorLog10ThreeQuartersPow2(q) : FloorLog10Pow2(q);
    const int h = q + FloorLog2Pow10(-k) + 1;
    const detail::Pow10Entry& g = detail::kPow10[-k - detail::kPow10First];
    // Four times the bounds and the value at scale 10^k, rounded to odd.
    const std::uint64_t vbl = RoundToOdd(g, cbl << h);
    const std::uint64_t vb = RoundToOdd(g, cb << h);
    const std::uint64_t vbr = RoundToOdd(g, cbr << h);
    const std::uint64_t lower = vbl + (even ? 0 : 1);
    const std::uint64_t upper = vbr - (even ? 0 : 1);
    const std::uint64_t s = vb / 4;
    bool done = false;
    if (s >= 10) {
      const std::uint64_t sp = s / 10;
      const bool upInside = lower <= 40 * sp;
      const bool wpInside = 40 * sp + 40 <= upper;
      if (upInside != wpInside) {
        d = {sp + (wpInside ? 1 : 0), k + 1};
        done = true;
      }
    }
    if (!done) {
      const bool uInside = lower <= 4 * s;
      const bool wInside = 4 * s + 4 <= upper;
      if (uInside != wInside) {
        d = {s + (wInside ? 1 : 0), k};
      } else {
        // Both in: the nearer, a tie to the even digit.
        const std::uint64_t mid = 4 * s + 2;
        const bool up = vb > mid || (vb == mid && (s & 1) != 0);
        d = {s + (up ? 1 : 0), k};
      }
    }
  }
  RemoveTrailingZeros(d);
  return d;
}

// The n digits of v < 10^n (n <= 24, leading zeros included) in a buffer of their own: at
// digits + 24 - n, followed by 24 zeros that may be read, so that the writers' layouts copy
// the digits in pieces of a fixed size (a call of no more than a few moves) and keep only the
// text's own characters.
constexpr std::ptrdiff_t kLayoutRoom = 48;  // what a layout in fixed pieces may write
using DigitBuffer = char[48];
const char* DigitText(DigitBuffer& digits, std::uint64_t v, int n) {
  constexpr std::uint64_t kEight = 100000000;
  std::memset(digits + 24, '0', 24);
  WriteEight(digits + 16, static_cast<std::uint32_t>(v % kEight));
  if (n > 8) {
    v /= kEight;
    WriteEight(digits + 8, static_cast<std::uint32_t>(v % kEight));
    v /= kEight;
    if (n == 17) {
      digits[7] = static_cast<char>('0' + v);  // the most the shortest digits have
    } else if (n > 16) {
      WriteEight(digits, static_cast<std::uint32_t>(v));
    }
  }
  return digits + 24 - n;
}

std::to_chars_result WriteShortest(char* first, char* last, double value) {
  // Written in place where there is room for what the layout writes (up to 48 characters, of
  // which 24 at most are the text), else into a buffer of our own first.
  char text[kLayoutRoom];
  char* const start = last - first >= kLayoutRoom ? first : text;
  char* out = start;
  const std::uint64_t bits = DoubleBits(value);
  if (bits >> 63) *out++ = '-';
  const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
  constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7ff} << kSignificandBits;
  if (magnitude >= kInfinityBits) {
    const char* word = magnitude == kInfinityBits ? "inf" : "nan";
    std::memcpy(out, word, 3);
    out += 3;
  } else if (magnitude == 0) {
    *out++ = '0';
  } else {
    double positive;
    std::memcpy(&positive, &magnitude, sizeof positive);
    const ShortestDecimal d = ShortestDigits(positive);
    const int n = DigitCount(d.digits);
    const int x = d.exponent;  // the last digit's power of ten
    const int e = x + n - 1;   // the first digit's
    const int scientificSize = n + (n > 1 ? 1 : 0) + 2 + (e >= 100 || e <= -100 ? 3 : 2);
    const int fixedSize = x >= 0 ? n + x : e >= 0 ? n + 1 : n + 1 - e;
    DigitBuffer digits;
    const char* s = DigitText(digits, d.digits, n);
    // Each piece copies 16 or 17 characters, the digits and the zeros after them; only the
    // text's own are kept.
    if (fixedSize > scientificSize) {
      out[0] = s[0];
      out[1] = '.';
      std::memcpy(out + 2, s + 1, 16);
      out += n > 1 ? n + 1 : 1;
      out = WriteExponent(out, e);
    } else if (x >= 0) {
      // A whole number: here below 2^53 (one of 2^53 and more is written by the library, with
      // all of its exact digits), so the shortest digits and zeros are its exact digits.
      if (positive >= static_cast<double>(kHiddenBit * 2)) return {first, std::errc::not_supported};
      std::memcpy(out, s, 17);
      std::memset(out + n, '0', static_cast<std::size_t>(x));
      out += n + x;
    } else if (e >= 0) {
      // The whole part, the point, the rest.
      std::memcpy(out, s, 16);
      out[e + 1] = '.';
      std::memcpy(out + e + 2, s + e + 1, 16);
      out += n + 1;
    } else {
      // "0.", then the zeros before the first digit (at most five: more and the scientific
      // form is shorter).
      out[0] = '0';
      out[1] = '.';
      std::memset(out + 2, '0', 8);
      out += 2 + (-e - 1);
      std::memcpy(out, s, 17);
      out += n;
    }
  }
  if (start == first) return {out, std::errc()};
  const std::size_t size = static_cast<std::size_t>(out - text);
  if (static_cast<std::size_t>(last - first) < size) return {last, std::errc::value_too_large};
  std::memcpy(first, text, size);
  return {first + size, std::errc()};
}

bool ScaledToInteger(double value, int m, std::uint64_t& out) {
  const std::uint64_t bits = DoubleBits(value);
  std::uint64_t c;
  int q;
  Decompose(bits & ~(std::uint64_t{1} << 63), c, q);
  return (bits >> 52 & 0x7ff) != 0x7ff && ScaledRounded(c, q, m, out);
}

FastWrite WriteFixed(char* first, char* last, double value, int precision) {
  const std::uint64_t bits = DoubleBits(value);
  std::uint64_t c;
  int q;
  Decompose(bits & ~(std::uint64_t{1} << 63), c, q);
  std::uint64_t scaled;
  if (precision < 0 || (bits >> 52 & 0x7ff) == 0x7ff || !ScaledRounded(c, q, precision, scaled))
    return {false, first};
  // The fraction's digits and at least one integer digit.
  const int n = DigitCount(scaled);
  const int width = n > precision ? n : precision + 1;
  const std::ptrdiff_t size = (bits >> 63) + width + (precision > 0 ? 1 : 0);
  if (last - first < size) return {false, first};
  char* out = first;
  if (bits >> 63) *out++ = '-';
  const int whole = width - precision;
  if (last - first >= kLayoutRoom && width <= 24) {
    // The whole part (at most 20 digits), the point, the fraction (at most 23).
    DigitBuffer digits;
    const char* s = DigitText(digits, scaled, width);
    std::memcpy(out, s, 24);
    if (precision > 0) {
      out[whole] = '.';
      std::memcpy(out + whole + 1, s + whole, 24);
    }
    return {true, first + size};
  }
  WriteDigitsFixedWidth(out,
                        scaled / kPow10U64[precision > 19 ? 19 : precision] /
                            (precision > 19 ? kPow10U64[precision - 19] : 1),
                        whole);
  out += whole;
  if (precision > 0) {
    *out++ = '.';
    // The fraction: the low digits of scaled (at most 20 of them), zeros in front.
    const int digits = precision < 20 ? precision : 20;
    std::memset(out, '0', static_cast<std::size_t>(precision - digits));
    WriteDigitsFixedWidth(out + (precision - digits), scaled, digits);
    out += precision;
  }
  return {true, out};
}

FastWrite WriteScientific(char* first, char* last, double value, int precision) {
  const std::uint64_t bits = DoubleBits(value);
  std::uint64_t c;
  int q;
  Decompose(bits & ~(std::uint64_t{1} << 63), c, q);
  if (c == 0 || precision < 0 || precision > 18 || (bits >> 52 & 0x7ff) == 0x7ff)
    return {false, first};
  // The first digit's power of ten is e0 or e0 + 1.
  const int leadingBit = q + 63 - __builtin_clzll(c);
  int e = FloorLog10Pow2(leadingBit);
  std::uint64_t scaled;
  const std::uint64_t limit = kPow10U64[precision + 1];
  if (!ScaledRounded(c, q, precision - e, scaled)) return {false, first};
  if (scaled >= limit) {
    // Either the power was one too low, or rounding carried to the next power: both mean one
    // more; redo at the scale for e + 1 (exact either way).
    ++e;
    if (!ScaledRounded(c, q, precision - e, scaled)) return {false, first};
    if (scaled >= limit) {
      scaled /= 10;
      ++e;
    }
  }
  const std::ptrdiff_t size =
      (bits >> 63) + precision + 2 + (precision > 0 ? 1 : 0) + (e >= 100 || e <= -100 ? 3 : 2);
  if (last - first < size) return {false, first};
  char* out = first;
  if (bits >> 63) *out++ = '-';
  if (last - first >= kLayoutRoom) {
    DigitBuffer digits;
    const char* s = DigitText(digits, scaled, precision + 1);
    out[0] = s[0];
    out[1] = '.';
    std::memcpy(out + 2, s + 1, 24);
  } else {
    WriteDigitsFixedWidth(out + 1, scaled, precision + 1);
    out[0] = out[1];
  }
  if (precision > 0) {
    out[1] = '.';
    out += precision + 2;
  } else {
    out += 1;
  }
  return {true, WriteExponent(out, e)};
}

FastWrite WriteGeneral(char* first, char* last, double value, int precision) {
  // printf's %g: the scientific form with P significant digits decides the exponent X; from
  // -4 up to P - 1 the same digits are laid out without an exponent. Trailing zeros go.
  const int p = precision < 0 ? 6 : precision == 0 ? 1 : precision;
  char sci[48];
  const FastWrite w = WriteScientific(sci, sci + sizeof sci, value, p - 1);
  if (!w.ok) return {false, first};
  const char* text = sci;
  const bool negative = *text == '-';
  if (negative) ++text;
  char digits[24];
  int n = 0;
  const char* e = text;
  for (; *e != 'e'; ++e) {
    if (*e != '.') digits[n++] = *e;
  }
  int x = 0;
  for (const char* d = e + 2; d != w.end; ++d) x = x * 10 + (*d - '0');
  if (e[1] == '-') x = -x;
  while (n > 1 && digits[n - 1] == '0') --n;  // trailing zeros go
  char out[48];
  char* o = out;
  if (negative) *o++ = '-';
  if (x >= -4 && x < p) {
    if (x >= 0) {
      for (int i = 0; i <= x; ++i) *o++ = i < n ? digits[i] : '0';
      if (n > x + 1) {
        *o++ = '.';
        for (int i = x + 1; i < n; ++i) *o++ = digits[i];
      }
    } else {
      *o++ = '0';
      *o++ = '.';
      for (int i = 0; i < -x - 1; ++i) *o++ = '0';
      for (int i = 0; i < n; ++i) *o++ = digits[i];
    }
  } else {
    *o++ = digits[0];
    if (n > 1) {
      *o++ = '.';
      for (int i = 1; i < n; ++i) *o++ = digits[i];
    }
    o = WriteExponent(o, x);
  }
  const std::ptrdiff_t size = o - out;
  if (last - first < size) return {false, first};
  std::memcpy(first, out, static_cast<std::size_t>(size));
  return {true, first + size};
}

}  // namespace util
