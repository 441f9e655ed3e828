#pragma once
// Cells and strings as the batch output writes them: always valid UTF-8 (each invalid sequence
// becomes U+FFFD, the replacement character) and, in CSV, one physical line per row.
#include <string>
#include <string_view>

#include "util/JsonText.h"

namespace sizecli {

using util::AppendJsonString;
using util::AppendValidUtf8;

// A CSV cell: quoted where it holds a comma or a quote; each line break (CRLF, CR or LF, or a
// run of them) becomes one space, so a row stays one line.
void AppendCsvCell(std::string& out, std::string_view cell);

}  // namespace sizecli
