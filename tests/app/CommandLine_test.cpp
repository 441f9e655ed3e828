#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using Action = CommandLine::Action;

struct Case {
  std::vector<std::string> arguments;
  Action action;
  std::string error;
};

TEST(CommandLineTest, ReadsItsOwnOptionsPassesQtsOnAndRefusesTheRest) {
  const Case cases[] = {
      {{}, Action::Run, ""},
      {{"--help"}, Action::Help, ""},
      {{"-h"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      // Qt's options, with their values, as one or two arguments, with one dash or two.
      {{"-platform", "offscreen"}, Action::Run, ""},
      {{"--platform", "offscreen", "-reverse"}, Action::Run, ""},
      {{"-style=fusion", "-stylesheet", "a.qss", "-qwindowtitle", "--help"}, Action::Run, ""},
      {{"-platform", "offscreen", "--version"}, Action::Version, ""},
      // In order, as getopt reads them.
      {{"--help", "--bogus"}, Action::Help, ""},
      {{"--bogus", "--help"}, Action::Error, "unrecognized option '--bogus'"},
      {{"-x"}, Action::Error, "unrecognized option '-x'"},
      {{"--helpme"}, Action::Error, "unrecognized option '--helpme'"},
      {{"--version=2"}, Action::Error, "unrecognized option '--version=2'"},
      {{"-reverse=yes"}, Action::Error, "unrecognized option '-reverse=yes'"},
      {{"-platform"}, Action::Error, "option '-platform' requires an argument"},
      {{"file.txt"}, Action::Error, "unexpected argument 'file.txt'"},
      {{"-"}, Action::Error, "unexpected argument '-'"},
      {{"--", "x"}, Action::Error, "unexpected argument '--'"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += "[" + a + "]";
    SCOPED_TRACE(joined);
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLineTest, AnswersGoToStandardOutputAndErrorsToStandardErrorWithStatus2) {
  const CommandLineAnswer help = Answer({Action::Help, {}}, "1.2.3");
  EXPECT_EQ(help.out, UsageText());
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: brevanto [OPTION]...\n", 0), 0u);

  const CommandLineAnswer version = Answer({Action::Version, {}}, "1.2.3");
  EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1), "brevanto 1.2.3\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.status, 0);

  const CommandLineAnswer error = Answer({Action::Error, "unrecognized option '-x'"}, "1.2.3");
  EXPECT_EQ(error.out, "");
  EXPECT_EQ(error.err, "brevanto: unrecognized option '-x'\n" + UsageText());
  EXPECT_EQ(error.status, 2);

  const CommandLineAnswer run = Answer({Action::Run, {}}, "1.2.3");
  EXPECT_EQ(run.out + run.err, "");
}

}  // namespace
}  // namespace app
