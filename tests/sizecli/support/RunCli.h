#pragma once
// brevanto-size run in process: its arguments and standard input in, its status and output out.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sizecli/Cli.h"

namespace sizecli::test {

struct Ran {
  int status;
  std::string out, err;
};

inline Ran RunCli(std::vector<std::string_view> args, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = Run(args, in, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace sizecli::test
