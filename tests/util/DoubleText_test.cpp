// Our double writers (shortest round trip, fixed and scientific with a precision) against the
// reference: the standard calls where the C++ library has them, else the portable ones built on
// printf. Millions of doubles on GCC's build (fixed seeds, a second or two); fewer under
// WebAssembly, where the reference is slow.

#include "util/DoubleText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/BitCast.h"
#include "util/NumberChars.h"

namespace {

using testing_support::BitCast;

std::string Reference(double x) {
  char buf[400];
#if defined(__cpp_lib_to_chars)
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
#else
  const auto r = util::portable::ToCharsShortest(buf, buf + sizeof buf, x);
#endif
  return std::string(buf, r.ptr);
}

std::string Reference(double x, std::chars_format format, int precision) {
  char buf[1200];
#if defined(__cpp_lib_to_chars)
  const auto r = std::to_chars(buf, buf + sizeof buf, x, format, precision);
#else
  const auto r = util::portable::ToChars(buf, buf + sizeof buf, x, format, precision);
#endif
  return std::string(buf, r.ptr);
}

std::string Shortest(double x) {
  char buf[64];
  const auto r = util::ToCharsShortest(buf, buf + sizeof buf, x);
  EXPECT_EQ(r.ec, std::errc()) << x;
  return std::string(buf, r.ptr);
}

std::string Written(double x, std::chars_format format, int precision) {
  char buf[1200];
  const auto r = util::ToChars(buf, buf + sizeof buf, x, format, precision);
  EXPECT_EQ(r.ec, std::errc()) << x;
  return std::string(buf, r.ptr);
}

// Scale of the random samples: millions where the reference is the library's own call.
constexpr int kRandom = util::kStandardFloatChars ? 1000000 : 4000;

// Doubles where writers go wrong: powers of two (the gap below is half the gap above) and of
// ten with their neighbours, whole numbers about 2^53, the ends of the range, ties.
std::vector<double> EdgeDoubles() {
  std::vector<double> v = {0.0,
                           -0.0,
                           0.1,
                           0.3,
                           2.5,
                           -1.5,
                           0.125,
                           1e21,
                           1e22,
                           1e23,
                           9.999999999999999e22,
                           1e-4,
                           1e-5,
                           123456789012345680.0,
                           9007199254740992.0,
                           9007199254740993.0,
                           9007199254740991.0,
                           4503599627370496.5,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 4 * p), -p});
  }
  for (int k = -325; k <= 308; ++k) {
    const double p = std::pow(10.0, k);
    v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 4 * p)});
  }
  for (int k = 1; k < 64; k += 2) v.push_back(1e15 + k / 8.0);  // exact ties of fixed forms
  return v;
}

// Random doubles: bit patterns (every magnitude), the program's range (a random significand
// times a power of two) and short decimals (where a shorter text than 17 digits reads back).
std::vector<double> RandomDoubles(std::uint64_t seed, int count) {
  std::mt19937_64 rng(seed);
  std::vector<double> v;
  v.reserve(static_cast<std::size_t>(count) * 3);
  for (int i = 0; i < count; ++i) {
    const std::uint64_t bits = rng();
    const double x = BitCast<double>(bits);
    if (std::isfinite(x)) v.push_back(x);
    v.push_back(std::ldexp(static_cast<double>(bits >> 11), -static_cast<int>(bits % 90)));
    v.push_back(static_cast<double>(bits % 10000000) / static_cast<double>(1 + bits % 1000));
  }
  return v;
}

TEST(DoubleText, ShortestIsTheReferenceDigitForDigit) {
  for (double x : EdgeDoubles()) ASSERT_EQ(Shortest(x), Reference(x)) << x;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    for (double x : RandomDoubles(seed, kRandom)) ASSERT_EQ(Shortest(x), Reference(x)) << x;
  }
  for (int i = 0; i < kRandom; ++i) {
    const double whole = static_cast<double>(i);
    ASSERT_EQ(Shortest(whole), Reference(whole));
    const double cents = whole / 100;
    ASSERT_EQ(Shortest(cents), Reference(cents));
  }
}

TEST(DoubleText, FixedScientificAndGeneralAreTheReferenceDigitForDigit) {
  std::vector<double> values = EdgeDoubles();
  const std::vector<double> random = RandomDoubles(4, kRandom / 4);
  values.insert(values.end(), random.begin(), random.end());
  // Rounding that carries into a new digit, and halves that go to the even digit.
  for (double x :
       {9.995, 99.995, 0.995, 9.5, 0.5, 1.5, 2.675, 999999.9999999999, 0.0049999, -0.001, -999.996,
        1e-30, 5e-324, 0.0001, 0.00009999995, 123456.5, 1234567.0, 99999.95, 0.000099999})
    values.push_back(x);
  struct Form {
    std::chars_format format;
    int precision;
  };
  const Form forms[] = {{std::chars_format::fixed, 0},       {std::chars_format::fixed, 2},
                        {std::chars_format::fixed, 3},       {std::chars_format::fixed, 17},
                        {std::chars_format::fixed, 22},      {std::chars_format::scientific, 0},
                        {std::chars_format::scientific, 2},  {std::chars_format::scientific, 14},
                        {std::chars_format::scientific, 17}, {std::chars_format::scientific, 18},
                        {std::chars_format::scientific, 25}, {std::chars_format::general, 0},
                        {std::chars_format::general, 1},     {std::chars_format::general, 5},
                        {std::chars_format::general, 6},     {std::chars_format::general, 9},
                        {std::chars_format::general, 15},    {std::chars_format::general, 17},
                        {std::chars_format::general, 19},    {std::chars_format::general, 25}};
  for (double x : values) {
    for (const Form& f : forms) {
      ASSERT_EQ(Written(x, f.format, f.precision), Reference(x, f.format, f.precision))
          << x << " precision " << f.precision;
    }
  }
}

// ScaledToInteger: round(|x| x 10^m) has the digits of the reference's fixed text with m
// places, and is refused only where it is out of reach (2^53 and more, non-finite, 20 digits).
TEST(DoubleText, ScaledToIntegerHasTheFixedTextsDigits) {
  std::vector<double> values = EdgeDoubles();
  const std::vector<double> random = RandomDoubles(6, kRandom / 10);
  values.insert(values.end(), random.begin(), random.end());
  for (double x : values) {
    for (int m : {0, 2, 3, 4, 17, 22}) {
      std::uint64_t scaled = 0;
      const bool ok = util::ScaledToInteger(x, m, scaled);
      if (!std::isfinite(x)) {
        EXPECT_FALSE(ok) << x;
        continue;
      }
      std::string digits = Reference(std::fabs(x), std::chars_format::fixed, m);
      std::erase(digits, '.');
      digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
      if (ok) {
        ASSERT_EQ(std::to_string(scaled), digits) << x << " times 10^" << m;
      } else {
        ASSERT_TRUE(std::fabs(x) >= 0x1p53 || digits.size() >= 20) << x << " times 10^" << m;
      }
    }
  }
}

// The program's numbers (1e-3 to 1e15, 18 significant digits; 2 and 3 places) take the fast
// route; one that silently fell back would be right and slow.
TEST(DoubleText, TheProgramsNumbersAreWrittenWithoutTheLibrary) {
  char buf[64];
  for (double x : RandomDoubles(5, 10000)) {
    const double v = std::fabs(x);
    if (!(v >= 1e-3 && v < 1e15)) continue;
    EXPECT_TRUE(util::WriteScientific(buf, buf + sizeof buf, x, 17).ok) << x;
    EXPECT_TRUE(util::WriteFixed(buf, buf + sizeof buf, x, 2).ok) << x;
    EXPECT_TRUE(util::WriteFixed(buf, buf + sizeof buf, x, 3).ok) << x;
    EXPECT_NE(util::WriteShortest(buf, buf + sizeof buf, x).ec, std::errc::not_supported) << x;
  }
}

TEST(DoubleText, TooSmallABufferIsReported) {
  char buf[8];
  const auto r = util::ToCharsShortest(buf, buf + sizeof buf, 1.0 / 3);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(Written(1.0 / 3, std::chars_format::fixed, 2), "0.33");
  EXPECT_FALSE(util::WriteFixed(buf, buf + sizeof buf, 1.0 / 3, 17).ok);
  EXPECT_FALSE(util::WriteScientific(buf, buf + sizeof buf, 1.0 / 3, 17).ok);
}

// a x b by 16-bit digits, schoolbook: an independent reference for both products.
util::detail::U128 SchoolbookProduct(std::uint64_t a, std::uint64_t b) {
  std::uint64_t digits[8] = {};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      std::uint64_t carry = ((a >> (16 * i)) & 0xffff) * ((b >> (16 * j)) & 0xffff);
      for (int k = i + j; carry != 0 && k < 8; ++k) {
        carry += digits[k];
        digits[k] = carry & 0xffff;
        carry >>= 16;
      }
    }
  }
  util::detail::U128 p{0, 0};
  for (int k = 0; k < 4; ++k) {
    p.low |= digits[k] << (16 * k);
    p.high |= digits[k + 4] << (16 * k);
  }
  return p;
}

TEST(DoubleText, Multiply64GivesTheFullProduct) {
  std::mt19937_64 rng(64);
  std::vector<std::uint64_t> operands = {
      0, 1, 2, 0xffffffff, 0x100000000, ~std::uint64_t{0}, std::uint64_t{1} << 63};
  for (int i = 0; i < 2000; ++i) operands.push_back(rng() >> (rng() % 64));
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const std::uint64_t a = operands[i];
    for (std::uint64_t b : {operands[(i * 7 + 3) % operands.size()], rng(), ~std::uint64_t{0}}) {
      const util::detail::U128 want = SchoolbookProduct(a, b);
      for (const util::detail::U128 got :
           {util::detail::Multiply64(a, b), util::detail::Multiply64Portable(a, b)}) {
        ASSERT_EQ(got.high, want.high) << a << " x " << b;
        ASSERT_EQ(got.low, want.low) << a << " x " << b;
      }
    }
  }
}

}  // namespace
