#pragma once
// The command line, read the way GNU tools read theirs: --help and --version answer on standard
// output; an option we do not know ends the program with a one-line error, a line pointing to
// --help and exit status 2. Long options may be abbreviated as long as no other shares the
// beginning ("--vers"). Qt's own options (-platform NAME, -style NAME, -reverse, ...) pass through
// to the QApplication, which takes them out of argv itself.
#include <cstdio>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  std::string error;  // Error only: one line, without the program name and without "\n"
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The --help text and the --version text, each ending in a line break.
std::string UsageText();
std::string VersionText(const std::string& version);

// Standard output or standard error, and the exit status, of an answer that opens no window.
struct CommandLineAnswer {
  std::string out;
  std::string err;
  int status = 0;
};
CommandLineAnswer Answer(const CommandLine& line, const std::string& version);

// Writes the answer to `out` and `err` and returns the exit status: the answer's own, or 1 when
// the text could not be written to `out` (then "brevanto: write error: <reason>" goes to `err`).
int WriteAnswer(const CommandLineAnswer& answer, std::FILE* out, std::FILE* err);

}  // namespace app
