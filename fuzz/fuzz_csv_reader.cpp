// Fuzz target: brevanto-size's CSV reader (sizecli::CsvReader).
//
// The whole input is the file. Beyond "no crash, no sanitizer report, no endless loop" it checks
// that
// - every line that holds more than blanks gives exactly one record, in order of the lines, on
//   its own line number, each with at least one cell (a line that cannot be read included);
// - no sound record is longer than the limit, and the cells of all records together are never
//   longer than the input;
// - a sound record written back with quotes where needed reads as the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_property.h"
#include "sizecli/Csv.h"

namespace {

using fuzz::Check;

constexpr size_t kLimit = 256;  // bytes per record, small so the limit is reached often

std::string Written(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) line += ',';
    const std::string& c = cells[i];
    // Quoted when it holds a separator, a quote or a line end, or when it is blank: a line of
    // blanks alone would be skipped as empty.
    // A cell that begins the file with a byte-order mark is quoted so the mark stays data.
    if (c.find_first_of(",\"\r\n") == std::string::npos && c.rfind("\xEF\xBB\xBF", 0) != 0 &&
        !(cells.size() == 1 && c.find_first_not_of(" \t") == std::string::npos)) {
      line += c;
      continue;
    }
    line += '"';
    for (char ch : c) {
      if (ch == '"') line += '"';
      line += ch;
    }
    line += '"';
  }
  return line + "\n";
}

// The 1-based numbers of the lines (ended by CRLF, LF or CR) that hold more than blanks, after
// a byte-order mark at the start.
std::vector<long> NonBlankLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<long> lines;
  long line = 1;
  bool nonBlank = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (nonBlank) lines.push_back(line);
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      nonBlank = false;
    } else if (c != ' ' && c != '\t') {
      nonBlank = true;
    }
  }
  if (nonBlank) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream in(input);
  sizecli::CsvReader csv(in, kLimit);
  csv.SetDelimiter(csv.GuessDelimiter());  // ';' or ',', as brevanto-size reads a batch
  const std::vector<long> expected = NonBlankLines(input);
  size_t records = 0;
  long lastLine = 0;
  size_t cellBytes = 0;
  std::vector<std::string> cells;
  while (csv.Next()) {
    Check(records < expected.size() && csv.Line() == expected[records],
          "one record per line that holds more than blanks, on its line",
          "record " + std::to_string(records + 1) + " on line " + std::to_string(csv.Line()));
    ++records;
    lastLine = csv.Line();
    if (!csv.Error().empty()) continue;
    Check(csv.CellCount() >= 1, "a record has a cell", "line " + std::to_string(lastLine));
    cells.clear();
    size_t bytes = 0;
    for (size_t i = 0; i < csv.CellCount(); ++i) {
      cells.push_back(csv.Cell(i));
      bytes += csv.Cell(i).size();
    }
    Check(bytes <= kLimit, "a sound record is within the limit", std::to_string(bytes));
    cellBytes += bytes;
    Check(cellBytes <= size, "the cells are never longer than the input",
          std::to_string(cellBytes) + " > " + std::to_string(size));

    std::istringstream again(Written(cells));
    sizecli::CsvReader back(again, 4 * kLimit + 16);
    Check(back.Next() && back.Error().empty(), "a record written back reads again", Written(cells));
    Check(back.CellCount() == cells.size(), "a record written back has as many cells",
          Written(cells));
    for (size_t i = 0; i < cells.size(); ++i) {
      Check(back.Cell(i) == cells[i], "a record written back has the same cells", Written(cells));
    }
    Check(!back.Next(), "a record written back is one record", Written(cells));
  }
  Check(records == expected.size(), "every line that holds more than blanks gives a record",
        std::to_string(records) + " records for " + std::to_string(expected.size()) + " lines");
  return 0;
}
