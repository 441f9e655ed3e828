/*
 * Checks how util::GetDelimitedField cuts a text at a delimiter and returns the field with the
 * given number, counted from 1. Each FieldCase in the list at the end becomes one run of the
 * single parameterised test. A field that does not exist is expected as an empty string, just like
 * one that is there but empty, so the result alone cannot tell the two apart.
 */
#include "util/IsrStr30.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct FieldCase {
  std::string text;
  std::string delimiter;
  std::int32_t field;
  std::string expected;
};

// gtest finds this through argument-dependent lookup, so it must stay in the namespace of
// FieldCase.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << "'" << c.text << "' '" << c.delimiter << "' " << c.field;
}

class DelimitedField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DelimitedField, IsCutAtTheDelimiters) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(util::GetDelimitedField(c.text, c.delimiter, c.field), c.expected)
      << "'" << c.text << "' cut at '" << c.delimiter << "', field " << c.field;
}

// In "aaa" cut at "aa" the first two characters are the delimiter and the search goes on after
// them, so field 1 is empty, field 2 is "a" and there is no field 3. Without a match the whole
// text is field 1, but an empty delimiter gives an empty result even for field 1.
INSTANTIATE_TEST_SUITE_P(Fields, DelimitedField,
                         ::testing::Values(
                             // the decimals typed so far, as the entry filter asks for them
                             FieldCase{"1.25", ".", 2, "25"}, FieldCase{"1.25", ".", 1, "1"},
                             FieldCase{"12", ".", 1, "12"}, FieldCase{"12", ".", 2, ""},
                             FieldCase{"12.", ".", 2, ""}, FieldCase{"12.", ".", 1, "12"},
                             FieldCase{".5", ".", 1, ""}, FieldCase{".5", ".", 2, "5"},
                             FieldCase{"a.b.c", ".", 3, "c"}, FieldCase{"a.b.c", ".", 2, "b"},
                             FieldCase{"a.b", ".", 3, ""}, FieldCase{"a..b", ".", 2, ""},
                             FieldCase{"a..b", ".", 3, "b"},
                             // delimiters of several characters never overlap
                             FieldCase{"aaa", "aa", 1, ""}, FieldCase{"aaa", "aa", 2, "a"},
                             FieldCase{"aaa", "aa", 3, ""}, FieldCase{"a::b", "::", 2, "b"},
                             FieldCase{"a::b", "::", 1, "a"}, FieldCase{"a:b", "::", 1, "a:b"},
                             FieldCase{"a:b", "::", 2, ""},
                             // the delimiter is found exactly, letter case included
                             FieldCase{"aXb", "x", 1, "aXb"},
                             // field numbers below 1, empty text or delimiter
                             FieldCase{"a.b", ".", 0, ""}, FieldCase{"a.b", ".", -1, ""},
                             FieldCase{"a.b", ".", std::numeric_limits<std::int32_t>::min(), ""},
                             FieldCase{"a.b", ".", std::numeric_limits<std::int32_t>::max(), ""},
                             FieldCase{"", ".", 1, ""}, FieldCase{"a.b", "", 1, ""},
                             FieldCase{".", ".", 1, ""}, FieldCase{".", ".", 2, ""}));

}  // namespace
