#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "util/Notice.h"

namespace app {
namespace {

// Qt's own options that take a value, as "-style fusion" or "-style=fusion".
constexpr std::array<std::string_view, 13> kQtOptionsWithValue = {
    "style",   "stylesheet",      "platform",     "platformpluginpath", "platformtheme",
    "plugin",  "qwindowgeometry", "qwindowicon",  "qwindowtitle",       "session",
    "display", "geometry",        "qmljsdebugger"};
// Qt's own options without a value.
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb",
                                                      "dograb",  "sync",        "testability"};

bool Contains(const auto& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

CommandLine Failure(std::string message) {
  return {CommandLine::Action::Error, std::move(message)};
}

// Our own long options. As getopt_long reads them, a long option may be shortened to any
// beginning that no other of them shares: "--vers" is --version, "--h" is --help.
struct LongOption {
  std::string_view name;
  CommandLine::Action action;
};
constexpr std::array<LongOption, 2> kLongOptions = {
    {{"help", CommandLine::Action::Help}, {"version", CommandLine::Action::Version}}};

// The long option that `name` (after "--", before any "=") names, exactly or as an unambiguous
// abbreviation; nullptr when none or more than one begin with it.
const LongOption* FindLongOption(std::string_view name) {
  if (name.empty()) return nullptr;
  const LongOption* found = nullptr;
  for (const LongOption& option : kLongOptions) {
    if (option.name == name) return &option;
    if (option.name.starts_with(name)) {
      if (found != nullptr) return nullptr;
      found = &option;
    }
  }
  return found;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // In order, as getopt does: "--help --bad" shows the help, "--bad --help" the error.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-h") return {CommandLine::Action::Help, {}};
    if (argument.size() < 2 || argument[0] != '-' || argument == "--")
      return Failure("unexpected argument '" + argument + "'");
    if (argument.starts_with("--")) {
      const std::string_view given = std::string_view(argument).substr(2);
      const std::size_t equals = given.find('=');
      if (const LongOption* option = FindLongOption(given.substr(0, equals))) {
        if (equals != std::string_view::npos) {
          return Failure("option '--" + std::string(option->name) + "' doesn't allow an argument");
        }
        return {option->action, {}};
      }
    }
    // Qt reads "--style" as "-style".
    std::string_view name(argument);
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    bool hasValue = false;
    if (auto equals = name.find('='); equals != std::string_view::npos) {
      name = name.substr(0, equals);
      hasValue = true;
    }
    if (Contains(kQtFlags, name) && !hasValue) continue;
    if (Contains(kQtOptionsWithValue, name)) {
      if (hasValue) continue;
      if (i + 1 < arguments.size()) {
        ++i;  // the value is the next argument, whatever it looks like
        continue;
      }
      return Failure("option '" + argument + "' requires an argument");
    }
    return Failure("unrecognized option '" + argument + "'");
  }
  return {};
}

std::string UsageText() {
  return "Usage: brevanto [OPTION]...\n"
         "Size a valve that passes air or another gas: the flow, the flow coefficient CV\n"
         "or the pressure drop, from the other quantities. Opens the calculator window.\n"
         "\n"
         "  -h, --help     display this help and exit\n"
         "      --version  output version information and exit\n"
         "\n"
         "Qt's own options, such as -platform NAME, -style NAME or -reverse, are\n"
         "accepted too. The last mode and inputs are kept per user in\n"
         "$XDG_CONFIG_HOME/brevanto/registry.ini (~/.config when XDG_CONFIG_HOME is not\n"
         "set).\n";
}

std::string VersionText(const std::string& version) {
  return "brevanto " + version + "\n" + util::kCopyrightNotice;
}

CommandLineAnswer Answer(const CommandLine& line, const std::string& version) {
  switch (line.action) {
    case CommandLine::Action::Help:
      return {UsageText(), {}, 0};
    case CommandLine::Action::Version:
      return {VersionText(version), {}, 0};
    case CommandLine::Action::Error:
      return {{}, "brevanto: " + line.error + "\nTry 'brevanto --help' for more information.\n", 2};
    case CommandLine::Action::Run:
      break;
  }
  return {};
}

int WriteAnswer(const CommandLineAnswer& answer, std::FILE* out, std::FILE* err) {
  std::fputs(answer.out.c_str(), out);
  // An answer that did not reach its reader is a failure, as with GNU tools ("--help >
  // /dev/full"): the buffered text is flushed here, where the error can still be told.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(err, "brevanto: write error: %s\n", std::strerror(error));
    return 1;
  }
  std::fputs(answer.err.c_str(), err);
  std::fflush(err);
  return answer.status;
}

}  // namespace app
