#include "engine/UnitMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/commonUnit.h"
#include "platform/model/AppError.h"
#include "util/NumberChars.h"

using namespace engine;

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The program runs with two decimals from start-up on; every test starts from there and leaves
// the shared state and the separator as it found them.
class UnitMath : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    State.Decimals = 2;
    SetDecimalSeparator('.');
  }
  void TearDown() override {
    ResetState();
    SetDecimalSeparator('.');
  }
};

// The message a failing call carries, or "no failure".
std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::AppError& e) {
    return e.what();
  }
  return "no failure";
}

std::string NotValid(const std::string& text) {
  return "'" + text + "' is not a valid floating point value";
}

// How the linked fields write a converted value: rounded to 15 digits, then to the decimals.
std::string Shown(double value) {
  return FormatDecimalsText(NumberToText(value));
}

// ---------------------------------------------------------------------------------------------
// Temperature and pressure

TEST_F(UnitMath, ConversionsAsTheFieldsShowThem) {
  struct Case {
    const char* what;
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {"FahrenheitToCelsius(70)", FahrenheitToCelsius(70), "21.11"},
      {"FahrenheitToCelsius(0)", FahrenheitToCelsius(0), "-17.78"},
      {"FahrenheitToCelsius(212)", FahrenheitToCelsius(212), "100.00"},
      {"CelsiusToFahrenheit(-40)", CelsiusToFahrenheit(-40), "-40.00"},
      {"CelsiusToFahrenheit(-17.78)", CelsiusToFahrenheit(-17.78), "0.00"},  // -0.004: no sign
      {"CelsiusToFahrenheit(21.11)", CelsiusToFahrenheit(21.11), "70.00"},
      {"PsiToKpa(100)", PsiToKpa(100), "689.00"},
      {"KpaToPsi(100)", KpaToPsi(100), "14.51"},
      {"PsiToKpa(10.5)", PsiToKpa(10.5), "72.35"},  // 72.345 after 15 digits, half away
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(c.value), c.shown) << c.what;
}

TEST_F(UnitMath, ExactValuesOfTheConversions) {
  EXPECT_EQ(CelsiusToFahrenheit(-40), -40.0);
  EXPECT_EQ(FahrenheitToCelsius(-40), -40.0);
  EXPECT_EQ(PsiToKpa(100), 689.0);
  EXPECT_EQ(KpaToPsi(689), 100.0);
  EXPECT_LT(CelsiusToFahrenheit(-17.78), 0.0);
  EXPECT_GT(CelsiusToFahrenheit(-17.78), -0.005);
}

TEST_F(UnitMath, PsiToKpaOfTenAndAHalfIsRoundedFromItsFifteenDigitText) {
  const double kpa = PsiToKpa(10.5);
  EXPECT_EQ(NumberToText(kpa), "72.345");
  EXPECT_LT(kpa, 72.345 + 1e-12);
  EXPECT_EQ(FormatDecimals(kpa), "72.34");  // the double itself lies just below 72.345
  EXPECT_EQ(FormatDecimalsText(NumberToText(kpa)), "72.35");
}

TEST_F(UnitMath, ConversionsBeyondTheDoubleRangeOverflow) {
  struct Case {
    const char* what;
    std::function<double()> call;
    const char* message;
  };
  const Case cases[] = {
      {"PsiToKpa(max)", [] { return PsiToKpa(kMax); }, "Floating point overflow"},
      {"CelsiusToFahrenheit(max)", [] { return CelsiusToFahrenheit(kMax); },
       "Floating point overflow"},  // (max / 5) * 9 leaves the range
      {"KpaToPsi(inf)", [] { return KpaToPsi(kInf); }, "Floating point overflow"},
      {"FahrenheitToCelsius(-inf)", [] { return FahrenheitToCelsius(-kInf); },
       "Floating point overflow"},
      {"PsiToKpa(-max)", [] { return PsiToKpa(-kMax); }, "Floating point overflow"},
      {"FahrenheitToCelsius(nan)", [] { return FahrenheitToCelsius(kNaN); },
       "Invalid floating point operation"},
      {"CelsiusToFahrenheit(nan)", [] { return CelsiusToFahrenheit(kNaN); },
       "Invalid floating point operation"},
      {"PsiToKpa(nan)", [] { return PsiToKpa(kNaN); }, "Invalid floating point operation"},
      {"KpaToPsi(nan)", [] { return KpaToPsi(kNaN); }, "Invalid floating point operation"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { c.call(); }), c.message) << c.what;
  }
}

TEST_F(UnitMath, ConversionsNearTheEdgeOfTheRangeStillWork) {
  EXPECT_EQ(KpaToPsi(kMax), kMax / 6.89);
  EXPECT_TRUE(std::isfinite(FahrenheitToCelsius(-kMax)));
  EXPECT_TRUE(std::isfinite(CelsiusToFahrenheit(kMax / 2)));
}

// ---------------------------------------------------------------------------------------------
// Percentages of the absolute inlet pressure

TEST_F(UnitMath, PercentagesAsThePercentageFieldShowsThem) {
  EXPECT_EQ(FormatDecimals(DropPercentOfInlet("100.00", 10)), "8.72");
  EXPECT_EQ(FormatDecimals(DropPercentOfInlet("100.00", 60)), "52.31");
  EXPECT_EQ(FormatDecimals(DropPercentOfInletText("100", "10")), "8.72");
  EXPECT_EQ(FormatDecimals(DropPercentOfInletText(" 100 ", "6e1")), "52.31");
  EXPECT_EQ(DropFromPercent("100", "50"), 57.348);
  EXPECT_EQ(FormatDecimals(DropFromPercent("100", "50")), "57.35");
  EXPECT_EQ(FormatDecimals(DropFromPercent("0", "100")), "14.70");  // all of the atmosphere
  EXPECT_EQ(DropPercentOfInlet("0", 14.696), 100.0);
}

TEST_F(UnitMath, PercentagesGiveZeroForNoValueAndNeverFail) {
  struct Case {
    const char* what;
    std::function<double()> call;
  };
  const Case cases[] = {
      {"inlet ''", [] { return DropPercentOfInlet("", 10); }},
      {"inlet 'abc'", [] { return DropPercentOfInlet("abc", 10); }},
      {"inlet ' '", [] { return DropPercentOfInlet(" ", 10); }},
      {"inlet '-14.696' (P1 = 0)", [] { return DropPercentOfInlet("-14.696", 10); }},
      {"inlet '-14.696', no drop", [] { return DropPercentOfInlet("-14.696", 0); }},
      {"inlet '1e400'", [] { return DropPercentOfInlet("1e400", 10); }},
      {"drop beyond range", [] { return DropPercentOfInlet("100", kMax); }},
      {"drop nan", [] { return DropPercentOfInlet("100", kNaN); }},
      {"drop inf", [] { return DropPercentOfInlet("100", kInf); }},
      {"text: drop ''", [] { return DropPercentOfInletText("100", ""); }},
      {"text: inlet ''", [] { return DropPercentOfInletText("", "10"); }},
      {"text: drop 'abc'", [] { return DropPercentOfInletText("100", "abc"); }},
      {"text: drop '-'", [] { return DropPercentOfInletText("100", "-"); }},
      {"text: inlet 'x'", [] { return DropPercentOfInletText("x", "10"); }},
      {"text: inlet '-14.696'", [] { return DropPercentOfInletText("-14.696", "10"); }},
      {"from: inlet ''", [] { return DropFromPercent("", "50"); }},
      {"from: percent ''", [] { return DropFromPercent("100", ""); }},
      {"from: inlet 'x'", [] { return DropFromPercent("x", "50"); }},
      {"from: percent '5.5.5'", [] { return DropFromPercent("100", "5.5.5"); }},
      {"from: inlet '-14.696'", [] { return DropFromPercent("-14.696", "50"); }},
      {"from: beyond range", [] { return DropFromPercent("1e308", "1e300"); }},
  };
  for (const auto& c : cases) {
    double result = -1;
    EXPECT_NO_THROW(result = c.call()) << c.what;
    EXPECT_EQ(result, 0.0) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------
// TextToNumber

TEST_F(UnitMath, TextToNumberReadsTheGrammar) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {" 5 ", 5},
      {"+5", 5},
      {"5.", 5},
      {"1e3", 1000},
      {"5E", 5},
      {"5e+", 5},
      {"5e-", 5},
      {"1E+2", 100},
      {"1e-2", 0.01},
      {".", 0},
      {"-.", 0},
      {".5", 0.5},
      {"-.5", -0.5},
      {"  -12.5e1  ", -125},
      {"007", 7},
      {"1e0000000000002", 100},  // leading zeros keep the exponent below 500
      {"0.000001e6", 1},
      {"0e500", 0},
      {"1e-400", 0},  // below the smallest double
      {"2.675", 2.675},
      {"0.1", 0.1},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
      {"9007199254740993", 9007199254740992.0},  // a tie between doubles goes to even
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"1.7976931348623157e308", kMax},
      {"-1.7976931348623157e308", -kMax},
      {"1e308", 1e308},
  };
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_NO_THROW(value = TextToNumber(c.text)) << "'" << c.text << "'";
    EXPECT_EQ(value, c.value) << "'" << c.text << "'";
  }
}

TEST_F(UnitMath, TextToNumberRejectsEverythingElseNamingTheText) {
  const char* const texts[] = {
      "",       " ",       "+",    "-",     "1,5",   "5.5.5", "1.2.3",   "--5",
      "+-5",    "5-",      "abc",  "e5",    "E",     "-e5",   "1 5",     "\t5",
      "5\t",    "5e5.5",   "1e 5", "1e++5", "0x10",  "inf",   "NAN",     "1e5000",
      "0e5000", "1e-5000", "5x",   "1'000", "1e500", "1e499", "1.8e308", "-1e309",
  };
  for (const char* text : texts) {
    EXPECT_EQ(FailureOf([&] { TextToNumber(text); }), NotValid(text)) << "'" << text << "'";
  }
  EXPECT_THROW(TextToNumber(std::string("5\0", 2)), platform::AppError);  // nothing after the end
}

// ---------------------------------------------------------------------------------------------
// FormatDecimalsText: the text's own decimal value

TEST_F(UnitMath, FormatDecimalsTextRoundsTheDecimalValueOfTheText) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"", ""},
      {"5", "5.00"},
      {"0.", "0.00"},
      {".", "0.00"},
      {"-0", "0.00"},
      {"0.125", "0.13"},
      {"-0.125", "-0.13"},
      {"-0.004", "0.00"},
      {"-0.005", "-0.01"},
      {"0.005", "0.01"},
      {"0.0049", "0.00"},
      {"999.995", "1000.00"},
      {"-999.995", "-1000.00"},
      {"1234567.891", "1234567.89"},
      {"2.675", "2.68"},
      {"1.005", "1.01"},
      {"72.345", "72.35"},
      {" 5 ", "5.00"},
      {"+7.1", "7.10"},
      {"1e3", "1000.00"},
      {"1e-400", "0.00"},
      {"0.5", "0.50"},
      // 18 significant digits first (nearest, a tie to even), then the cut:
      {"0.004999999999999999995", "0.01"},   // 19th digit 5 after an odd digit: up, then 0.005
      {"0.004999999999999999985", "0.00"},   // 19th digit 5 after an even digit: stays below
      {"0.0049999999999999999951", "0.01"},  // more than a half
      {"123456789012345.675", "123456789012345.68"},
      {"1234567890123456.785", "1234567890123456.78"},  // the tie went to even at 18 digits
      {"1234567890123456.7851", "1234567890123456.79"},
      {"12345678901234567.85", "12345678901234567.80"},  // never after the 18th digit...
      {"12345678901234567.86", "12345678901234567.90"},
      {"999999999999999999.4", "999999999999999999.00"},  // ...padded with zeros
      // 10^18 and beyond in the scientific layout, up to 18 digits:
      {"1e18", "1E18"},
      {"-1e18", "-1E18"},
      {"999999999999999999.5", "1E18"},  // 18 digits: a tie after an odd 9 goes up
      {"1.5e20", "1.5E20"},
      {"123456789012345678901", "1.23456789012345679E20"},
      {"1e308", "1E308"},
  };
  for (const auto& c : cases) {
    std::string shown = "failed";
    EXPECT_NO_THROW(shown = FormatDecimalsText(c.text)) << "'" << c.text << "'";
    EXPECT_EQ(shown, c.shown) << "'" << c.text << "'";
  }
}

TEST_F(UnitMath, FormatDecimalsTextFailsOnTextsThatDoNotConvert) {
  for (const char* text : {"-", " ", "+", "abc", "1,5", "5.5.5", "1e400", "1e5000", "5 5"}) {
    EXPECT_EQ(FailureOf([&] { FormatDecimalsText(text); }), NotValid(text)) << "'" << text << "'";
  }
}

// ---------------------------------------------------------------------------------------------
// FormatDecimals: the exact value of the double

TEST_F(UnitMath, FormatDecimalsRoundsTheExactValueOfTheDouble) {
  struct Case {
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {1.005, "1.00"},  // 1.00499999999999989...
      {2.675, "2.67"},  // 2.67499999999999982...
      {0.125, "0.13"},  // exact: half away from zero
      {-0.125, "-0.13"},
      {0.375, "0.38"},
      {0.5, "0.50"},
      {1234567.891, "1234567.89"},
      {-0.004, "0.00"},
      {-0.0, "0.00"},
      {0.0, "0.00"},
      {-0.005, "-0.01"},     // -0.005000000000000000104...
      {999.995, "1000.00"},  // 999.99500000000000455...
      {8.5, "8.50"},
      {std::numeric_limits<double>::denorm_min(), "0.00"},
      {1e18, "1E18"},
      {-1e18, "-1E18"},
      {999999999999999872.0, "999999999999999872.00"},  // the double just below 10^18
      {1.5e20, "1.5E20"},
      {kMax, "1.79769313486231571E308"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDecimals(c.value), c.shown) << c.value;
}

TEST_F(UnitMath, TheSameValueRoundsDifferentlyAsDoubleAndAsFifteenDigitText) {
  EXPECT_EQ(NumberToText(1.005), "1.005");
  EXPECT_EQ(FormatDecimals(1.005), "1.00");
  EXPECT_EQ(FormatDecimalsText(NumberToText(1.005)), "1.01");
}

TEST_F(UnitMath, FormatDecimalsNeverFailsOnValuesThatAreNotNumbers) {
  for (double v : {kNaN, kInf, -kInf}) {
    std::string text;
    EXPECT_NO_THROW(text = FormatDecimals(v));
    EXPECT_FALSE(text.empty());
    // Such a text never passes for a number later on.
    EXPECT_EQ(FailureOf([&] { TextToNumber(text); }), NotValid(text));
  }
}

TEST_F(UnitMath, TheNumberOfDecimalsComesFromTheState) {
  struct Case {
    int decimals;
    double value;
    const char* text;
    const char* shown;  // both for the double and for the text
  };
  const Case cases[] = {
      {0, 2.5, "2.5", "3"},  // no separator, halves away from zero
      {0, -2.5, "-2.5", "-3"},
      {0, 0.4, "0.4", "0"},
      {0, -0.4, "-0.4", "0"},
      {0, 1234.0, "1234", "1234"},
      {1, 0.25, "0.25", "0.3"},
      {4, 1.23455, "1.23455", "1.2346"},  // the double 1.23455 lies above its text
      {3, 1e-9, "1e-9", "0.000"},
      {-1, 2.5, "2.5", "3"},  // a negative count writes no decimals
  };
  for (const auto& c : cases) {
    State.Decimals = c.decimals;
    EXPECT_EQ(FormatDecimals(c.value), c.shown) << c.decimals << " " << c.value;
    EXPECT_EQ(FormatDecimalsText(c.text), c.shown) << c.decimals << " '" << c.text << "'";
  }
}

TEST_F(UnitMath, ManyDecimalsShowAtMostEighteenSignificantDigits) {
  State.Decimals = 20;
  // 0.1000000000000000055511...: 18 digits give ...006, the rest is zeros.
  EXPECT_EQ(FormatDecimals(0.1), "0.10000000000000000600");
  EXPECT_EQ(FormatDecimalsText("0.1000000000000000055511"), "0.10000000000000000600");
  State.Decimals = 26;
  // 2^-27 = 7.450580596923828125e-9 has 19 digits; the tie at the 18th goes to the even 2.
  EXPECT_EQ(FormatDecimals(std::ldexp(1.0, -27)), "0.00000000745058059692382812");
  EXPECT_EQ(FormatDecimalsText("7.450580596923828125e-9"), "0.00000000745058059692382812");
}

// ---------------------------------------------------------------------------------------------
// FormatRounded and AppendRounded: the one writer of result texts, cut from the digits directly
// in the ordinary range, held here (and by the fuzz target) to the route through both texts.

// AppendRounded's text and the route through both texts, for one value and one count.
void ExpectRoundedAsBothTexts(double v, int decimals, size_t& differ) {
  State.Decimals = decimals;
  const std::string want = Shown(v);
  std::string got = "x";  // appended to, never replaced
  AppendRounded(got, v, decimals);
  if (got != "x" + want && ++differ <= 10)
    ADD_FAILURE() << v << " with " << decimals << " decimals: " << got.substr(1) << " vs " << want;
}

TEST_F(UnitMath, AppendRoundedWritesTheDigitsOfBothTextsOverHalfAMillionValues) {
  std::mt19937_64 rng(60534);
  std::uniform_real_distribution<double> exponent(-4.5, 16), unit(0, 1);
  size_t differ = 0;
  for (int i = 0; i < 300000; ++i)
    ExpectRoundedAsBothTexts(std::pow(10.0, exponent(rng)), 2, differ);
  // Halves at the second decimal and at the fifteenth digit, and their neighbours.
  for (int i = 0; i < 100000; ++i) {
    const double scale = std::pow(10.0, static_cast<int>(unit(rng) * 14));
    const double half = (std::floor(unit(rng) * 1e5) + 0.5) / 100;
    const double atFifteen = std::floor(unit(rng) * 1e14) * 10 + 5;
    for (double v : {half, atFifteen / 1e14 * scale, atFifteen / 1e16}) {
      ExpectRoundedAsBothTexts(v, 2, differ);
      ExpectRoundedAsBothTexts(std::nextafter(v, 0.0), 2, differ);
      ExpectRoundedAsBothTexts(std::nextafter(v, 1e300), 2, differ);
    }
  }
  // Other counts of decimals, halves at their last place included.
  for (int decimals : {-1, 0, 1, 3, 4, 7, 20}) {
    for (int i = 0; i < 20000; ++i) {
      ExpectRoundedAsBothTexts(std::pow(10.0, exponent(rng)), decimals, differ);
      const double half =
          (std::floor(unit(rng) * 1e5) + 0.5) / std::pow(10.0, std::max(decimals, 0));
      ExpectRoundedAsBothTexts(half, decimals, differ);
    }
  }
  EXPECT_EQ(differ, 0u);
}

TEST_F(UnitMath, AppendRoundedAtTheEdgesOfItsShortRoute) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.001, 2, "0.00"},
      {0.004999, 2, "0.00"},
      {0.005, 2, "0.01"},
      {0.0049999999999999999, 2, "0.01"},  // the same double as 0.005
      {0.015, 2, "0.02"},
      {0.125, 2, "0.13"},
      {1.005, 2, "1.01"},
      {2.675, 2, "2.68"},
      {9.995, 2, "10.00"},
      {99.995, 2, "100.00"},
      {999999999999.995, 2, "1000000000000.00"},
      {999999999999999.9, 2, "1000000000000000.00"},  // 15 digits carry into a 16th
      {1e15, 2, "1000000000000000.00"},
      {32.609574, 2, "32.61"},
      {0.0, 2, "0.00"},
      {-1.5, 2, "-1.50"},
      {1e-7, 2, "0.00"},
      {0.6, 0, "1"},
      {0.4, 0, "0"},
      {0.0005, 3, "0.001"},
      {2.5, -1, "3"},
  };
  for (const Case& c : cases) {
    size_t differ = 0;
    ExpectRoundedAsBothTexts(c.value, c.decimals, differ);
    std::string got;
    AppendRounded(got, c.value, c.decimals);
    EXPECT_EQ(got, c.text) << c.value << " with " << c.decimals << " decimals";
  }
  SetDecimalSeparator(',');
  std::string shortRoute, longRoute;
  AppendRounded(shortRoute, 32.609574, 2);
  AppendRounded(longRoute, -32.609574, 2);
  EXPECT_EQ(shortRoute, "32,61");
  EXPECT_EQ(longRoute, "-32,61");
  EXPECT_EQ(FailureOf([] { FormatRounded(kInf); }), NotValid("INF"));
}

// ---------------------------------------------------------------------------------------------
// NumberToText: general form with 15 significant digits

TEST_F(UnitMath, NumberToTextWritesTheGeneralForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.0001, "0.0001"},
      {0.00001234, "1.234E-5"},
      {1e15, "1E15"},
      {999999999999999.9, "1E15"},
      {-0.5, "-0.5"},
      {1.005, "1.005"},
      {12.5, "12.5"},
      {-1234.5, "-1234.5"},
      {0.1 + 0.2, "0.3"},
      {0.001, "0.001"},
      {0.00012, "0.00012"},
      {0.0000999999999999999912, "0.0001"},  // reaches 0.0001 only by rounding
      {1e14, "100000000000000"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E15"},
      {-1e-5, "-1E-5"},
      {1.5e300, "1.5E300"},
      {1e100, "1E100"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {kMax, "1.79769313486232E308"},
      {21.111111111111111, "21.1111111111111"},
      {-17.777777777777779, "-17.7777777777778"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberToText(c.value), c.text) << c.value;
}

TEST_F(UnitMath, NumberToTextRoundsEighteenDigitsHalfAwayAtTheFifteenth) {
  // 0.300000000000000044...: 18 digits ...000044, cut at 15: 0.3.
  EXPECT_EQ(NumberToText(0.30000000000000004), "0.3");
  // 449.09705016925749987...: 18 digits give ...257500, whose half goes up at the 15th digit
  // (rounding the exact value straight to 15 digits would give ...257).
  EXPECT_EQ(NumberToText(449.0970501692575), "449.097050169258");
  EXPECT_EQ(NumberToText(-680.9281442860065), "-680.928144286007");  // ...0064999 the same way
}

TEST_F(UnitMath, NumberToTextNeverFails) {
  for (double v : {kNaN, kInf, -kInf}) {
    std::string text;
    EXPECT_NO_THROW(text = NumberToText(v));
    EXPECT_EQ(FailureOf([&] { TextToNumber(text); }), NotValid(text));
  }
}

// ---------------------------------------------------------------------------------------------
// The decimal separator

TEST_F(UnitMath, TheSeparatorIsUsedForReadingAndWriting) {
  EXPECT_EQ(DecimalSeparator(), '.');
  SetDecimalSeparator(',');
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(TextToNumber("1,5"), 1.5);
  EXPECT_EQ(TextToNumber(" -,25e1 "), -2.5);
  EXPECT_EQ(TextToNumber(","), 0.0);
  EXPECT_EQ(FailureOf([] { TextToNumber("1.5"); }), NotValid("1.5"));
  EXPECT_EQ(NumberToText(0.5), "0,5");
  EXPECT_EQ(NumberToText(1234.5), "1234,5");
  EXPECT_EQ(NumberToText(1.5e20), "1,5E20");
  EXPECT_EQ(NumberToText(0.00001234), "1,234E-5");
  EXPECT_EQ(FormatDecimals(1234.5), "1234,50");
  EXPECT_EQ(FormatDecimals(-0.125), "-0,13");
  EXPECT_EQ(FormatDecimals(1.5e20), "1,5E20");
  EXPECT_EQ(FormatDecimalsText("2,675"), "2,68");
  EXPECT_EQ(FormatDecimalsText(NumberToText(PsiToKpa(10.5))), "72,35");
  EXPECT_EQ(FailureOf([] { FormatDecimalsText("2.675"); }), NotValid("2.675"));
  EXPECT_EQ(FormatDecimals(DropPercentOfInlet("100,00", 10)), "8,72");
  EXPECT_EQ(DropPercentOfInlet("100.00", 10), 0.0);  // the point no longer reads
}

TEST_F(UnitMath, ASeparatorThatCannotBeReadFallsBackToThePoint) {
  for (char c : {'\0', ' ', '-', '+', 'e', 'E', '0', '7'}) {
    SetDecimalSeparator(',');
    SetDecimalSeparator(c);
    EXPECT_EQ(DecimalSeparator(), '.') << static_cast<int>(c);
  }
}

// ---------------------------------------------------------------------------------------------
// Properties over many values

// Random doubles spread over the whole range, plus a band of everyday magnitudes.
std::vector<double> SampleDoubles() {
  std::mt19937_64 rng(20240611);
  std::vector<double> values;
  while (values.size() < 4000) {
    const std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  std::uniform_real_distribution<double> everyday(-2000.0, 2000.0);
  for (int i = 0; i < 4000; ++i) values.push_back(everyday(rng));
  std::uniform_int_distribution<int> cents(-200000, 200000);
  for (int i = 0; i < 2000; ++i) values.push_back(cents(rng) / 1000.0);  // many near-halves
  return values;
}

TEST_F(UnitMath, NumberToTextReadsBackWithinFifteenDigits) {
  for (double x : SampleDoubles()) {
    const std::string text = NumberToText(x);
    double back = 0;
    ASSERT_NO_THROW(back = TextToNumber(text)) << text;
    if (x == 0) {
      EXPECT_EQ(back, 0.0);
      continue;
    }
    EXPECT_LE(std::fabs(back - x), std::fabs(x) * 1e-14) << text << " from " << x;
    EXPECT_EQ(NumberToText(back), text) << x;  // writing is stable after one round
  }
}

// A text reads as the largest double only while the nearest double is the largest one, that is
// below halfway to the next power of two (about 1.7976931348623158E308); from there up it is
// beyond the double range and fails like any text that does not convert. That includes
// 1.79769313486232E308, the 15-digit text NumberToText writes for the largest double.
TEST_F(UnitMath, TextsBeyondTheLargestDoubleFailFromHalfwayToTheNextPowerOfTwo) {
  for (const char* text :
       {"1.7976931348623157e308", "1.7976931348623158e308",
        // one below halfway
        "17976931348623158079372897140530341507993413271003782693617377898044496829276475"
        "09466490179775872070963302864166928879109465555478519404026306574886715058206819"
        "08902000708383676273854845817711531764475730270069855571366959622842914819860834"
        "936475292719074168444365510704342711559699508093042880177904174497791"}) {
    EXPECT_EQ(FailureOf([&] { EXPECT_EQ(TextToNumber(text), kMax) << text; }), "no failure")
        << text;
  }
  for (double x : {kMax, -kMax}) {
    const std::string text = NumberToText(x);
    EXPECT_EQ(FailureOf([&] { TextToNumber(text); }), NotValid(text)) << text;
    EXPECT_EQ(FailureOf([&] { FormatDecimalsText(text); }), NotValid(text)) << text;
  }
  for (const char* text :
       {"1.7976931348623159e308", "-1.7976931348623159e308", "1.797693134862319e308",
        "1.79769313486232E308", "1.797693134862321e308", "-1.79769313486233E308", "1.8e308",
        // exactly halfway: the tie goes to the even neighbour, 2^1024, which no double holds
        "17976931348623158079372897140530341507993413271003782693617377898044496829276475"
        "09466490179775872070963302864166928879109465555478519404026306574886715058206819"
        "08902000708383676273854845817711531764475730270069855571366959622842914819860834"
        "936475292719074168444365510704342711559699508093042880177904174497792"}) {
    EXPECT_EQ(FailureOf([&] { TextToNumber(text); }), NotValid(text)) << text;
    EXPECT_EQ(FailureOf([&] { FormatDecimalsText(text); }), NotValid(text)) << text;
  }
}

TEST_F(UnitMath, FormattedTextsAreStable) {
  for (double x : SampleDoubles()) {
    const std::string once = FormatDecimals(x);
    std::string twice;
    ASSERT_NO_THROW(twice = FormatDecimalsText(once)) << once;
    EXPECT_EQ(twice, once) << x;
  }
}

TEST_F(UnitMath, TheExactDecimalTextOfADoubleFormatsLikeTheDouble) {
  // Both paths start from the same exact value, so they must agree digit for digit.
  for (int decimals : {2, 5}) {
    State.Decimals = decimals;
    for (double x : SampleDoubles()) {
      char buf[1200];
      const auto res = util::ToChars(buf, buf + sizeof buf, x, std::chars_format::scientific, 1100);
      ASSERT_EQ(res.ec, std::errc());
      const std::string exact(buf, res.ptr);
      EXPECT_EQ(FormatDecimalsText(exact), FormatDecimals(x)) << exact;
    }
  }
}

}  // namespace
