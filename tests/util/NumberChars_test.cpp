// The number texts of ToChars and FromChars: the same characters and values as the standard
// library's own calls, on the library-less toolchain as on GCC's.

#include "util/NumberChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/BitCast.h"

namespace {

using util::FromChars;
using util::ToChars;

struct Form {
  std::chars_format format;
  int precision;
};
// What the program writes (scientific 17: the 18-digit exact value; general 15: the values of a
// tagged list) and a few around them.
const Form kForms[] = {{std::chars_format::scientific, 17}, {std::chars_format::general, 15},
                       {std::chars_format::scientific, 0},  {std::chars_format::general, 17},
                       {std::chars_format::fixed, 2},       {std::chars_format::general, 1}};

// Doubles that test the writing: ties at the 18th digit (the eighths around 1e15), the
// general form's switch to an exponent, the ends of the range, and random bit patterns.
std::vector<double> SampleDoubles(int randomCount) {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.1,
                                0.5,
                                2.5,
                                1e23,
                                1e15,
                                999999999999999.5,
                                999999999999999.4,
                                0.0001,
                                0.00009999999999999999,
                                123456789012345678.0,
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                std::ldexp(1.0, -1074),
                                std::ldexp(1.0, 1023)};
  for (int k = 1; k < 16; k += 2) values.push_back(1e15 + k / 8.0);  // exact ties
  for (int k = 1; k < 8; k += 2) values.push_back(5e14 + k / 16.0);
  std::mt19937_64 rng(20261216);
  for (int i = 0; i < randomCount; ++i) {
    const std::uint64_t bits = rng();
    double x = testing_support::BitCast<double>(bits);
    if (!std::isfinite(x)) continue;
    values.push_back(x);
    // Also the ordinary range, where the program's numbers are.
    values.push_back(std::ldexp(static_cast<double>(bits >> 11), -static_cast<int>(bits % 90)));
  }
  return values;
}

// The exact text of the midpoint between x and the next double up, from the two exact texts
// ((a + b) / 2 digit by digit); empty where the two have different powers of ten.
std::string MidpointText(double x) {
  const double next = std::nextafter(x, std::numeric_limits<double>::infinity());
  char buf[1200];
  auto exact = [&](double v) {
    const auto r = ToChars(buf, buf + sizeof buf, v, std::chars_format::scientific, 800);
    return std::string(buf, r.ptr);
  };
  const std::string a = exact(x), b = exact(next);
  const auto e = a.find('e');
  if (!std::isfinite(next) || a.substr(e) != b.substr(b.find('e'))) return {};
  const std::string da = a.substr(0, 1) + a.substr(2, e - 2);
  const std::string db = b.substr(0, 1) + b.substr(2, e - 2);
  std::string sum(da.size() + 1, '0');
  int carry = 0;
  for (std::size_t k = da.size(); k-- > 0;) {
    const int d = (da[k] - '0') + (db[k] - '0') + carry;
    sum[k + 1] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  sum[0] = static_cast<char>('0' + carry);
  std::string half;
  int rest = 0;
  for (char c : sum) {
    const int d = rest * 10 + (c - '0');
    half.push_back(static_cast<char>('0' + d / 2));
    rest = d % 2;
  }
  half.push_back(rest ? '5' : '0');
  // The sum has one integer digit more than a, the half one decimal place more.
  return half + "e" + std::to_string(std::stol(a.substr(e + 1)) - static_cast<long>(da.size()));
}

// Texts that test the reading: the exact midpoints between neighbouring doubles (ties) and just
// off them, long digit strings, the ends of the range and beyond it.
std::vector<std::string> SampleTexts(int randomCount) {
  std::vector<std::string> texts = {"0",
                                    "0e-999",
                                    "1e-400",
                                    "2.4e-324",
                                    "2.5e-324",
                                    "5e-324",
                                    "3e-324",
                                    "1e400",
                                    "1e308",
                                    "1e-320",
                                    "1.7976931348623158e308",
                                    "1.7976931348623159e308",
                                    "-0",
                                    "-1.5",
                                    "inf",
                                    "-inf",
                                    "nan",
                                    "1x",
                                    "",
                                    "e5",
                                    ".5",
                                    "5.",
                                    "+1",
                                    "9007199254740993",
                                    "1.00000000000000011102230246251565404236316680908203125"};
  std::mt19937_64 rng(161216);
  char buf[1200];
  for (int i = 0; i < randomCount; ++i) {
    const std::uint64_t bits = rng() & ~(std::uint64_t{1} << 63);
    const double x = testing_support::BitCast<double>(bits);
    if (!std::isfinite(x)) continue;
    // The exact text (800 digits hold every double's expansion), and it cut short.
    auto exact = [&](double v) {
      const auto r = ToChars(buf, buf + sizeof buf, v, std::chars_format::scientific, 800);
      return std::string(buf, r.ptr);
    };
    texts.push_back(exact(x));
    texts.push_back(exact(x).substr(0, 2 + static_cast<std::size_t>(rng() % 30)) +
                    exact(x).substr(exact(x).find('e')));
    const std::string mid = MidpointText(x);
    if (mid.empty()) continue;
    // The tie, just above it (a sticky digit) and below it (cut short).
    const auto e = mid.find('e');
    const long power = std::stol(mid.substr(e + 1));
    texts.push_back(mid);
    texts.push_back(mid.substr(0, e) + "1e" + std::to_string(power - 1));
    texts.push_back(mid.substr(0, 30) + "e" + std::to_string(power + static_cast<long>(e) - 30));
  }
  return texts;
}

std::string Written(double value, Form form, bool portable) {
  char buf[1200];
  const auto r =
      portable ? util::portable::ToChars(buf, buf + sizeof buf, value, form.format, form.precision)
               : ToChars(buf, buf + sizeof buf, value, form.format, form.precision);
  if (r.ec != std::errc()) return "error";
  return std::string(buf, r.ptr);
}

std::string Read(const std::string& text, bool portable) {
  double value = -1;
  const auto r = portable ? util::portable::FromChars(text.data(), text.data() + text.size(), value)
                          : FromChars(text.data(), text.data() + text.size(), value);
  // The error by name: errc's numbers differ between C libraries.
  const char* error = r.ec == std::errc()                      ? "ok"
                      : r.ec == std::errc::result_out_of_range ? "out of range"
                      : r.ec == std::errc::invalid_argument    ? "invalid"
                                                               : "other";
  return std::string(error) + " " + std::to_string(r.ptr - text.data()) + " " +
         std::to_string(testing_support::BitCast<std::uint64_t>(value));
}

std::uint64_t Fnv1a(std::uint64_t hash, const std::string& text) {
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3u;
  return (hash ^ '\n') * 0x100000001b3u;
}

#if defined(__cpp_lib_to_chars)

// Where the standard calls exist, the portable ones are held against them value by value.
TEST(NumberChars, PortableWritingIsTheStandardCallsDigitForDigit) {
  for (double x : SampleDoubles(100000)) {
    for (const Form& form : kForms) {
      char buf[1200];
      const auto r = std::to_chars(buf, buf + sizeof buf, x, form.format, form.precision);
      ASSERT_EQ(Written(x, form, true), std::string(buf, r.ptr))
          << x << " precision " << form.precision;
    }
    // A long double that holds a double, and one that does not.
    for (long double lx : {static_cast<long double>(x), static_cast<long double>(x) * 1.1L}) {
      char a[1200], b[1200];
      const auto ra = std::to_chars(a, a + sizeof a, lx, std::chars_format::general, 15);
      const auto rb = util::portable::ToChars(b, b + sizeof b, lx, std::chars_format::general, 15);
      ASSERT_EQ(std::string(b, rb.ptr), std::string(a, ra.ptr));
    }
  }
}

// The shortest form: random doubles of every magnitude, and the powers of two (and their
// neighbours), where the spacing of the doubles changes and the nearest text of a given length
// may not read back while another one does.
TEST(NumberChars, PortableShortestIsTheStandardCallDigitForDigit) {
  std::vector<double> values = SampleDoubles(100000);
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), -p});
  }
  values.insert(values.end(), {0.0, -0.0, 1e21, 1e22, 1e-5, 1e-4, 123456789012345680.0, 0.1, 5e-324,
                               1.7976931348623157e308, 9007199254740993.0});
  for (double x : values) {
    char a[64], b[64];
    const auto ra = std::to_chars(a, a + sizeof a, x);
    const auto rb = util::portable::ToCharsShortest(b, b + sizeof b, x);
    ASSERT_EQ(std::string(b, rb.ptr), std::string(a, ra.ptr)) << x;
  }
}

TEST(NumberChars, PortableReadingIsTheStandardCall) {
  for (const std::string& text : SampleTexts(30000)) {
    ASSERT_EQ(Read(text, true), Read(text, false)) << text;
  }
}

#endif

TEST(NumberChars, ATieBetweenTwoDoublesReadsAsTheEvenOne) {
  std::mt19937_64 rng(1216);
  int ties = 0;
  for (int i = 0; i < 3000; ++i) {
    const double x = testing_support::BitCast<double>(rng() & ~(std::uint64_t{1} << 63));
    const std::string mid = MidpointText(x);
    if (!std::isfinite(x) || mid.empty()) continue;
    ++ties;
    const double next = std::nextafter(x, std::numeric_limits<double>::infinity());
    const double even = (testing_support::BitCast<std::uint64_t>(x) & 1) == 0 ? x : next;
    const auto e = mid.find('e');
    const std::string above =
        mid.substr(0, e) + "1e" + std::to_string(std::stol(mid.substr(e + 1)) - 1);
    double value = 0;
    auto read = [&](const std::string& t) {
      value = -1;
      const auto r = FromChars(t.data(), t.data() + t.size(), value);
      EXPECT_EQ(r.ec, std::errc()) << t;
      return value;
    };
    ASSERT_EQ(read(mid), even) << mid;
    ASSERT_EQ(read(above), next) << above;
  }
  EXPECT_GT(ties, 2000);
}

TEST(NumberChars, TooSmallABufferIsReported) {
  char buf[8];
  for (bool portable : {false, true}) {
    const auto r = portable
                       ? util::portable::ToChars(buf, buf + sizeof buf, 1.0 / 3,
                                                 std::chars_format::scientific, 17)
                       : ToChars(buf, buf + sizeof buf, 1.0 / 3, std::chars_format::scientific, 17);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
  }
}

// Every toolchain writes and reads the sample exactly as GCC's library does: the digest of all
// the texts is the one GCC's build gives (the test above shows that build's portable calls agree
// with its standard ones). A change to the samples changes the digest: take the new one from a
// GCC build's failure message.
TEST(NumberChars, EveryToolchainGivesTheTextsOfGccsLibrary) {
  constexpr std::uint64_t kGccDigest = 0xb2d3da6d0c745113;
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (double x : SampleDoubles(20000)) {
    for (const Form& form : kForms) hash = Fnv1a(hash, Written(x, form, false));
    char buf[64];
    const auto r =
        ToChars(buf, buf + sizeof buf, static_cast<long double>(x), std::chars_format::general, 15);
    hash = Fnv1a(hash, std::string(buf, r.ptr));
  }
  std::vector<std::string> texts = SampleTexts(5000);
  for (const std::string& text : texts) hash = Fnv1a(hash, Read(text, false));
  EXPECT_EQ(hash, kGccDigest) << "digest 0x" << std::hex << hash;
}

}  // namespace
