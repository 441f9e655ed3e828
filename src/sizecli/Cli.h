#pragma once
// brevanto-size: the command line. Everything but main() lives here so the tests run it in
// process: Run takes the arguments and the three streams and returns the exit status.
//   0  every case has a result (a choked-flow caution included)
//   1  a case has no result: a failed check, an invalid number, a bad batch row, ...
//   2  the command line itself is wrong, the batch file cannot be read as a whole, or the
//      output cannot be written ("brevanto-size: write error: <reason>")
#include <istream>
#include <ostream>
#include <span>
#include <string_view>

namespace sizecli {

inline constexpr int kExitOk = 0, kExitCaseFailed = 1, kExitUsage = 2;

int Run(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace sizecli
