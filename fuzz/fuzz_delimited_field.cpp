// Fuzz target: GetDelimitedField.
//
// Input layout: byte 0 is the field number (a signed byte; 0x7f and 0x80 stand for the largest
// and the smallest 32-bit number), byte 1 modulo 5 is the length of the delimiter, which follows;
// the rest is the text.
//
// Beyond "no crash, no sanitizer report" it checks that
// - an empty text, an empty delimiter or a field number below 1 gives '';
// - a field is a piece of the text and never holds the delimiter;
// - fields 1 to the last, joined by the delimiter, give the text back, and the field after the
//   last is ''.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz_property.h"
#include "util/IsrStr30.h"

namespace {

using fuzz::Check;

// Above this many fields only the first ones are joined, to keep each run short.
constexpr std::int32_t kJoinedFields = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::int32_t field = static_cast<std::int8_t>(data[0]);
  if (data[0] == 0x7f) field = std::numeric_limits<std::int32_t>::max();
  if (data[0] == 0x80) field = std::numeric_limits<std::int32_t>::min();
  const size_t delimiterLength = std::min<size_t>(data[1] % 5, size - 2);
  const std::string delimiter(reinterpret_cast<const char*>(data) + 2, delimiterLength);
  const std::string text(reinterpret_cast<const char*>(data) + 2 + delimiterLength,
                         size - 2 - delimiterLength);
  const std::string what =
      "'" + text + "' cut at '" + delimiter + "', field " + std::to_string(field);

  const std::string result = util::GetDelimitedField(text, delimiter, field);
  Check(text.find(result) != std::string::npos, "a field is a piece of the text",
        what + " gave '" + result + "'");
  if (text.empty() || delimiter.empty() || field < 1) {
    Check(result.empty(), "an empty text or delimiter or a field number below 1 gives ''",
          what + " gave '" + result + "'");
    return 0;
  }
  Check(result.find(delimiter) == std::string::npos, "a field never holds the delimiter",
        what + " gave '" + result + "'");

  // The number of fields: one more than the delimiters found left to right without overlap.
  std::int32_t fields = 1;
  for (size_t at = text.find(delimiter); at != std::string::npos;
       at = text.find(delimiter, at + delimiter.size())) {
    ++fields;
  }
  if (field > fields) {
    Check(result.empty(), "a field beyond the last is ''", what + " gave '" + result + "'");
  }
  std::string joined;
  const std::int32_t joinedFields = std::min(fields, kJoinedFields);
  for (std::int32_t n = 1; n <= joinedFields; ++n) {
    const std::string piece = util::GetDelimitedField(text, delimiter, n);
    if (n == field) {
      Check(piece == result, "the same field twice is the same text", what);
    }
    Check(piece.find(delimiter) == std::string::npos, "a field never holds the delimiter",
          what + ": field " + std::to_string(n) + " is '" + piece + "'");
    if (n > 1) joined += delimiter;
    joined += piece;
  }
  if (fields == joinedFields) {
    Check(joined == text, "the fields joined by the delimiter give the text",
          what + ": joined '" + joined + "'");
  } else {
    Check(text.compare(0, joined.size() + delimiter.size(), joined + delimiter) == 0,
          "the first fields joined by the delimiter begin the text",
          what + ": joined '" + joined + "'");
  }
  const std::string last = util::GetDelimitedField(text, delimiter, fields);
  Check(
      text.size() >= last.size() && text.compare(text.size() - last.size(), last.size(), last) == 0,
      "the last field ends the text", what + ": last field '" + last + "'");
  if (fields < std::numeric_limits<std::int32_t>::max()) {
    Check(util::GetDelimitedField(text, delimiter, fields + 1).empty(),
          "the field after the last is ''", what);
  }
  return 0;
}
