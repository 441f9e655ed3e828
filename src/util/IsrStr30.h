#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

// Field `field` (counting from 1) of a text cut at each occurrence of the delimiter; delimiters
// are found left to right and never overlap. Empty when the text or delimiter is empty, the
// field number is below 1, or the text has fewer fields: "1.25" with "." gives "25" for field 2,
// "12" gives "12" for field 1 and "" for field 2, and "aaa" with "aa" gives "a" for field 2.
std::string GetDelimitedField(std::string_view text, std::string_view delimiter,
                              std::int32_t field);

}  // namespace util
