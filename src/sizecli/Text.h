#pragma once
// Cells and strings as the batch output writes them: always valid UTF-8 (each invalid sequence
// becomes U+FFFD, the replacement character) and, in CSV, one physical line per row.
#include <string>
#include <string_view>

namespace sizecli {

// Appends text with every maximal invalid UTF-8 subpart replaced by U+FFFD (as Unicode's
// "substitution of maximal subparts" recommends).
void AppendValidUtf8(std::string& out, std::string_view text);
// A CSV cell: quoted where it holds a comma or a quote; each line break (CRLF, CR or LF, or a
// run of them) becomes one space, so a row stays one line.
void AppendCsvCell(std::string& out, std::string_view cell);
// A JSON string with its quotes, escaped, in valid UTF-8.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace sizecli
