// brevanto-size's batch for the page (embind): the CSV text in, the result CSV out, by the same
// code as `brevanto-size --csv FILE`: sizecli::Run with the text as the file.
#include <emscripten/bind.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sizecli/Cli.h"

namespace {

// {status, output, errors}: the exit status (0 every case sized, 1 a case without a result,
// 2 a file that cannot be read as a batch), the result file, and what would go to stderr.
// `options` are further command-line options, one a line ("--method=design").
emscripten::val SizeCsv(const std::string& csv, const std::string& options) {
  std::vector<std::string> owned{"--csv=-"};
  std::istringstream lines(options);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) owned.push_back(line);
  }
  const std::vector<std::string_view> args(owned.begin(), owned.end());
  std::istringstream in(csv);
  std::ostringstream out;
  std::ostringstream err;
  const int status = sizecli::Run(args, in, out, err);
  emscripten::val result = emscripten::val::object();
  result.set("status", status);
  result.set("output", out.str());
  result.set("errors", err.str());
  return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brevanto_batch) {
  emscripten::function("sizeCsv", &SizeCsv);
}
