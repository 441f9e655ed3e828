// The fast paths of reading and writing numbers give the very doubles and texts of the general
// conversions they stand in for.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sizecli/RowWriter.h"
#include "sizecli/Sizer.h"
#include "util/NumberChars.h"

namespace sizecli {
namespace {

// The number seam's general conversions: the standard calls where the C++ library has them.
std::string General(double v) {
  // The shortest text that reads back to the same double takes at most 24 characters, such as
  // -2.2250738585072014e-308, so 32 bytes hold it. The string is cut at the returned end pointer,
  // so no terminating zero is needed.
  char buf[32];
  return std::string(buf, util::ToCharsShortest(buf, buf + sizeof buf, v).ptr);
}

// Comparing bits tells -0 from 0, which compare equal as doubles, so a lost minus sign on "-0.000"
// shows up.
std::uint64_t Bits(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

TEST(NumbersTest, ShortestTextIsTheGeneralConversionsText) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<double> values = {0.0,       -0.0,  1,      2,      9999,
                                10000,     99999, 100000, 1e15,   1e16,
                                -1,        -5,    0.5,    9999.5, 1.0000000000000002,
                                123456789, 1e-7};
  for (int i = 1; i < 12000; ++i) values.push_back(i);
  // The exponent runs from -20 to 39, so these values lie from 0 up to 2^39 and mostly have long
  // fractions. The fixed seed repeats them on each run.
  for (int i = 0; i < 20000; ++i)
    values.push_back(std::ldexp(u(rng), static_cast<int>(i % 60) - 20));
  for (const double v : values) {
    std::string s;
    AppendShortest(s, v);
    EXPECT_EQ(s, General(v)) << v;
  }
}

TEST(NumbersTest, PlainDecimalsReadAsTheNearestDouble) {
  std::mt19937_64 rng(5);
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "0.0",
                                    "-0.000",
                                    "1",
                                    "100.00",
                                    "999999999999999",
                                    "9999999999999999",
                                    "0.000000000000001",
                                    "123456.789012345",
                                    "1234567890.1234567",
                                    "-12.34"};
  char text[40];
  for (int i = 0; i < 50000; ++i) {
    // There are 1 to 17 digits, and the point goes before digit number point. With point 0, or
    // point at or past the digit count, none is written, so a text neither starts nor ends with a
    // point. The longest is a minus, 17 digits and a point: 19 characters of the 40.
    const int digits = 1 + static_cast<int>(rng() % 17), point = static_cast<int>(rng() % 18);
    int n = (rng() & 1) ? std::snprintf(text, sizeof text, "-") : 0;
    for (int d = 0; d < digits; ++d) {
      if (d == point && d > 0) text[n++] = '.';
      text[n++] = static_cast<char>('0' + rng() % 10);
    }
    texts.emplace_back(text, static_cast<size_t>(n));
  }
  for (const std::string& t : texts) {
    double want = 0;
    util::FromChars(t.data(), t.data() + t.size(), want);
    const std::optional<double> got = ReadNumber(t);
    ASSERT_TRUE(got) << t;
    EXPECT_EQ(Bits(*got), Bits(want)) << t;
  }
}

}  // namespace
}  // namespace sizecli
