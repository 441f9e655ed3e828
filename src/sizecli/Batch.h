#pragma once
// brevanto-size --csv: one case per line of a CSV file, one output row per input line. With ';'
// as the delimiter (given, or found in the header) a decimal comma is read in the number cells.
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Modes.h"
#include "sizecli/Sizer.h"

namespace sizecli {

struct BatchOptions {
  std::string file;                      // "-": standard input
  std::optional<engine::CalcType> mode;  // fills an absent or empty mode column
  Method method = Method::Both;
  ResultUnits resultUnits = ResultUnits::AsGiven;
  bool json = false;
  bool echo = false;   // repeat each case's inputs in its row
  char delimiter = 0;  // 0: found from the header line (';' or ',')
};

// 0 when every row has a result, 1 when a row has none, 2 when the file or its header cannot
// be read (the message is on err).
int RunBatch(const BatchOptions& o, std::istream& stdinStream, std::ostream& out,
             std::ostream& err);

}  // namespace sizecli
