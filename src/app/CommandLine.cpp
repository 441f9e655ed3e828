#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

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

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // In order, as getopt does: "--help --bad" shows the help, "--bad --help" the error.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") return {CommandLine::Action::Help, {}};
    if (argument == "--version") return {CommandLine::Action::Version, {}};
    if (argument.size() < 2 || argument[0] != '-' || argument == "--")
      return Failure("unexpected argument '" + argument + "'");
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
         "Qt's own options, such as -platform NAME, -style NAME or -reverse, are accepted too.\n"
         "The last mode and inputs are kept per user in $XDG_CONFIG_HOME/brevanto/registry.ini\n"
         "(~/.config when XDG_CONFIG_HOME is not set).\n";
}

std::string VersionText(const std::string& version) {
  return "brevanto " + version +
         "\n"
         "Copyright (c) 2026 Morgan Vale\n"
         "License MIT: the LICENSE file that comes with the program.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

CommandLineAnswer Answer(const CommandLine& line, const std::string& version) {
  switch (line.action) {
    case CommandLine::Action::Help:
      return {UsageText(), {}, 0};
    case CommandLine::Action::Version:
      return {VersionText(version), {}, 0};
    case CommandLine::Action::Error:
      return {{}, "brevanto: " + line.error + "\n" + UsageText(), 2};
    case CommandLine::Action::Run:
      break;
  }
  return {};
}

}  // namespace app
