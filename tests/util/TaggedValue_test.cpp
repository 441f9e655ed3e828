/*
 * Checks the kind and the text that a TaggedValue takes from the C++ value it is built from. A
 * table of cases feeds one parameterised test, which compares Kind() and Text() with the expected
 * pair. A separate fixture switches the decimal separator to a comma and back, because that
 * setting lives outside the values and would otherwise reach the table's cases, which expect a
 * dot.
 */
#include "util/TaggedValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using util::Currency;
using util::TaggedValue;
using util::ValueKind;

namespace {

struct PieceCase {
  // Becomes the last part of the test's name through the lambda at the end of the table, so it
  // must be unique there and hold just letters, digits or underscores, as GoogleTest requires.
  const char* name;
  // Most rows give a plain C++ value here and let its static type pick the constructor:
  // std::int32_t{-42} gives Integer, while the lowest std::int64_t gives Int64.
  TaggedValue value;
  ValueKind kind;
  std::string text;
};

// GoogleTest finds this overload through the type's namespace, so it has to stay beside PieceCase;
// a failure then shows the case's name.
void PrintTo(const PieceCase& c, std::ostream* os) {
  *os << c.name;
}

class Piece : public ::testing::TestWithParam<PieceCase> {};

TEST_P(Piece, HasItsKindAndText) {
  // The text alone can't tell the kinds apart: DefaultInteger, FloatNegativeZero and CurrencyZero
  // all expect "0".
  EXPECT_EQ(GetParam().value.Kind(), GetParam().kind);
  EXPECT_EQ(GetParam().value.Text(), GetParam().text);
}

// Passed as a pointer, so its length is lost and reading has to stop at the first zero: "ab",
// without the "cd" behind it. The second zero ends the array.
const char withZero[] = {'a', 'b', '\0', 'c', 'd', '\0'};

// Floats keep 15 significant digits: the 16-digit 1234567890123456 rounds to 1.23456789012346E15,
// and 0.1 + 0.2 shows as 0.3. Currency counts ten-thousandths, so 12345 is 1.2345, and -5 is
// -0.0005, whose sign must survive a whole part of 0. The lowest currency value has no positive
// counterpart in 64 bits, so it can't be formatted by negating it first. A variant's boolean reads
// "True" where a plain one reads "T". Kinds that give no readable text show "?".
INSTANTIATE_TEST_SUITE_P(
    Kinds, Piece,
    ::testing::Values(
        PieceCase{"IntegerNegative", std::int32_t{-42}, ValueKind::Integer, "-42"},
        PieceCase{"IntegerLowest", std::numeric_limits<std::int32_t>::min(), ValueKind::Integer,
                  "-2147483648"},
        PieceCase{"Int64Lowest", std::numeric_limits<std::int64_t>::min(), ValueKind::Int64,
                  "-9223372036854775808"},
        PieceCase{"Int64Highest", std::numeric_limits<std::int64_t>::max(), ValueKind::Int64,
                  "9223372036854775807"},
        PieceCase{"False", false, ValueKind::Boolean, "F"},
        PieceCase{"True", true, ValueKind::Boolean, "T"},
        PieceCase{"Character", 'f', ValueKind::Character, "f"},
        PieceCase{"Text", std::string("%1."), ValueKind::Text, "%1."},
        PieceCase{"TextKeepsAZero", std::string("a\0b", 3), ValueKind::Text,
                  std::string("a\0b", 3)},
        PieceCase{"ZeroTerminatedStopsAtTheZero", withZero, ValueKind::ZeroTerminatedText, "ab"},
        PieceCase{"ZeroTerminatedNull", static_cast<const char*>(nullptr),
                  ValueKind::ZeroTerminatedText, ""},
        PieceCase{"ShortTextKeeps255", TaggedValue::ShortText(std::string(300, 'x')),
                  ValueKind::ShortText, std::string(255, 'x')},
        PieceCase{"ShortTextShort", TaggedValue::ShortText("abc"), ValueKind::ShortText, "abc"},
        PieceCase{"FloatHalf", 2.5, ValueKind::ExtendedFloat, "2.5"},
        PieceCase{"FloatFifteenDigits", 1.0 / 3.0, ValueKind::ExtendedFloat, "0.333333333333333"},
        PieceCase{"FloatHidesBinaryError", 0.1 + 0.2, ValueKind::ExtendedFloat, "0.3"},
        PieceCase{"FloatWhole", 100.0, ValueKind::ExtendedFloat, "100"},
        PieceCase{"FloatFifteenWholeDigits", 123456789012345.0, ValueKind::ExtendedFloat,
                  "123456789012345"},
        PieceCase{"FloatLargeRoundsToExponent", 1234567890123456.0, ValueKind::ExtendedFloat,
                  "1.23456789012346E15"},
        PieceCase{"FloatPositiveExponent", 1e20, ValueKind::ExtendedFloat, "1E20"},
        PieceCase{"FloatNegativeExponent", -1.5e-7, ValueKind::ExtendedFloat, "-1.5E-7"},
        PieceCase{"FloatExtended", 2.25L, ValueKind::ExtendedFloat, "2.25"},
        PieceCase{"FloatNegativeZero", -0.0, ValueKind::ExtendedFloat, "0"},
        PieceCase{"FloatNan", std::numeric_limits<double>::quiet_NaN(), ValueKind::ExtendedFloat,
                  "NAN"},
        PieceCase{"FloatMinusInfinity", -std::numeric_limits<double>::infinity(),
                  ValueKind::ExtendedFloat, "-INF"},
        PieceCase{"CurrencyFourDecimals", Currency{12345}, ValueKind::Currency, "1.2345"},
        PieceCase{"CurrencyNoTrailingZeros", Currency{15000}, ValueKind::Currency, "1.5"},
        PieceCase{"CurrencyWhole", Currency{-20000}, ValueKind::Currency, "-2"},
        PieceCase{"CurrencySmallNegative", Currency{-5}, ValueKind::Currency, "-0.0005"},
        PieceCase{"CurrencyZero", Currency{0}, ValueKind::Currency, "0"},
        PieceCase{"CurrencyLowest", Currency{std::numeric_limits<std::int64_t>::min()},
                  ValueKind::Currency, "-922337203685477.5808"},
        PieceCase{"VariantEmpty", TaggedValue(util::Variant{}), ValueKind::Variant, ""},
        PieceCase{"VariantInteger", TaggedValue(util::Variant{std::int64_t{-7}}),
                  ValueKind::Variant, "-7"},
        PieceCase{"VariantFloat", TaggedValue(util::Variant{0.25}), ValueKind::Variant, "0.25"},
        PieceCase{"VariantBoolean", TaggedValue(util::Variant{true}), ValueKind::Variant, "True"},
        PieceCase{"VariantText", TaggedValue(util::Variant{std::string("v")}), ValueKind::Variant,
                  "v"},
        PieceCase{"DefaultInteger", TaggedValue(ValueKind::Integer), ValueKind::Integer, "0"},
        PieceCase{"DefaultText", TaggedValue(ValueKind::Text), ValueKind::Text, ""},
        PieceCase{"Pointer", TaggedValue(ValueKind::Pointer), ValueKind::Pointer, "?"},
        PieceCase{"Object", TaggedValue(ValueKind::Object), ValueKind::Object, "?"},
        PieceCase{"Class", TaggedValue(ValueKind::Class), ValueKind::Class, "?"},
        PieceCase{"WideCharacter", TaggedValue(ValueKind::WideCharacter), ValueKind::WideCharacter,
                  "?"},
        PieceCase{"ZeroTerminatedWideText", TaggedValue(ValueKind::ZeroTerminatedWideText),
                  ValueKind::ZeroTerminatedWideText, "?"},
        PieceCase{"Interface", TaggedValue(ValueKind::Interface), ValueKind::Interface, "?"},
        PieceCase{"WideText", TaggedValue(ValueKind::WideText), ValueKind::WideText, "?"},
        PieceCase{"Other", TaggedValue(ValueKind::Other), ValueKind::Other, "?"}),
    [](const ::testing::TestParamInfo<PieceCase>& info) { return info.param.name; });

// The locale's separator shows in the float, currency and variant pieces, and nowhere else.
class Separator : public ::testing::Test {
 protected:
  void SetUp() override { util::SetValueDecimalSeparator(','); }
  // Runs even when an expectation in the test has failed, so later tests in the same process see
  // the dot again.
  void TearDown() override { util::SetValueDecimalSeparator('.'); }
};

TEST_F(Separator, ShowsInNumbersWithDecimals) {
  EXPECT_EQ(TaggedValue(2.5).Text(), "2,5");
  // The comma goes into the mantissa; the exponent part stays as it is.
  EXPECT_EQ(TaggedValue(-1.5e-7).Text(), "-1,5E-7");
  EXPECT_EQ(TaggedValue(Currency{12345}).Text(), "1,2345");
  EXPECT_EQ(TaggedValue(util::Variant{0.25}).Text(), "0,25");
  // The dot here is a character of the string, not a decimal separator, so it must come through
  // unchanged.
  EXPECT_EQ(TaggedValue(std::string("1.5")).Text(), "1.5");
}

}  // namespace
