// The command line: one case, usage errors, help and version.
#include "sizecli/Cli.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "sizecli/Inputs.h"
#include "sizecli/support/RunCli.h"
#include "standards/Gases.h"
#include "standards/ValveStyles.h"

namespace sizecli {
namespace {

using test::Ran;
using test::RunCli;

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so a
// failing case shows its name instead of a dump of its bytes. The constraint keeps it away from
// types without a name member.
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// ---------------------------------------------------------------------------------------------
// The command line.

TEST(CliTest, SingleCasePrintsTheResultAndTheCrossCheck) {
  const Ran r = RunCli({"cv", "--flow", "20scfm", "--inlet", "100psig", "--drop", "10psi", "--temp",
                        "70F", "--sg", "1"});
  EXPECT_EQ(r.status, 0);
  // Only the first line is compared whole. The checks below look for fragments, so the figures on
  // the IEC line may move without failing this test.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "CV: 0.61  Kv: 0.53");
  EXPECT_NE(r.out.find("IEC 60534-2-1: CV "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("not choked"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

// A command line that must be refused. The views in args point at string literals, which live as
// long as the program, so cases can be copied freely. firstLine has no line break at its end; the
// test adds it together with the hint about the help.
struct UsageCase {
  const char* name;
  std::vector<std::string_view> args;
  const char* firstLine;
};

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

// The error stream is compared whole, so a second message or a stray line fails the case just as a
// wrong word does.
TEST_P(UsageTest, ExitsWithTwoAndPointsAtTheHelp) {
  const Ran r = RunCli(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, std::string(GetParam().firstLine) +
                       "\nTry 'brevanto-size --help' for more information.\n");
}

// The texts fix the listed names and their order: adding or moving a flow unit changes both
// UnknownUnit and UnknownFlowResultUnit. FlowResultUnitInCvMode passes kg/h, a unit the list
// accepts, so the mode alone is refused. ValveBiggerThanItsPipe gives flow, gravity, pressures and
// temperature as well, which leaves the 4in valve in a 3in pipe as the thing to complain about.
// The lambda turns each name into part of the test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Errors, UsageTest,
    ::testing::Values(
        UsageCase{"UnknownOption", {"cv", "--frob"}, "brevanto-size: unrecognized option '--frob'"},
        UsageCase{"MissingArgument",
                  {"cv", "--flow"},
                  "brevanto-size: option '--flow' requires an argument"},
        UsageCase{"NoMode", {"--flow", "1"}, "brevanto-size: missing MODE (flow, cv or drop)"},
        UsageCase{
            "UnknownMode", {"size"}, "brevanto-size: unknown mode 'size' (modes: flow, cv, drop)"},
        UsageCase{"BadMethod",
                  {"cv", "--method=all"},
                  "brevanto-size: invalid argument 'all' for '--method' (valid arguments: "
                  "design, iec, both)"},
        UsageCase{"UnknownUnit",
                  {"cv", "--flow", "3gpm"},
                  "brevanto-size: --flow: unknown unit 'gpm' in '3gpm' (units: scfm, scfh, "
                  "m3/min, lpm, lps, Nm3/h, Sm3/h, MMSCFD, kg/h, kg/s, lb/h, Am3/h, acfm)"},
        UsageCase{
            "NotANumber", {"cv", "--sg", "abc"}, "brevanto-size: --sg: 'abc' is not a number"},
        UsageCase{"ShortOption", {"cv", "-x"}, "brevanto-size: invalid option -- 'x'"},
        UsageCase{"UnknownFlowResultUnit",
                  {"flow", "--flow-unit", "kg/min"},
                  "brevanto-size: --flow-unit: unknown unit 'kg/min' (units: scfm, scfh, "
                  "m3/min, lpm, lps, Nm3/h, Sm3/h, MMSCFD, kg/h, kg/s, lb/h, Am3/h, acfm)"},
        UsageCase{"FlowResultUnitInCvMode",
                  {"cv", "--flow-unit", "kg/h"},
                  "brevanto-size: --flow-unit: flow-unit is the unit of the flow result; leave "
                  "it empty in cv mode"},
        UsageCase{"OptionsTakeNoUnderscore",
                  {"flow", "--flow_unit"},
                  "brevanto-size: unrecognized option '--flow_unit'"},
        UsageCase{"BadResultUnits",
                  {"cv", "--units", "metric"},
                  "brevanto-size: invalid argument 'metric' for '--units' (valid arguments: si, "
                  "us)"},
        UsageCase{"ValveBiggerThanItsPipe",
                  {"cv", "--flow", "20", "--sg", "1", "--inlet", "100", "--drop", "10", "--temp",
                   "70", "--valve-size", "4in", "--pipe", "3in"},
                  "brevanto-size: --pipe: pipe must be at least valve-size (a valve bigger than "
                  "its pipe has no reducer to size)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A flow result asked for in a mass or actual unit is given beside scfm by both methods, and
// the line after them states what it went through.
TEST(CliTest, AFlowResultInAMassOrActualUnitStatesItsBasis) {
  // The arguments both runs share; each run appends its result unit to its own copy.
  const std::vector<std::string_view> methane = {"flow",    "--cv",    "5",      "--gas",
                                                 "methane", "--inlet", "10bara", "--drop",
                                                 "1bar",    "--temp",  "20C"};
  std::vector<std::string_view> mass = methane, actual = methane;
  mass.insert(mass.end(), {"--flow-unit", "kg/h"});
  // The unit is written in capitals here and expected back as acfm, so its case must not matter on
  // input.
  actual.insert(actual.end(), {"--flow-unit", "ACFM", "--z", "0.95"});
  const Ran m = RunCli(mass), a = RunCli(actual);
  EXPECT_EQ(m.status, 0) << m.err;
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(m.out.rfind("Flow: ", 0), 0u) << m.out;
  EXPECT_NE(m.out.find(" kg/h)\nIEC 60534-2-1: flow "), std::string::npos) << m.out;
  EXPECT_NE(m.out.find(" kg/h), not choked"), std::string::npos) << m.out;
  EXPECT_NE(m.out.find("\nFlow in kg/h through M 16.043 g/mol\n"), std::string::npos) << m.out;
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_NE(a.out.find(" acfm)\n"), std::string::npos) << a.out;
  // The basis repeats the inputs in other units: 10 bara is 1000 kPa, and 20 C + 273.15 is 293.15
  // K.
  EXPECT_NE(a.out.find("\nFlow in acfm through Z 0.95, p1 1000 kPa, T1 293.15 K\n"),
            std::string::npos)
      << a.out;
}

// The example of a condensed gas: refused once, with its saturation pressure.
TEST(CliTest, ACondensedGasIsRefusedOnce) {
  // The inlet of 20 bar is far above the 8.362 bar at which propane condenses at 20 C. Comparing
  // the whole output is what proves "once": a second error line from the other method would break
  // the equality. This refusal goes to standard output with status 1, unlike a usage error, which
  // goes to the error stream with status 2.
  const Ran r = RunCli({"cv", "--flow", "100", "--gas", "propane", "--inlet", "20bara", "--drop",
                        "1%", "--temp", "20C"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Error: propane is a liquid at the inlet: at 20.00 C it condenses above 8.362 bar a "
            "(Peng-Robinson saturation pressure); no gas sizing\n");
}

// With pipes the IEC line gives Fp and xTP, and the batch takes the sizes as columns with their
// units, giving them back as iec_fp and iec_xtp.
TEST(CliTest, PipingInTheDetailsAndAsBatchColumns) {
  const Ran r = RunCli({"cv",        "--flow", "3800Nm3/h",  "--gas",        "carbon dioxide",
                        "--inlet",   "680kPa", "--drop",     "370kPa",       "--temp",
                        "160C",      "--xt",   "0.6",        "--valve-size", "2in",
                        "--pipe-in", "3in",    "--pipe-out", "4in",          "--method",
                        "iec"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(", Fgamma xTP "), std::string::npos) << r.out;
  // The values are matched by their leading digits only, so Fp 0.81 and Fp 0.89 would both pass.
  EXPECT_NE(r.out.find(", xT 0.6, Fp 0.8"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(", xTP 0.6"), std::string::npos) << r.out;

  // Both rows describe the same case, but the second leaves the three size cells empty. The unit
  // in the column heading lets the first row write plain 2, 3 and 4.
  const Ran batch = RunCli({"--csv", "-", "--method", "iec"},
                           "mode,flow,gas,inlet,drop,temp,xt,valve-size [in],pipe-in [in],"
                           "pipe-out [in]\n"
                           "cv,3800Nm3/h,carbon dioxide,680kPa,370kPa,160C,0.6,2,3,4\n"
                           "cv,3800Nm3/h,carbon dioxide,680kPa,370kPa,160C,0.6,,,\n");
  EXPECT_EQ(batch.status, 0) << batch.err;
  const std::string header = batch.out.substr(0, batch.out.find('\n'));
  EXPECT_NE(header.find(",iec_fp,iec_xtp,"), std::string::npos) << header;
  const size_t second = batch.out.find("\n3,");
  ASSERT_NE(second, std::string::npos) << batch.out;
  const std::string piped = batch.out.substr(0, second), bare = batch.out.substr(second);
  EXPECT_EQ(piped.find(",1,0.6,"), std::string::npos) << piped;
  EXPECT_NE(bare.find(",1,0.6,"), std::string::npos) << bare;  // Fp 1, xTP = xT
}

TEST(CliTest, HelpAndVersion) {
  const Ran help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: brevanto-size MODE [OPTION]...", 0), 0u);
  EXPECT_NE(help.out.find("60 F and 14.696 psia"), std::string::npos);
  const Ran version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("brevanto-size (Brevanto) ", 0), 0u);
  EXPECT_NE(version.out.find("\nCopyright (c) 2026 Morgan Vale\nLicense MIT: "), std::string::npos);
}

// The words of a text: runs of letters, digits and the characters units and styles use.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The added blank ends a word that runs up to the end of the text; without it that last word
  // would be lost.
  for (char c : text + " ") {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII. Keeping the slash makes m3/min one word.
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '%' || c == '-') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// Compares whole words with case: a text holding only "psig" does not count as naming "psi", which
// a plain substring search would accept.
bool HasWord(const std::string& text, std::string_view word) {
  for (const std::string& w : Words(text))
    if (w == word) return true;
  return false;
}

// The part of a text from the first line holding `start` to the next line holding `end`.
std::string Block(const std::string& text, const std::string& start, const std::string& end) {
  const size_t a = text.find(start);
  if (a == std::string::npos) return {};
  // The search for the end begins at the line break after the start, so an end marker on the
  // starting line is ignored. If no end follows, the block runs to the end of the text.
  const size_t b = text.find(end, text.find('\n', a));
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

std::string ManPage() {
  // A file that can't be opened yields an empty string rather than an error, so callers have to
  // check for that.
  std::ifstream file(BREVANTO_SOURCE_DIR "/dist/brevanto-size.1.in");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The help and the manual page name every unit of every input that takes one, in the
// paragraph of that option.
TEST(CliTest, HelpAndManualPageListEveryUnit) {
  const std::string help = RunCli({"--help"}).out, man = ManPage();
  ASSERT_FALSE(man.empty());
  for (const Input& i : Inputs()) {
    // The equals sign keeps one option from matching a longer one: "--pipe=" is not found in
    // "--pipe-in=".
    const std::string option = "--" + std::string(i.name) + "=";
    const std::string inHelp = Block(help, option, "      --");
    std::string escaped;  // the manual writes each hyphen as \-
    for (const char c : std::string_view(i.name))
      escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    const std::string inMan = Block(man, "\\-\\-" + escaped + "=", ".TP");
    EXPECT_FALSE(inHelp.empty()) << option;
    EXPECT_FALSE(inMan.empty()) << option;
    // An input either carries a quantity of its own or, like flow-unit, names the unit of one.
    // Inputs with neither only need to have a paragraph.
    const std::optional<Quantity> units = i.quantity ? i.quantity : i.unitOf;
    if (!units) continue;
    for (const Unit& u : standards::Units(*units)) {
      EXPECT_TRUE(HasWord(inHelp, u.name)) << u.name << " for " << option << " in the help";
      EXPECT_TRUE(HasWord(inMan, u.name)) << u.name << " for " << option << " in the manual";
    }
  }
  // Gas names are looked up as substrings because some hold a space: Words would split "carbon
  // dioxide" in two, and HasWord could never find it.
  for (const standards::Gas& g : standards::GasTable()) {
    EXPECT_NE(Block(help, "--gas=", "      --").find(g.name), std::string::npos) << g.name;
    EXPECT_NE(Block(man, "\\-\\-gas=", ".TP").find(g.name), std::string::npos) << g.name;
  }
  for (const standards::ValveStyle& s : standards::ValveStyles())
    EXPECT_TRUE(HasWord(help, s.name)) << s.name;
}

// An output that takes nothing: every write fails.
class FullBuf : public std::streambuf {
 protected:
  // With no buffer set, blocks of characters arrive here and single ones in overflow. Both have to
  // refuse, or some writes would appear to succeed.
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  int overflow(int) override { return traits_type::eof(); }
};

// Output that is lost is an error, not a success: for the help and the version too.
TEST(CliTest, AWriteErrorIsReportedAndFailsTheRun) {
  const std::vector<std::vector<std::string_view>> runs = {
      {"--help"},
      {"--version"},
      {"cv", "--flow=20", "--sg=1", "--inlet=100", "--drop=10", "--temp=70"},
      {"--csv", "-"},
      {"--csv", "-", "--json"}};
  for (const auto& args : runs) {
    // The input is rebuilt for each run because a batch run consumes it.
    std::istringstream in("mode,flow,sg,inlet,drop,temp\ncv,20,1,100,10,70\n");
    FullBuf full;
    std::ostream out(&full);
    std::ostringstream err;
    // The namespace is needed: inside a test body a plain Run would find the member function of
    // testing::Test first.
    EXPECT_EQ(sizecli::Run(args, in, out, err), 2) << args[0];
    EXPECT_EQ(err.str().rfind("brevanto-size: write error: ", 0), 0u) << err.str();
  }
}

}  // namespace
}  // namespace sizecli
