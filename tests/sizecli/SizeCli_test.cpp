// brevanto-size's own parts: unit conversions against their definitions, the CSV reader, the
// IEC 60534-2-1 equations, the command line and batches.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Sizing.h"
#include "sizecli/Cli.h"
#include "sizecli/Csv.h"
#include "sizecli/Gases.h"
#include "sizecli/Iec.h"
#include "sizecli/Sizer.h"
#include "sizecli/Units.h"

namespace sizecli {
namespace {

// GoogleTest finds this overload through the case's namespace and prints a failing parameter by
// its name instead of dumping its bytes. The constraint keeps it away from types without a name
// member, which keep the default printing.
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// ---------------------------------------------------------------------------------------------
// Units, each against its definition: 1 lb = 0.45359237 kg, g = 9.80665 m/s2, 1 in = 0.0254 m,
// 1 ft = 12 in, 1 bar = 1e5 Pa, 0 C = 273.15 K, 0 F = 459.67 R, R = 5/9 K.

constexpr long double kPsiPa = 0.45359237L * 9.80665L / (0.0254L * 0.0254L);
// One cubic foot is 0.028316846592 m3. That is why 28.316846592 lpm in the table below must come
// out as exactly 1 scfm.
constexpr long double kFt3 = 0.3048L * 0.3048L * 0.3048L;
// Normal m3 (0 C, 101325 Pa) per standard ft3 (60 F = 519.67 R, 14.696 psia).
constexpr long double kNormalPerStandard =
    kFt3 * (14.696L * kPsiPa / 101325.0L) * (273.15L / (519.67L * 5.0L / 9.0L));

struct UnitCase {
  // This becomes the suffix of the test's name, so it must be unique within the table and made of
  // letters, digits or underscores.
  const char* name;
  Quantity q;
  const char* text;
  long double expected;  // in scfm, psi absolute (inlet), psi (drop) or F
};

class UnitTest : public ::testing::TestWithParam<UnitCase> {};

// Takes the same path as a typed value: split the text, look the unit up for its quantity, then
// convert. The quantity matters because the same text can mean different things, as a bare 10 is a
// drop in psi here while an inlet is converted to psi absolute.
TEST_P(UnitTest, ConvertsByTheExactDefinition) {
  const UnitCase& c = GetParam();
  const Written w = SplitUnit(c.text);
  const std::optional<Unit> unit = FindUnit(c.q, w.unit);
  ASSERT_TRUE(unit.has_value()) << w.unit;
  // std::stod needs a string, and the number is only a view into the case's text, so it is copied
  // first.
  const double value = ToWindowUnit(*unit, std::stod(std::string(w.number)));
  // The relative part allows just under two steps of double precision, and the absolute part
  // covers offsets that cancel, as in the temperatures. For 212 F that is 8.5e-14 + 1e-13, about
  // 1.9e-13. Expected values are kept in long double so that their own rounding does not use up
  // this allowance.
  const long double tolerance = std::fabs(c.expected) * 4e-16L + 1e-13L;
  EXPECT_NEAR(static_cast<long double>(value), c.expected, tolerance);
}

// Expected values are written as formulas from the definitions, so the converter is not checked
// against its own factors. Examples: 90 scfh / 60 = 1.5 scfm, and 1.5e3 scfh / 60 = 25, which also
// shows that the e of an exponent is not taken for the start of the unit.
INSTANTIATE_TEST_SUITE_P(
    Definitions, UnitTest,
    ::testing::Values(UnitCase{"Scfm", Quantity::Flow, "20", 20},
                      UnitCase{"Scfh", Quantity::Flow, "90scfh", 1.5L},
                      UnitCase{"M3PerMin", Quantity::Flow, "1m3/min", 1 / kFt3},
                      UnitCase{"Lpm", Quantity::Flow, "28.316846592 lpm", 1},
                      UnitCase{"Lps", Quantity::Flow, "1lps", 60 / (kFt3 * 1000)},
                      UnitCase{"NormalM3PerHour", Quantity::Flow, "100Nm3/h",
                               100 / kNormalPerStandard / 60},
                      UnitCase{"Psig", Quantity::Inlet, "100psig", 114.696L},
                      UnitCase{"KpaGauge", Quantity::Inlet, "689.475729316836kPag", 100 + 14.696L},
                      UnitCase{"BarGauge", Quantity::Inlet, "1barg", 1e5L / kPsiPa + 14.696L},
                      UnitCase{"Psia", Quantity::Inlet, "114.696psia", 114.696L},
                      UnitCase{"KpaAbsolute", Quantity::Inlet, "101.325kPa", 101325 / kPsiPa},
                      UnitCase{"BarAbsolute", Quantity::Inlet, "7 BARA", 7e5L / kPsiPa},
                      UnitCase{"DropPsi", Quantity::Drop, "10", 10},
                      UnitCase{"DropKpa", Quantity::Drop, "50kPa", 50000 / kPsiPa},
                      UnitCase{"DropBar", Quantity::Drop, "0.5bar", 50000 / kPsiPa},
                      UnitCase{"Celsius", Quantity::Temperature, "100C", 212},
                      UnitCase{"MinusFortyCelsius", Quantity::Temperature, "-40C", -40},
                      UnitCase{"Kelvin", Quantity::Temperature, "273.15K", 32},
                      UnitCase{"AbsoluteZero", Quantity::Temperature, "0K", -459.67L},
                      UnitCase{"ExponentBeforeUnit", Quantity::Flow, "1.5e3scfh", 25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnitsTest, UnknownUnitsAndTheirLists) {
  EXPECT_FALSE(FindUnit(Quantity::Flow, "gpm").has_value());
  EXPECT_FALSE(FindUnit(Quantity::Drop, "psig").has_value());  // a drop is no gauge pressure
  EXPECT_EQ(UnitList(Quantity::Inlet), "psig, kPag, barg, psia, kPa, bara");
  // Splitting does not judge the unit: it drops the blank and hands over whatever follows the
  // number, even a sign such as %. Whether the unit fits the quantity is decided later by
  // FindUnit.
  const Written w = SplitUnit("10 %");
  EXPECT_EQ(w.number, "10");
  EXPECT_EQ(w.unit, "%");
}

// ---------------------------------------------------------------------------------------------
// One case through the sizer.

class SizerTest : public ::testing::Test {
 protected:
  // Runs before each test of this fixture and of the fixtures derived from it, so the engine is
  // prepared whichever test is run alone.
  void SetUp() override { PrepareEngine(); }
  // The fields of CaseText are string views, so the texts they point to must outlive this call.
  // The literals used in these tests do.
  CaseOutcome Size(CaseText t, Method m = Method::Both) {
    CaseOutcome out;
    SizeCase(t, DefaultUnits{}, m, out);
    return out;
  }
};

TEST_F(SizerTest, KvStandsBesideTheCv) {
  const CaseOutcome r = Size({.mode = engine::CalcType::ctCV,
                              .flow = "20scfm",
                              .sg = "1",
                              .inlet = "100psig",
                              .drop = "10psi",
                              .temp = "70F"});
  EXPECT_EQ(r.status, Status::Ok);
  EXPECT_EQ(r.text, "0.61");
  EXPECT_EQ(r.kvText, "0.53");  // 0.865 x 0.6133
  ASSERT_TRUE(r.iec.done);
  EXPECT_NEAR(r.iec.kv, r.iec.value * 0.865, 1e-12);
  EXPECT_TRUE(r.iec.hasDifference);
}

// Each text is the first case rewritten: 566.33693184 / 28.316846592 = 20 scfm, 689.4757293168 /
// 6.894757293168 = 100 psig, and (294.2611 - 273.15) x 9/5 + 32 = 70 F. The drop is written in
// bar, so the units of the two pressures differ as well.
TEST_F(SizerTest, TheSameCaseInOtherUnitsGivesTheSameResult) {
  // 100 psig = 689.4757 kPag, 10 psi = 68.94757 kPa, 70 F = 21.1111 C, 20 scfm in lpm.
  const CaseOutcome r = Size({.mode = engine::CalcType::ctCV,
                              .flow = "566.33693184lpm",
                              .sg = "1",
                              .inlet = "689.4757293168kPag",
                              .drop = "0.6894757293168bar",
                              .temp = "294.26111111111111K"});
  EXPECT_EQ(r.text, "0.61");
  // The text has two decimals and would hide an error of almost one percent; the unrounded value
  // shows a wrong conversion factor far sooner.
  EXPECT_NEAR(r.value, 0.61331, 1e-5);
}

TEST_F(SizerTest, AGasGivesItsSpecificGravityAndAnEquationOfStateZ) {
  const CaseOutcome r = Size({.mode = engine::CalcType::ctCV,
                              .flow = "500",
                              .gas = "methane",
                              .inlet = "50bara",
                              .drop = "5bar",
                              .temp = "300K"});
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  ASSERT_TRUE(r.iec.done);
  EXPECT_TRUE(r.iec.zFromEquationOfState);
  // Methane at 300 K and 50 bar: the Peng-Robinson cubic's vapour root, 0.90177 (solved
  // separately with a polynomial root finder); the real gas is near 0.92.
  EXPECT_NEAR(r.iec.z, 0.90177, 1e-5);
  EXPECT_NEAR(r.iec.gamma, 1.304, 1e-9);
}

// One refused case: the inputs, then the status, the name of the input to blame and the full
// message expected.
struct BadInputCase {
  const char* name;
  CaseText in;
  Status status;
  const char* input;
  const char* message;
};

// SizerTest brings Size and the engine's preparation, and WithParamInterface brings the parameter.
// TestWithParam would not do here, since it derives from ::testing::Test itself and would add a
// second copy of that base.
class SizerBadInputTest : public SizerTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(SizerBadInputTest, NamesTheInput) {
  const BadInputCase& c = GetParam();
  const CaseOutcome r = Size(c.in);
  EXPECT_EQ(r.status, c.status);
  EXPECT_STREQ(r.input, c.input);
  EXPECT_EQ(r.message, c.message);
  // Holds for a Warning as well as for Invalid: a refused case carries no result, whatever its
  // severity.
  EXPECT_FALSE(r.hasResult);
}

// The case of the first test without its units, so the default units apply. It sizes without
// complaint, which means that a refusal below comes from the field that was changed.
const CaseText kGood{.mode = engine::CalcType::ctCV,
                     .flow = "20",
                     .sg = "1",
                     .inlet = "100",
                     .drop = "10",
                     .temp = "70"};

// Takes the case by value and returns the changed copy, so kGood stays as it is and calls can be
// nested to change several fields. UnknownGas needs that: it must empty sg first, because sg
// together with a gas is refused with another message.
CaseText With(CaseText t, std::string_view CaseText::*field, std::string_view value) {
  t.*field = value;
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SizerBadInputTest,
    ::testing::Values(
        BadInputCase{"UnknownFlowUnit", With(kGood, &CaseText::flow, "20gpm"), Status::Invalid,
                     "flow",
                     "unknown unit in '20gpm' for flow (units: scfm, scfh, m3/min, lpm, lps, "
                     "Nm3/h)"},
        BadInputCase{"UnknownGas", With(With(kGood, &CaseText::sg, ""), &CaseText::gas, "xenon"),
                     Status::Invalid, "gas",
                     "unknown gas 'xenon' (gases: air, nitrogen, oxygen, carbon dioxide, "
                     "methane, natural gas, hydrogen, helium, argon, propane)"},
        BadInputCase{"SgAndGas", With(kGood, &CaseText::gas, "air"), Status::Invalid, "gas",
                     "give sg or gas, not both"},
        BadInputCase{"SoughtQuantityGiven", With(kGood, &CaseText::cv, "1"), Status::Invalid, "cv",
                     "cv mode computes the cv; leave it empty"},
        BadInputCase{"UnknownStyle", With(kGood, &CaseText::style, "gate"), Status::Invalid,
                     "style",
                     "unknown valve style 'gate' (styles: globe, globe-close, globe-cage, "
                     "globe-vport, globe-double, angle, angle-venturi, ball, segmented-ball, "
                     "butterfly, butterfly-60, butterfly-fluted, butterfly-eccentric, "
                     "eccentric-plug)"},
        BadInputCase{"XtNotANumber", With(kGood, &CaseText::xt, "high"), Status::Invalid, "xt",
                     "xt 'high' is not a number"},
        // The window's own message for a text that is no number, whatever the unit.
        BadInputCase{"InletNotANumber", With(kGood, &CaseText::inlet, "1.2.3barg"), Status::Warning,
                     "inlet",
                     "An invalid (non numeric) value has been entered. - Check that all entries "
                     "are numbers only."},
        BadInputCase{"TemperatureBeyondRange", With(kGood, &CaseText::temp, "1e308C"),
                     Status::Warning, "temp",
                     "An invalid (non numeric) value has been entered. - Check that all entries "
                     "are numbers only."}),
    [](const auto& info) { return std::string(info.param.name); });

// The xT of 1.5 is a readable number, so the refusal comes from the IEC method and not from
// reading the input: the status is Error, where 'high' gives Invalid.
TEST_F(SizerTest, TheIecMethodAloneFailsOnAnXtAboveOne) {
  CaseText t = kGood;
  t.xt = "1.5";
  CaseOutcome r;
  SizeCase(t, DefaultUnits{}, Method::Iec, r);
  EXPECT_EQ(r.status, Status::Error);
  EXPECT_EQ(r.message, "IEC 60534-2-1: xT must lie above 0 and at most 1");
  EXPECT_FALSE(r.hasResult);
}

// ---------------------------------------------------------------------------------------------
// The IEC equations.

TEST(IecTest, ChokedFlowHoldsYAtTwoThirdsAndTheDropInvertsTheFlow) {
  // With gamma 1.4 the specific heat ratio factor is 1, so flow chokes at x = xT = 0.7, a drop of
  // 350 kPa from 500 kPa. The drops used below lie on both sides of that limit.
  const iec::Conditions c{
      .p1Kpa = 500, .kelvin = 293.15, .molarMass = 28.96, .gamma = 1.4, .z = 1, .xt = 0.7};
  const iec::Expansion choked = iec::Expand(c, 400);  // x = 0.8 > 0.7
  EXPECT_TRUE(choked.choked);
  // Past the limit x is held at 0.7 instead of 0.8, and Y = 1 - x / (3 x 0.7) = 1 - 0.7 / 2.1 =
  // 2/3.
  EXPECT_DOUBLE_EQ(choked.x, 0.7);
  EXPECT_DOUBLE_EQ(choked.y, 2.0 / 3.0);
  const iec::Expansion open = iec::Expand(c, 100);  // x = 0.2
  EXPECT_FALSE(open.choked);
  EXPECT_DOUBLE_EQ(open.y, 1 - 0.2 / 2.1);

  // The drops stay under the 350 kPa limit, the last one by 1 kPa (x = 0.698). Beyond it the flow
  // no longer depends on the drop, so the drop could not be found again from the flow.
  for (double dp : {1.0, 50.0, 200.0, 349.0}) {
    const double q = iec::Flow(c, 10, dp).value;
    EXPECT_NEAR(iec::Drop(c, q, 10).value, dp, dp * 1e-12) << dp;
    EXPECT_NEAR(iec::Kv(c, q, dp).value, 10, 1e-12) << dp;
  }
  // More than the choked flow of the valve: no drop passes it.
  const double most = iec::Flow(c, 10, 400).value;
  // An impossible flow is answered with NaN and not with the choking drop, so a caller has to test
  // for it; 0.1 percent above the choked flow is already enough.
  EXPECT_TRUE(std::isnan(iec::Drop(c, most * 1.001, 10).value));
}

TEST(IecTest, PengRobinsonGivesAnIdealGasAtLowPressure) {
  const Gas* air = FindGas("AIR");
  ASSERT_NE(air, nullptr);
  EXPECT_NEAR(PengRobinsonZ(*air, 293.15, 1), 1.0, 1e-4);
  // Comparing the pointers shows that both names lead to the same table entry, not merely to equal
  // data.
  EXPECT_EQ(FindGas("co2"), FindGas("carbon dioxide"));
}

// ---------------------------------------------------------------------------------------------
// The CSV reader: cells joined by '|', records by '/'; an error in place of a bad record.

struct CsvCase {
  const char* name;
  // A std::string and not a literal's pointer, because the too long row is built at run time from
  // 70 repeated characters.
  std::string input;
  // The expected records in the notation the test builds: line number, colon, then the cells, or
  // an exclamation mark and the error.
  const char* records;
};

class CsvTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvTest, ReadsRecords) {
  std::istringstream in(GetParam().input);
  // The limit of 64 bytes is small so that a row of 70 characters can exceed it.
  CsvReader csv(in, 64);
  std::string got;
  // Next also returns true for a bad record, and reading goes on with the following one. The error
  // must therefore be looked at before the cells, and the loop must not stop at it.
  while (csv.Next()) {
    if (!got.empty()) got += '/';
    got += std::to_string(csv.Line()) + ":";
    if (!csv.Error().empty()) {
      got += "!" + csv.Error();
      continue;
    }
    // The bar goes between cells only, so the row ",," shows as two bars: three empty cells.
    for (size_t i = 0; i < csv.CellCount(); ++i) got += (i ? "|" : "") + csv.Cell(i);
  }
  EXPECT_EQ(got, GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CsvTest,
    ::testing::Values(
        CsvCase{"Plain", "a,b\n1,2\n", "1:a|b/2:1|2"},
        CsvCase{"NoFinalLineEnd", "a,b\n1,2", "1:a|b/2:1|2"},
        CsvCase{"Crlf", "a,b\r\n1,2\r\n", "1:a|b/2:1|2"},
        CsvCase{"ByteOrderMark",
                "\xEF\xBB\xBF"
                "a,b\n",
                "1:a|b"},
        CsvCase{"EmptyLinesSkipped", "a\n\n  \r\n\nb\n", "1:a/5:b"},
        CsvCase{"EmptyCells", ",,\n", "1:||"},
        CsvCase{"QuotedCells", "\"x, y\",\"say \"\"hi\"\"\",\"\"\n", "1:x, y|say \"hi\"|"},
        CsvCase{"LineBreakInQuotes", "\"a\nb\",c\nd\n", "1:a\nb|c/3:d"},
        CsvCase{"QuoteInsidePlainCell", "ab\"c,d\ne\n",
                "1:!column 1: a quote inside an unquoted cell/2:e"},
        CsvCase{"TextAfterQuote", "\"a\"b,c\nd\n",
                "1:!column 1: text after the closing quote of a cell/2:d"},
        CsvCase{"UnclosedQuote", "a\n\"b,c\n",
                "1:a/2:!column 1: a quoted cell is not closed before the end of the input"},
        CsvCase{"RowTooLong", std::string(70, 'x') + "\nok\n",
                "1:!column 1: the row is longer than 64 bytes/2:ok"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The command line.

struct Ran {
  int status;
  std::string out, err;
};

// Runs the whole program in memory: the arguments come without a program name, and string streams
// take the place of standard input, output and error. The input matters for the batches that read
// "-".
Ran RunCli(std::vector<std::string_view> args, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = Run(args, in, out, err);
  return {status, out.str(), err.str()};
}

TEST(CliTest, SingleCasePrintsTheResultAndTheCrossCheck) {
  const Ran r = RunCli({"cv", "--flow", "20scfm", "--inlet", "100psig", "--drop", "10psi", "--temp",
                        "70F", "--sg", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "CV: 0.61  Kv: 0.53");
  EXPECT_NE(r.out.find("IEC 60534-2-1: CV "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("not choked"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

// Holds the first line of the error only; the test appends the second line, which is the same for
// these errors.
struct UsageCase {
  const char* name;
  std::vector<std::string_view> args;
  const char* firstLine;
};

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, ExitsWithTwoAndPointsAtTheHelp) {
  const Ran r = RunCli(GetParam().args);
  // Status 2 marks a command that could not be carried out, apart from status 1 for a batch in
  // which a row failed. Standard output must stay empty, so that a script reading it gets no error
  // text as data.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, std::string(GetParam().firstLine) +
                       "\nTry 'brevanto-size --help' for more information.\n");
}

// The bad method is given as --method=all, while the other options take their value as the next
// argument, so both forms are covered. In the unit case the message names the option as typed,
// --flow, before the reason.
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
                  "brevanto-size: --flow: unknown unit in '3gpm' for flow (units: scfm, scfh, "
                  "m3/min, lpm, lps, Nm3/h)"},
        UsageCase{"ShortOption", {"cv", "-x"}, "brevanto-size: invalid option -- 'x'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliTest, HelpAndVersion) {
  const Ran help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the start, so 0 means the text begins
  // this way. The rest of the help may change freely.
  EXPECT_EQ(help.out.rfind("Usage: brevanto-size MODE [OPTION]...", 0), 0u);
  EXPECT_NE(help.out.find("60 F and 14.696 psia"), std::string::npos);
  const Ran version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  // Stops before the version number, so a new version does not break the test.
  EXPECT_EQ(version.out.rfind("brevanto-size (Brevanto) ", 0), 0u);
}

// Ten cases, one with an unknown unit: the bad row gets its message, the rest their results,
// and the exit status says a row failed.
const std::string kTenRows =
    "tag,mode,flow,cv,sg,inlet,drop [psi],temp\r\n"
    "V-1,cv,20,,1,100,10,70\r\n"
    "V-2,flow,,1,1,100,10,70\r\n"
    "V-3,drop,32.61,1,1,100,,70\r\n"
    "V-4,flow,,1,1,100,60,70\r\n"
    "V-5,cv,20,,1,100psi,10,70\r\n"
    "V-6,drop,100,1,1,100,,70\r\n"
    "\r\n"
    "V-7,cv,500lpm,,0.6,7barg,50kPa,15C\r\n"
    "\"V-8, spare\",cv,20,,,100,10,70\r\n"
    "V-9,flow,,2.5,1,150,5%,100\r\n"
    "V-10,cv,20,,1,100,10,\r\n";

TEST(BatchTest, TenRowsWithOneBadRow) {
  const Ran r = RunCli({"--csv", "-", "--method", "design"}, kTenRows);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  // The caution's line breaks stay inside its quoted cell: read the output as CSV.
  std::vector<std::string> lines;
  std::istringstream out(r.out);
  CsvReader csv(out);
  while (csv.Next()) {
    ASSERT_EQ(csv.Error(), "");
    std::string line;
    for (size_t i = 0; i < csv.CellCount(); ++i) {
      std::string cell = csv.Cell(i);
      // Puts quotes back around a cell that needed them, so the expected lines can be written
      // almost as the program prints them. Quotes inside a cell are not doubled, so the joined
      // line serves for comparison only.
      if (cell.find_first_of(",\"\r\n") != std::string::npos) cell = '"' + cell + '"';
      line += (i ? "," : "") + cell;
    }
    lines.push_back(line);
  }
  // One header and ten rows. It must be an assertion that ends the test, since the lines are
  // indexed up to 10 below.
  ASSERT_EQ(lines.size(), 11u) << r.out;
  EXPECT_EQ(lines[0], "line,tag,mode,result,unit,kv,status,message,input");
  EXPECT_EQ(lines[1], "2,V-1,cv,0.61,,0.53,ok,,");
  EXPECT_EQ(lines[2], "3,V-2,flow,32.61,scfm,,ok,,");
  // V-3 sends the flow found for V-2 back through the same CV of 1. The expected drop is the
  // design method's own 9.98 psi, not the 10 psi V-2 started from.
  EXPECT_EQ(lines[3], "4,V-3,drop,9.98,psi,,ok,,");
  EXPECT_EQ(lines[5],
            "6,V-5,cv,,,,invalid,\"line 6, column 'inlet': unknown unit in '100psi' for inlet "
            "(units: psig, kPag, barg, psia, kPa, bara)\",inlet");
  EXPECT_EQ(lines[6],
            "7,V-6,drop,,,,warning,The flow required for the given CV value is too high - "
            "Increase the CV and/or reduce the Flow and/or Increase the Inlet pressure,drop");
  // Compares the first 40 characters, up to "CAUTION:", because the rest of the message contains
  // line breaks. A caution still carries its result, unlike a warning.
  EXPECT_EQ(lines[4].substr(0, 40), "5,V-4,flow,68.92,scfm,,caution,\"CAUTION:");
  EXPECT_EQ(lines[7], "9,V-7,cv,0.48,,0.42,ok,,");
  // The drop cell says 5% in a column headed psi: a unit written in the cell goes before that of
  // the column.
  EXPECT_EQ(lines[9], "11,V-9,flow,87.05,scfm,,ok,,");
  EXPECT_EQ(lines[8],
            "10,\"V-8, spare\",cv,,,,warning,A Specific Gravity value is required for this "
            "calculation.,sg");
  EXPECT_EQ(lines[10],
            "12,V-10,cv,,,,warning,A Temperature value is required for this calculation.,temp");
}

TEST(BatchTest, MissingAndExtraCellsNameTheLineAndColumn) {
  // The column named is the first that is wrong: with 2 cells under a header of 3 it is the
  // missing column 3, and with 4 cells the extra column 4.
  const Ran r = RunCli({"--csv", "-"}, "mode,flow,cv\ncv,1\nflow,,1,2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\"line 2, column 3: 2 cells, the header has 3\""), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"line 3, column 4: 4 cells, the header has 3\""), std::string::npos)
      << r.out;
}

// Without a known header no row can be interpreted, so the run ends with status 2 and prints
// nothing, in contrast to a bad row, which is reported among the others. The "-" in the message is
// the input's name as given.
TEST(BatchTest, ABadHeaderStopsTheBatch) {
  const Ran r = RunCli({"--csv", "-"}, "mode,flow,colour\ncv,1,red\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "brevanto-size: -: line 1, column 3: unknown column 'colour' (columns: mode, flow, "
            "cv, sg, gas, inlet, drop, temp, xt, z, style, tag)\n");
}

TEST(BatchTest, JsonGivesOneObjectPerCase) {
  const Ran r =
      RunCli({"--csv", "-", "--json"}, "mode,flow,sg,inlet,drop,temp\ncv,20,1,100,10,70\n");
  EXPECT_EQ(r.status, 0);
  // The fixed part ends where the IEC figures begin, so the test ties down the order of the fields
  // and the design result but not the digits of the cross-check.
  EXPECT_EQ(r.out.rfind("{\"line\":2,\"tag\":\"\",\"mode\":\"cv\",\"status\":\"ok\",\"result\":"
                        "\"0.61\",\"unit\":\"\",\"kv\":\"0.53\",\"message\":\"\",\"input\":\"\","
                        "\"iec\":{\"result\":",
                        0),
            0u)
      << r.out;
  EXPECT_EQ(r.out.back(), '\n');
  // The first line break is also the last character, so the object stays on one line and the
  // output can be read line by line.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
}

}  // namespace
}  // namespace sizecli
