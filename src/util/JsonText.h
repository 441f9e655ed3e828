#pragma once
// Text for machine readers: always valid UTF-8 (each invalid sequence becomes U+FFFD, the
// replacement character), and JSON strings escaped.
#include <string>
#include <string_view>

namespace util {

// Appends text with every maximal invalid UTF-8 subpart replaced by U+FFFD (as Unicode's
// "substitution of maximal subparts" recommends).
void AppendValidUtf8(std::string& out, std::string_view text);
// A JSON string with its quotes, escaped, in valid UTF-8.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace util
