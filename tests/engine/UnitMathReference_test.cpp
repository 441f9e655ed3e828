// Cross-checks the writing of numbers against a slow reference that never touches floating
// point: a double is expanded into its exact decimal digits by doubling and halving a digit
// string, a text is taken by its own digits, and both are then rounded and laid out digit by
// digit. Many generated doubles and texts, fixed seeds; every result must agree character for
// character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "engine/UnitMath.h"
#include "engine/commonUnit.h"
#include "platform/model/AppError.h"
#include "support/BitCast.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------------------------
// The reference

// sign x 0.d1d2d3... x 10^point with d1 != '0' and no trailing zeros; no digits is zero.
struct RefDecimal {
  bool negative = false;
  std::string digits;
  long point = 0;

  bool IsZero() const { return digits.empty(); }
};

// `intDigits` digits of `digits` stand before the decimal point (it may be negative or beyond
// the string); leading and trailing zeros are dropped.
RefDecimal Normalized(bool negative, std::string digits, long intDigits) {
  RefDecimal r;
  r.negative = negative;
  std::size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  digits.erase(0, lead);
  intDigits -= static_cast<long>(lead);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  r.digits = digits;
  r.point = digits.empty() ? 0 : intDigits;
  return r;
}

// digits := digits x 2 (an integer in decimal).
void DoubleDigits(std::string& digits, long& intDigits) {
  int carry = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    const int v = (digits[i] - '0') * 2 + carry;
    digits[i] = static_cast<char>('0' + v % 10);
    carry = v / 10;
  }
  if (carry) {
    digits.insert(digits.begin(), static_cast<char>('0' + carry));
    ++intDigits;
  }
}

// digits := digits / 2, by long division; an odd last digit adds the digit 5 at the end.
void HalveDigits(std::string& digits, long& intDigits) {
  std::string out;
  int remainder = 0;
  for (char c : digits) {
    const int v = remainder * 10 + (c - '0');
    out.push_back(static_cast<char>('0' + v / 2));
    remainder = v % 2;
  }
  if (remainder) out.push_back('5');
  // Keep the string short: a leading zero carries no value.
  if (out.size() > 1 && out[0] == '0') {
    out.erase(0, 1);
    --intDigits;
  }
  digits = out;
}

// The exact value of a finite double: its bits say mantissa x 2^exponent.
RefDecimal ExactDecimal(double x) {
  const auto bits = testing_support::BitCast<std::uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  std::string digits;
  for (std::uint64_t m = mantissa; m != 0; m /= 10) {
    digits.insert(digits.begin(), static_cast<char>('0' + m % 10));
  }
  if (digits.empty()) return Normalized(negative, "", 0);
  long intDigits = static_cast<long>(digits.size());
  for (; exponent > 0; --exponent) DoubleDigits(digits, intDigits);
  for (; exponent < 0; ++exponent) HalveDigits(digits, intDigits);
  return Normalized(negative, digits, intDigits);
}

enum class Tie { ToEven, AwayFromZero };

// Keeps the digits before the place `keep` (counted from d1; 0 or less: the cut lies above the
// first digit) and rounds to the nearest at that place; a tie as asked.
void CutAt(RefDecimal& r, long keep, Tie tie) {
  if (r.IsZero() || keep >= static_cast<long>(r.digits.size())) return;
  if (keep < 0) {  // the value is below a tenth of the kept unit
    r = RefDecimal{};
    return;
  }
  const std::string kept = r.digits.substr(0, static_cast<std::size_t>(keep));
  const std::string cut = r.digits.substr(static_cast<std::size_t>(keep));
  bool up = false;
  if (cut[0] > '5') {
    up = true;
  } else if (cut[0] == '5') {
    const bool moreThanHalf = cut.find_first_not_of('0', 1) != std::string::npos;
    const bool lastKeptOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    up = moreThanHalf || tie == Tie::AwayFromZero || lastKeptOdd;
  }
  // kept + 1 unit, on a string of one more digit so that 999 + 1 has room.
  std::string sum = "0" + kept;
  if (up) {
    std::size_t i = sum.size();
    while (sum[i - 1] == '9') sum[--i] = '0';
    ++sum[i - 1];
  }
  r = Normalized(r.negative, sum, r.point + 1);
}

// The integer value x 10^decimals of a value with no digits below that place, with the point put
// back in: at least one integer digit, exactly `decimals` decimals.
std::string Positional(const RefDecimal& r, long decimals, char sep) {
  std::string n = r.digits;
  if (r.IsZero()) n = "0";
  const long zeros = r.point + decimals - static_cast<long>(r.digits.size());
  if (!r.IsZero() && zeros > 0) n.append(static_cast<std::size_t>(zeros), '0');
  if (static_cast<long>(n.size()) < decimals + 1) {
    n.insert(0, static_cast<std::size_t>(decimals + 1 - static_cast<long>(n.size())), '0');
  }
  if (decimals > 0) n.insert(n.size() - static_cast<std::size_t>(decimals), 1, sep);
  return (r.negative && !r.IsZero() ? "-" : "") + n;
}

std::string Scientific(const RefDecimal& r, char sep) {
  std::string out = r.negative ? "-" : "";
  out += r.digits[0];
  if (r.digits.size() > 1) out += sep + r.digits.substr(1);
  return out + "E" + std::to_string(r.point - 1);
}

std::string RefFixed(RefDecimal r, int decimals, char sep) {
  CutAt(r, 18, Tie::ToEven);
  CutAt(r, r.point + decimals, Tie::AwayFromZero);
  if (!r.IsZero() && r.point > 18) return Scientific(r, sep);  // 10^18 and beyond
  return Positional(r, decimals, sep);
}

std::string RefGeneral(RefDecimal r, char sep) {
  if (r.IsZero()) return "0";
  CutAt(r, 18, Tie::ToEven);
  CutAt(r, 15, Tie::AwayFromZero);
  const long e = r.point;
  if (e < -3 || e > 15) return Scientific(r, sep);
  const long decimals = std::max(0L, static_cast<long>(r.digits.size()) - e);
  return Positional(r, decimals, sep);
}

// A text read by the number grammar.
struct RefText {
  bool valid = false;  // the grammar holds
  RefDecimal value;
};

RefText RefParse(const std::string& text, char sep) {
  RefText out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  const auto digit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string intPart, fracPart;
  while (digit(i)) intPart += text[i++];
  bool hasSep = false;
  if (i < n && text[i] == sep) {
    hasSep = true;
    ++i;
    while (digit(i)) fracPart += text[i++];
  }
  if (intPart.empty() && !hasSep) return out;
  long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    while (digit(i) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    if (negativeExponent) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return out;
  out.valid = true;
  out.value =
      Normalized(negative, intPart + fracPart, static_cast<long>(intPart.size()) + exponent);
  return out;
}

// 0.1797... x 10^309 is the largest double: a point of 308 or less always fits, 310 or more
// never; 309 lies on the edge and is not judged here.
enum class Range { Inside, Edge, Beyond };
Range RangeOf(const RefDecimal& r) {
  if (r.IsZero() || r.point <= 308) return Range::Inside;
  return r.point == 309 ? Range::Edge : Range::Beyond;
}

// ---------------------------------------------------------------------------------------------
// Generated inputs

class Random {
 public:
  explicit Random(std::uint64_t seed) : rng_(seed) {}
  // lo..hi inclusive; 64 bits wherever `long` has only 32 (the 15-digit integers below)
  std::int64_t Int(std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(rng_() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool Chance(int percent) { return Int(0, 99) < percent; }
  std::uint64_t Bits() { return rng_(); }
  std::string Digits(long count) {
    std::string s;
    for (long k = 0; k < count; ++k) s += static_cast<char>('0' + Int(0, 9));
    return s;
  }
  char Pick(const std::string& choices) {
    return choices[static_cast<std::size_t>(Int(0, static_cast<long>(choices.size()) - 1))];
  }

 private:
  std::mt19937_64 rng_;
};

double FromParts(bool negative, std::uint64_t mantissa53, int exponent) {
  // mantissa53 holds 53 bits with the top one set; exponent is the power of two of its last bit.
  const auto biased = static_cast<std::uint64_t>(exponent + 1075);
  const std::uint64_t bits = (negative ? std::uint64_t{1} << 63 : 0) | (biased << 52) |
                             (mantissa53 & ((std::uint64_t{1} << 52) - 1));
  return testing_support::BitCast<double>(bits);
}

// `steps` units in the last place away from x (x positive and normal).
double UlpsAway(double x, long steps) {
  return testing_support::BitCast<double>(testing_support::BitCast<std::uint64_t>(x) +
                                          static_cast<std::uint64_t>(steps));
}

double PowerOfTen(long k) {
  return std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
}

double GenerateDouble(Random& rnd, long index) {
  const bool negative = rnd.Chance(30);
  const double sign = negative ? -1.0 : 1.0;
  const std::uint64_t mantissa = rnd.Bits() | (std::uint64_t{1} << 52);
  switch (index % 9) {
    case 0:  // any bits, from 10^-24 to 10^19
      return FromParts(negative, mantissa, static_cast<int>(rnd.Int(-130, 10)));
    case 1: {  // short decimals, many of them near a half such as 2.675 or 72.345
      std::string text = rnd.Digits(rnd.Int(1, 14));
      if (rnd.Chance(60)) text += '5';
      const long places = rnd.Int(0, 9);
      return sign * std::strtod((text + "e-" + std::to_string(places)).c_str(), nullptr);
    }
    case 2:  // exact binary fractions: 0.125, 2.5, ... are exact halves at some place
      return sign * static_cast<double>(rnd.Int(0, 2000000)) /
             static_cast<double>(std::uint64_t{1} << rnd.Int(1, 12));
    case 3:  // around 10^15, where the general form changes layout
      return sign * UlpsAway(1e15, rnd.Int(-400, 400));
    case 4:  // around 10^18, where the fixed form changes layout
      return sign * UlpsAway(1e18, rnd.Int(-3000, 3000));
    case 5:  // around other powers of ten (10^-4 is the other edge of the general form)
      return sign * UlpsAway(PowerOfTen(rnd.Int(-9, 20)), rnd.Int(-60, 60));
    case 6:  // 15 integer digits and 4 binary places: 19 digits, the last one a 5
      return sign * (static_cast<double>(rnd.Int(100000000000000, 562949953421311)) +
                     static_cast<double>(2 * rnd.Int(0, 7) + 1) / 16);
    case 7:  // tiny values and values that round to zero (with a sign)
      return FromParts(negative, mantissa, static_cast<int>(rnd.Int(-90, -60)));
    default:  // the whole range now and then (long expansions), else small integers
      if (rnd.Chance(15)) {
        return testing_support::BitCast<double>(
            (rnd.Bits() & ~(std::uint64_t{0x7ff} << 52)) |
            (static_cast<std::uint64_t>(rnd.Int(0, 2046)) << 52));
      }
      return sign * static_cast<double>(rnd.Int(0, 1000000));
  }
}

std::string Spaces(Random& rnd) {
  return rnd.Chance(10) ? std::string(static_cast<std::size_t>(rnd.Int(1, 2)), ' ') : "";
}

std::string Sign(Random& rnd) {
  const long s = rnd.Int(0, 9);
  return s < 3 ? "-" : s == 3 ? "+" : "";
}

std::string GenerateText(Random& rnd, long index, char sep) {
  std::string text;
  switch (index % 6) {
    case 0:
    case 1: {  // any text of the grammar
      std::string intPart = rnd.Digits(rnd.Int(0, 20));
      const bool withSep = intPart.empty() || rnd.Chance(70);
      text = Spaces(rnd) + Sign(rnd) + intPart;
      if (withSep) text += sep + rnd.Digits(rnd.Int(0, 20));
      if (rnd.Chance(30)) {
        text += rnd.Pick("eE");
        text += Sign(rnd);
        text += std::to_string(rnd.Int(0, 40)).substr(0, static_cast<std::size_t>(rnd.Int(0, 2)));
      }
      return text + Spaces(rnd);
    }
    case 2: {  // halves at a decimal place: 'x.xx5', '-0.005', 'x.xx50', 'x.xx4999', 'x.xx5001'
      text = Sign(rnd) + rnd.Digits(rnd.Int(1, 7)) + sep + rnd.Digits(rnd.Int(0, 7));
      const long tail = rnd.Int(0, 3);
      return text + (tail == 0 ? "5" : tail == 1 ? "50" : tail == 2 ? "4999" : "5001");
    }
    case 3: {  // 18 to 22 significant digits: the 18-digit step decides
      std::string digits = std::to_string(rnd.Int(1, 9)) + rnd.Digits(16);
      digits += rnd.Pick("0123456789");
      const long tail = rnd.Int(0, 3);
      digits += tail == 0 ? "5" : tail == 1 ? "500" : tail == 2 ? "5001" : rnd.Digits(3);
      const long intDigits = rnd.Int(0, static_cast<long>(digits.size()));
      text = Sign(rnd) + digits.substr(0, static_cast<std::size_t>(intDigits)) + sep +
             digits.substr(static_cast<std::size_t>(intDigits));
      if (rnd.Chance(30)) text += "e" + std::to_string(rnd.Int(-25, 25));
      return text;
    }
    case 4: {  // at 10^15 and 10^18, and tiny ones
      const long kind = rnd.Int(0, 3);
      if (kind == 0) return Sign(rnd) + std::string(18, '9') + sep + rnd.Digits(rnd.Int(0, 3));
      if (kind == 1) return Sign(rnd) + std::string(15, '9') + sep + rnd.Digits(rnd.Int(0, 4));
      if (kind == 2) return Sign(rnd) + "1" + rnd.Digits(rnd.Int(14, 20));
      return Sign(rnd) + rnd.Digits(rnd.Int(1, 6)) + "e-" + std::to_string(rnd.Int(3, 40));
    }
    default: {  // a grammar text spoilt by one character, or one character less
      text = Sign(rnd) + rnd.Digits(rnd.Int(0, 6)) + sep + rnd.Digits(rnd.Int(0, 4));
      if (rnd.Chance(40)) text += "e" + std::to_string(rnd.Int(0, 30));
      const auto at = static_cast<std::size_t>(rnd.Int(0, static_cast<long>(text.size())));
      if (rnd.Chance(30) && at < text.size()) {
        text.erase(at, 1);
      } else {
        text.insert(at, 1, rnd.Pick(" +-.,eEx"));
      }
      return text;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The checks

std::string Describe(double x) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.17g (%a)", x, x);
  return buf;
}

// Decimal counts every input is written with: the usual ones and one larger count.
int ExtraDecimals(Random& rnd) {
  const int counts[] = {7, 9, 12, 17, 20};
  return counts[rnd.Int(0, 4)];
}

class UnitMathReference : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    SetDecimalSeparator('.');
  }
  void TearDown() override {
    ResetState();
    SetDecimalSeparator('.');
  }

  // Reports one mismatch with its input; gives up after a few so that a fault stays readable.
  void Expect(const std::string& actual, const std::string& expected, const std::string& what) {
    ++compared;
    if (actual == expected) return;
    ADD_FAILURE() << what << "\n  got      '" << actual << "'\n  expected '" << expected << "'";
    ++mismatches;
  }
  bool TooMany() const { return mismatches >= 20; }

  long compared = 0;
  int mismatches = 0;
};

TEST_F(UnitMathReference, DoublesAreWrittenFromTheirExactValue) {
  Random rnd(0x5eed0001);
  constexpr long kCount = 30000;
  for (long i = 0; i < kCount && !TooMany(); ++i) {
    const double x = GenerateDouble(rnd, i);
    const char sep = i % 4 == 3 ? ',' : '.';
    SetDecimalSeparator(sep);
    const RefDecimal exact = ExactDecimal(x);
    const std::string in = "value " + Describe(x) + " separator '" + sep + "'";

    for (int decimals : {0, 1, 2, 3, 4, 5, 6, ExtraDecimals(rnd)}) {
      State.Decimals = decimals;
      Expect(FormatDecimals(x), RefFixed(exact, decimals, sep),
             "FormatDecimals, " + std::to_string(decimals) + " decimals, " + in);
    }
    const std::string general = RefGeneral(exact, sep);
    Expect(NumberToText(x), general, "NumberToText, " + in);
    // The way computed results reach the boxes: 15 digits first, then the decimals.
    State.Decimals = 2;
    const RefText reread = RefParse(general, sep);
    ASSERT_TRUE(reread.valid) << general;
    Expect(FormatDecimalsText(NumberToText(x)), RefFixed(reread.value, 2, sep),
           "FormatDecimalsText(NumberToText), " + in);
  }
  EXPECT_EQ(compared, kCount * 10);
}

TEST_F(UnitMathReference, SpecialDoubles) {
  const double specials[] = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             0.125,
                             -0.125,
                             2.675,
                             1.005,
                             72.345,
                             -0.004,
                             -0.005,
                             999.995,
                             0.0001,
                             0.00001234,
                             1e15,
                             999999999999999.9,
                             1e18,
                             999999999999999999.0,
                             1e19,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min()};
  for (const double x : specials) {
    const RefDecimal exact = ExactDecimal(x);
    for (int decimals : {0, 1, 2, 3, 6, 20}) {
      State.Decimals = decimals;
      Expect(FormatDecimals(x), RefFixed(exact, decimals, '.'),
             "FormatDecimals, " + std::to_string(decimals) + " decimals, " + Describe(x));
    }
    Expect(NumberToText(x), RefGeneral(exact, '.'), "NumberToText, " + Describe(x));
  }
}

TEST_F(UnitMathReference, TextsAreWrittenFromTheirOwnDigits) {
  Random rnd(0x5eed0002);
  constexpr long kCount = 30000;
  long failures = 0;
  long values = 0;
  for (long i = 0; i < kCount && !TooMany(); ++i) {
    const char sep = i % 4 == 3 ? ',' : '.';
    SetDecimalSeparator(sep);
    const std::string text = GenerateText(rnd, i, sep);
    const std::string in = "text '" + text + "' separator '" + sep + "'";
    const RefText ref = RefParse(text, sep);
    const Range range = ref.valid ? RangeOf(ref.value) : Range::Beyond;
    if (ref.valid && range == Range::Edge) continue;

    for (int decimals : {0, 1, 2, 3, 4, 5, 6, ExtraDecimals(rnd)}) {
      State.Decimals = decimals;
      std::string actual;
      try {
        actual = FormatDecimalsText(text);
      } catch (const platform::AppError& e) {
        actual = std::string("failure: ") + e.what();
      }
      std::string expected = "failure: '" + text + "' is not a valid floating point value";
      if (text.empty()) {
        expected = "";  // an empty box stays empty
      } else if (range == Range::Inside) {
        expected = RefFixed(ref.value, decimals, sep);
      }
      Expect(actual, expected,
             "FormatDecimalsText, " + std::to_string(decimals) + " decimals, " + in);
    }
    if (range != Range::Inside) {
      ++failures;
      continue;
    }
    ++values;
    // Reading agrees with the C library's correctly rounded reading of the same digits.
    std::string cText = text;
    for (char& c : cText) {
      if (c == sep) c = '.';
    }
    const double expected = std::strtod(cText.c_str(), nullptr);
    double actual = 0;
    try {
      actual = TextToNumber(text);
    } catch (const platform::AppError& e) {
      ADD_FAILURE() << "TextToNumber failed: " << e.what() << ", " << in;
      ++mismatches;
      continue;
    }
    if (testing_support::BitCast<std::uint64_t>(actual) !=
            testing_support::BitCast<std::uint64_t>(expected) &&
        !(actual == 0 && expected == 0)) {
      ADD_FAILURE() << "TextToNumber " << Describe(actual) << ", strtod " << Describe(expected)
                    << ", " << in;
      ++mismatches;
    }
  }
  // Both kinds of text were generated in fair numbers.
  EXPECT_GT(failures, kCount / 20);
  EXPECT_GT(values, kCount / 2);
}

}  // namespace
}  // namespace engine
