// Fuzz target: brevanto-size's CSV reader (sizecli::CsvReader).
//
// The whole input is the file. Beyond "no crash, no sanitizer report, no endless loop" it checks
// that
// - records come in order of their lines, each with at least one cell;
// - no sound record is longer than the limit, and the cells of all records together are never
//   longer than the input;
// - a sound record written back with quotes where needed reads as the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream in(input);
  sizecli::CsvReader csv(in, kLimit);
  long lastLine = 0;
  size_t cellBytes = 0;
  std::vector<std::string> cells;
  while (csv.Next()) {
    Check(csv.Line() > lastLine, "records come in order of their lines",
          std::to_string(csv.Line()) + " after " + std::to_string(lastLine));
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
  return 0;
}
