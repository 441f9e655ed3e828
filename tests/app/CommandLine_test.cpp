/*
 * Tests the command line in its three stages: arguments parsed into an action and an error text,
 * that result turned into output, error text and exit status, and the answer written to C streams.
 * Parsing is checked from a table with exact messages, and writing against Linux device files, so
 * that a real write failure is met.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace app {
namespace {

using Action = CommandLine::Action;

// The error is empty for each action but Error, and it is compared too, so a stray message beside
// a successful parse fails the test.
struct Case {
  std::vector<std::string> arguments;
  Action action;
  std::string error;
};

TEST(CommandLineTest, ReadsItsOwnOptionsPassesQtsOnAndRefusesTheRest) {
  // An option that needs a value takes the next argument whatever it looks like: after
  // "-qwindowtitle", "--help" is the title, so that row expects Run and not Help.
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
      // Long options shortened, as getopt_long allows, as long as only one begins so.
      {{"--vers"}, Action::Version, ""},
      {{"--v"}, Action::Version, ""},
      {{"--he"}, Action::Help, ""},
      {{"--h", "--bogus"}, Action::Help, ""},
      {{"--"}, Action::Error, "unexpected argument '--'"},
      {{"--versions"}, Action::Error, "unrecognized option '--versions'"},
      {{"-vers"}, Action::Error, "unrecognized option '-vers'"},
      {{"--version=2"}, Action::Error, "option '--version' doesn't allow an argument"},
      {{"--he=x"}, Action::Error, "option '--help' doesn't allow an argument"},
      // Qt's options are not shortened: "--plat" is no option of ours or Qt's.
      {{"--plat", "offscreen"}, Action::Error, "unrecognized option '--plat'"},
      {{"-reverse=yes"}, Action::Error, "unrecognized option '-reverse=yes'"},
      {{"-platform"}, Action::Error, "option '-platform' requires an argument"},
      {{"file.txt"}, Action::Error, "unexpected argument 'file.txt'"},
      {{"-"}, Action::Error, "unexpected argument '-'"},
      {{"--", "x"}, Action::Error, "unexpected argument '--'"},
  };
  for (const Case& c : cases) {
    // The brackets keep the argument boundaries visible in a failure: "-platform" and "offscreen"
    // show as [-platform][offscreen].
    std::string joined;
    for (const std::string& a : c.arguments) joined += "[" + a + "]";
    SCOPED_TRACE(joined);
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLineTest, TheHelpFitsEightyColumns) {
  const std::string text = UsageText();
  std::size_t start = 0;
  // The length leaves out the line break, so a line of exactly 80 bytes passes.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
  }
  // After the last line break start is one past it: "ab\ncd\n" ends with start 6, its size, while
  // "ab\ncd" would stop at 3 of 5.
  EXPECT_EQ(start, text.size()) << "the help ends in a line break";
}

TEST(CommandLineTest, AnswersGoToStandardOutputAndErrorsToStandardErrorWithStatus2) {
  const CommandLineAnswer help = Answer({Action::Help, {}}, "1.2.3");
  EXPECT_EQ(help.out, UsageText());
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only there, so this tests how the text begins.
  EXPECT_EQ(help.out.rfind("Usage: brevanto [OPTION]...\n", 0), 0u);

  const CommandLineAnswer version = Answer({Action::Version, {}}, "1.2.3");
  // Without a line break, npos + 1 wraps to 0 and the empty piece fails the comparison.
  EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1), "brevanto 1.2.3\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.status, 0);

  const CommandLineAnswer error = Answer({Action::Error, "unrecognized option '-x'"}, "1.2.3");
  EXPECT_EQ(error.out, "");
  EXPECT_EQ(error.err,
            "brevanto: unrecognized option '-x'\n"
            "Try 'brevanto --help' for more information.\n");
  EXPECT_EQ(error.status, 2);

  const CommandLineAnswer run = Answer({Action::Run, {}}, "1.2.3");
  EXPECT_EQ(run.out + run.err, "");
}

// The answer as main writes it, into files: a text that cannot be written (a full device)
// is a write error with status 1, as GNU tools report it.
TEST(CommandLineTest, AWriteErrorOfTheAnswerIsReportedWithStatus1) {
  struct Target {
    const char* path;
    int status;
    std::string err;
  };
  const CommandLineAnswer help = Answer({Action::Help, {}}, "1.2.3");
  const Target targets[] = {
      {"/dev/null", 0, ""},
      {"/dev/full", 1, "brevanto: write error: No space left on device\n"},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.path);
    std::FILE* out = std::fopen(t.path, "w");
    ASSERT_NE(out, nullptr);
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    // The full device opens normally and refuses the data only when stdio's buffer is flushed. The
    // status is taken before fclose, so WriteAnswer itself has to bring the failure out.
    EXPECT_EQ(WriteAnswer(help, out, err), t.status);
    std::fclose(out);
    // Writing left the position at the end; without the rewind nothing would be read back and the
    // error row would fail.
    std::rewind(err);
    std::string written(256, '\0');
    written.resize(std::fread(written.data(), 1, written.size(), err));
    std::fclose(err);
    EXPECT_EQ(written, t.err);
  }
  // An error answer goes to the error stream whole, with its own status.
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  // The output stream is the full device here, yet status 2 must come back and not the write
  // error's 1.
  std::FILE* out = std::fopen("/dev/full", "w");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(WriteAnswer(Answer({Action::Error, "unrecognized option '-x'"}, "1"), out, err), 2);
  std::fclose(out);
  EXPECT_GT(std::ftell(err), 0);
  std::fclose(err);
}

}  // namespace
}  // namespace app
