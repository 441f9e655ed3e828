// The IEC 60534-2-1 check on the main window's model: cases where the design's method and the
// standard disagree (valves of low xT at 30-45 % drops, high drops at xT 0.70, a condensing gas)
// are typed into the window, checked, and held against brevanto-size run as a process on the
// same case: the design's text, the standard's value, choking, and the verdict.
#include "check/IecCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/State.h"
#include "window/support/CorvaneFixture.h"

namespace window::test {
namespace {

using check::Verdict;

struct CheckCase {
  const char* name;
  const char* mode;  // flow, cv, drop
  const char* scfm;
  const char* cv;
  const char* psi;
  const char* pdPsi;
  const char* gas;
  const char* style;  // a valve style, or "typed" with xt
  const char* xt;
  Verdict verdict;
  bool iecChoked;
  bool designCaution;
  const char* refusal = "";  // a part of the standard's refusal, for a refused case
  // The valve's size and its pipes, mm ("" for none): reducers give Fp and xTP.
  const char* valveMm = "";
  const char* pipeInMm = "";
  const char* pipeOutMm = "";
};

void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

// brevanto-size's JSON line for the arguments; fails the test when it cannot be run.
std::string SizeJson(const std::string& args) {
  const std::string command = std::string(BREVANTO_SIZE) + " " + args + " --json 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::string out;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

// The text after "key": up to the next comma or brace, quotes removed.
std::string Field(const std::string& json, const std::string& key, size_t from = 0) {
  const size_t at = json.find("\"" + key + "\":", from);
  if (at == std::string::npos) return "<no " + key + ">";
  size_t begin = at + key.size() + 3;
  size_t end = json.find_first_of(",}", begin);
  std::string value = json.substr(begin, end - begin);
  if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

class IecCheckTest : public CorvaneTest, public ::testing::WithParamInterface<CheckCase> {
 protected:
  void Enter(const CheckCase& c) {
    const std::string mode = c.mode;
    StartUp(mode == "flow" ? frm.rbFlow : mode == "cv" ? frm.rbCV : frm.rbPd);
    Type(frm.txtPsi, c.psi);
    if (*c.scfm) Type(frm.txtScfm, c.scfm);
    if (*c.cv) Type(frm.txtCv, c.cv);
    if (*c.pdPsi) Type(frm.txtPdPsi, c.pdPsi);
  }
  std::string CaseArgs(const CheckCase& c) const {
    std::string a = std::string(c.mode) + " --inlet=" + c.psi + "psig --temp=70F";
    if (*c.scfm) a += std::string(" --flow=") + c.scfm + "scfm";
    if (*c.cv) a += std::string(" --cv=") + c.cv;
    if (*c.pdPsi) a += std::string(" --drop=") + c.pdPsi + "psi";
    return a;
  }
};

TEST_P(IecCheckTest, AgreesWithBrevantoSizeAndJudges) {
  const CheckCase& c = GetParam();
  Enter(c);
  check::CheckInputs in;
  in.gas = c.gas;
  in.style = c.style;
  in.xt = c.xt;
  in.valveMm = c.valveMm;
  in.pipeInMm = c.pipeInMm;
  in.pipeOutMm = c.pipeOutMm;
  const check::CheckOutcome o = check::Evaluate(frm, engine::State.calcType, in);

  EXPECT_EQ(o.verdict, c.verdict) << o.verdictText;
  EXPECT_EQ(o.design.caution, c.designCaution);

  // The design's part: the window's specific gravity, as the window's box holds it.
  const std::string design = SizeJson(CaseArgs(c) + " --sg=1.00 --method=design");
  EXPECT_EQ(o.design.resultText, Field(design, "result")) << design;
  EXPECT_EQ(o.design.caution, Field(design, "status") == "caution") << design;

  // The standard's part: the check's gas and valve.
  std::string xtArg = std::string(c.style) == check::kTypedXt ? std::string(" --xt=") + c.xt
                                                              : std::string(" --style=") + c.style;
  std::string pipingArgs;
  if (*c.valveMm) pipingArgs += std::string(" --valve-size=") + c.valveMm + "mm";
  if (*c.pipeInMm) pipingArgs += std::string(" --pipe-in=") + c.pipeInMm + "mm";
  if (*c.pipeOutMm) pipingArgs += std::string(" --pipe-out=") + c.pipeOutMm + "mm";
  const std::string iec =
      SizeJson(CaseArgs(c) + " --gas=\"" + c.gas + "\"" + xtArg + pipingArgs + " --method=iec");
  if (c.verdict == Verdict::Refused) {
    EXPECT_EQ(Field(iec, "iec"), "null") << iec;
    // The same reason as brevanto-size gives (after its "IEC 60534-2-1: ", where it has one).
    std::string reason = Field(iec, "message");
    const std::string prefix = "IEC 60534-2-1: ";
    if (reason.starts_with(prefix)) reason.erase(0, prefix.size());
    EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
    EXPECT_NE(o.verdictText.find(reason), std::string::npos) << o.verdictText;
    EXPECT_TRUE(o.lines.empty());
    return;
  }
  const size_t at = iec.find("\"iec\":");
  ASSERT_NE(at, std::string::npos) << iec;
  const double standard = std::stod(Field(iec, "result", at));
  EXPECT_NEAR(o.iecValue, standard, 1e-9 * standard) << iec;
  EXPECT_EQ(o.iec.choked, Field(iec, "choked", at) == "true") << iec;
  EXPECT_EQ(o.iec.choked, c.iecChoked);
  EXPECT_NEAR(o.iec.z, std::stod(Field(iec, "z", at)), 1e-12) << iec;
  // The reducers' factors, and the valve alone where there are none.
  EXPECT_NEAR(o.iec.fp, std::stod(Field(iec, "fp", at)), 1e-12) << iec;
  EXPECT_NEAR(o.iec.xtp, std::stod(Field(iec, "xtp", at)), 1e-12) << iec;
  EXPECT_EQ(o.iecCase.piping.has_value(), *c.pipeInMm || *c.pipeOutMm);
  if (o.iecCase.piping) {
    EXPECT_LT(o.iec.fp, 1);
  }

  // The difference from the two programs' own numbers, and the verdict that follows from it.
  const double designValue = std::stod(Field(design, "result"));
  ASSERT_TRUE(o.hasDifference);
  const double difference = (designValue - standard) / standard * 100;
  // The window's text has two decimals; the check's difference uses the unrounded value.
  EXPECT_NEAR(o.differencePercent, difference, 0.01 / designValue * 100 + 1e-9);
  const bool apart =
      std::fabs(o.differencePercent) > check::kDisagreePercent || o.iec.choked != o.design.caution;
  EXPECT_EQ(o.verdict == Verdict::Disagree, apart) << o.verdictText;
  if (o.iec.choked && !o.design.caution) {
    EXPECT_NE(o.verdictText.find("design shows no caution"), std::string::npos) << o.verdictText;
  }
  if (!o.iec.choked && o.design.caution) {
    EXPECT_NE(o.verdictText.find("not choked"), std::string::npos) << o.verdictText;
  }
}

// Air at 70 F with the window's SG 1.00. Drops of 15-60 % of the absolute inlet (100 psig =
// 114.696 psia) through valves of low xT, high drops through xT 0.70, and propane at an inlet
// above its saturation pressure (about 8.5 bar a at 70 F).
INSTANTIATE_TEST_SUITE_P(
    Cases, IecCheckTest,
    ::testing::Values(
        // Valves of low xT at 33-45 % drops: choked by the standard, no caution by the design.
        CheckCase{"ButterflyCv40", "cv", "500", "", "100", "45.88", "air", "butterfly", "",
                  Verdict::Disagree, true, false},
        CheckCase{"SegmentedBallCv33", "cv", "500", "", "100", "37.85", "air", "segmented-ball", "",
                  Verdict::Disagree, true, false},
        CheckCase{"TypedXt025Flow45", "flow", "", "10", "100", "51.61", "air", "typed", "0.25",
                  Verdict::Disagree, true, false},
        CheckCase{"BallDrop", "drop", "500", "12", "100", "", "nitrogen", "ball", "",
                  Verdict::Disagree, false, false},
        // More flow than the valve passes choked: the design still gives a drop.
        CheckCase{"BallDropBeyondChoke", "drop", "600", "12", "100", "", "nitrogen", "ball", "",
                  Verdict::Refused, false, false, "above what the valve passes when choked"},
        // xT 0.70: close at small drops, apart beyond 5 % from about 30 %, and the design's
        // caution above 50 % where the standard does not choke.
        CheckCase{"GlobeCv5", "cv", "500", "", "100", "5.73", "air", "globe-vport", "",
                  Verdict::Agree, false, false},
        CheckCase{"GlobeCv15", "cv", "500", "", "100", "17.20", "air", "globe-vport", "",
                  Verdict::Agree, false, false},
        CheckCase{"GlobeCv30", "cv", "500", "", "100", "34.41", "air", "globe-vport", "",
                  Verdict::Disagree, false, false},
        CheckCase{"GlobeFlow60", "flow", "", "10", "100", "68.82", "air", "typed", "0.70",
                  Verdict::Disagree, false, true},
        CheckCase{"GlobeCv60", "cv", "500", "", "100", "68.82", "air", "typed", "0.70",
                  Verdict::Disagree, false, true},
        // The window's SG 1.00 against methane's molar mass.
        CheckCase{"MethaneCv20", "cv", "500", "", "100", "22.94", "methane", "globe-vport", "",
                  Verdict::Disagree, false, false},
        // Reducers: a butterfly valve of 80 mm in a 150 mm line chokes earlier still (xTP
        // above xT, Fp below 1) and needs a larger CV; a globe valve of 50 mm between a 100 mm
        // inlet and an outlet of its own size; the flow through a valve in a larger line.
        CheckCase{"ButterflyCv40Reducers", "cv", "500", "", "100", "45.88", "air", "butterfly", "",
                  Verdict::Disagree, true, false, "", "80", "150", "150"},
        CheckCase{"GlobeCv30InletReducer", "cv", "500", "", "100", "34.41", "air", "globe-vport",
                  "", Verdict::Disagree, false, false, "", "50", "100", ""},
        // (where the reducers alone take the design more than 5 % above the standard).
        CheckCase{"GlobeFlow15Reducers", "flow", "", "10", "100", "17.20", "air", "globe", "",
                  Verdict::Disagree, false, false, "", "25", "50", "50"},
        // A condensing gas is refused with the reason.
        CheckCase{"PropaneCondenses", "cv", "500", "", "150", "20", "propane", "globe", "",
                  Verdict::Refused, false, false,
                  "is a liquid at the inlet: at 21.11 C it condenses above"}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

class IecCheckWindowTest : public CorvaneTest {};

// The valve's size and its pipes: a pipe wants the valve's size; a size must be a length; a pipe
// smaller than the valve is the standard's refusal; a valve's size alone means no reducers.
TEST_F(IecCheckWindowTest, PipingIsCheckedBeforeUse) {
  StartUp(frm.rbCV);
  Type(frm.txtScfm, "500");
  Type(frm.txtPsi, "100");
  Type(frm.txtPdPsi, "17.20");
  struct Row {
    const char* valve;
    const char* inlet;
    const char* outlet;
    Verdict verdict;
    const char* says;
    bool piped;
  };
  const Row rows[] = {
      {"", "100", "", Verdict::Refused, "type the valve's size with its pipes", false},
      {"0", "", "", Verdict::Refused, "valve's size must be a length above 0 mm", false},
      {"50", "", "0", Verdict::Refused, "outlet pipe must be a length above 0 mm", false},
      {"80", "50", "", Verdict::Refused, "the inlet pipe must be at least the valve's size", true},
      {"50", "", "", Verdict::Agree, "agree", false},
      {"50", "", "100", Verdict::Agree, "agree", true},
  };
  for (const Row& r : rows) {
    check::CheckInputs in;
    in.style = "globe";
    in.valveMm = r.valve;
    in.pipeInMm = r.inlet;
    in.pipeOutMm = r.outlet;
    const check::CheckOutcome o = check::Evaluate(frm, engine::State.calcType, in);
    EXPECT_EQ(o.verdict, r.verdict) << r.says << ": " << o.verdictText;
    EXPECT_NE(o.verdictText.find(r.says), std::string::npos) << o.verdictText;
    EXPECT_EQ(o.iecCase.piping.has_value(), r.piped) << r.says;
    if (r.piped && o.iec.sized) {
      // An outlet expander alone raises Fp above 1 (its Bernoulli coefficient recovers more
      // than its loss), and the record names the pipes.
      EXPECT_GT(o.iec.fp, 1);
      EXPECT_EQ(o.pipingText, "50 mm valve, pipes 50 mm in, 100 mm out");
    }
  }
}

// The check reads the boxes and writes nothing: no box, colour or working value changes.
TEST_F(IecCheckWindowTest, LeavesTheWindowAsItWas) {
  StartUp(frm.rbCV);
  Type(frm.txtScfm, "500");
  Type(frm.txtPsi, "100");
  Type(frm.txtPdPsi, "45.88");
  std::vector<std::string> before;
  for (platform::EntryField* f : frm.All()) before.push_back(f->GetText());
  const engine::CalculatorState state = engine::State;
  int changes = 0;
  for (platform::EntryField* f : frm.All()) {
    auto previous = f->OnChange;
    f->OnChange = [&changes, previous](platform::Component& s) {
      ++changes;
      if (previous) previous(s);
    };
  }
  check::CheckInputs in;
  const check::CheckOutcome o = check::Evaluate(frm, engine::State.calcType, in);
  EXPECT_EQ(o.verdict, Verdict::Disagree) << o.verdictText;
  EXPECT_EQ(changes, 0);
  std::vector<std::string> after;
  for (platform::EntryField* f : frm.All()) after.push_back(f->GetText());
  EXPECT_EQ(after, before);
  EXPECT_EQ(engine::State.FlowScfh, state.FlowScfh);
  EXPECT_EQ(engine::State.DropPsi, state.DropPsi);
  EXPECT_TRUE(dialogs.shown.empty());
}

// The check's own inputs: what it says when they cannot be used, or the window's case is short.
TEST_F(IecCheckWindowTest, SaysWhatIsMissingOrWrong) {
  StartUp(frm.rbCV);
  Type(frm.txtScfm, "500");
  Type(frm.txtPsi, "100");
  struct Row {
    const char* gas;
    const char* molarMass;
    const char* tc;
    const char* style;
    const char* xt;
    check::ZChoice z;
    const char* zText;
    Verdict verdict;
    const char* says;
  };
  const Row rows[] = {
      {"air", "", "", "globe", "", check::ZChoice::PengRobinson, "", Verdict::Incomplete,
       "Waiting for a pressure drop"},
      {"typed", "", "", "globe", "", check::ZChoice::PengRobinson, "", Verdict::Refused,
       "molar mass"},
      {"typed", "44.1", "370", "globe", "", check::ZChoice::PengRobinson, "", Verdict::Refused,
       "together, or none"},
      {"air", "", "", "typed", "1.5", check::ZChoice::PengRobinson, "", Verdict::Refused,
       "xT must lie"},
      {"air", "", "", "globe", "", check::ZChoice::Typed, "9", Verdict::Refused, "Z must lie"},
      {"xenon", "", "", "globe", "", check::ZChoice::PengRobinson, "", Verdict::Refused,
       "unknown gas"},
  };
  for (const Row& r : rows) {
    check::CheckInputs in;
    in.gas = r.gas;
    in.molarMass = r.molarMass;
    in.tcKelvin = r.tc;
    in.style = r.style;
    in.xt = r.xt;
    in.zChoice = r.z;
    in.z = r.zText;
    const check::CheckOutcome o = check::Evaluate(frm, engine::State.calcType, in);
    EXPECT_EQ(o.verdict, r.verdict) << r.says << ": " << o.verdictText;
    EXPECT_NE(o.verdictText.find(r.says), std::string::npos) << o.verdictText;
  }
}

// A typed gas with its critical constants is sized by Peng-Robinson like the table's own.
TEST_F(IecCheckWindowTest, TypedGasMatchesTheTable) {
  StartUp(frm.rbCV);
  Type(frm.txtScfm, "500");
  Type(frm.txtPsi, "100");
  Type(frm.txtPdPsi, "22.94");
  check::CheckInputs table;
  table.gas = "carbon dioxide";
  check::CheckInputs typed = table;
  typed.gas = check::kTypedGas;
  typed.molarMass = "44.01";
  typed.gamma = "1.289";
  typed.tcKelvin = "304.12";
  typed.pcBar = "73.74";
  typed.acentric = "0.225";
  const check::CheckOutcome a = check::Evaluate(frm, engine::State.calcType, table);
  const check::CheckOutcome b = check::Evaluate(frm, engine::State.calcType, typed);
  ASSERT_TRUE(a.iec.sized && b.iec.sized) << a.verdictText << b.verdictText;
  EXPECT_NEAR(b.iec.cv, a.iec.cv, 1e-3 * a.iec.cv);
  EXPECT_EQ(b.iec.zSource, standards::ZSource::PengRobinson);
  EXPECT_LT(b.iec.z, 0.99);
}

// The verdict as a wrapping window shows it: the blanks that would part a number from its unit,
// its symbol or the word it reads with are no-break spaces ("~" below); every other blank stays.
TEST(KeepNumbersWithTheirWords, JoinsANumberToItsNeighboursOnly) {
  struct Row {
    const char* text;
    const char* shown;
  };
  const Row rows[] = {
      {"differs by -29.8 %, more than 5 %: a valve", "differs by~-29.8~%, more than~5~%: a valve"},
      {"(x 0.400 reaches Fy xT 0.350), but the", "(x~0.400~reaches Fy xT~0.350), but the"},
      {"agree within 5 % (+1.2 %).", "agree within~5~%~(+1.2~%)."},
      {"a liquid at 12.3 bar a, below", "a liquid at~12.3~bar~a, below"},
      {"at 2 bar above the", "at~2~bar above the"},
      {"by IEC 60534-2-1 with", "by IEC~60534-2-1~with"},
      {"Waiting for a flow in the main window.", "Waiting for a flow in the main window."},
      {" 5 ", " 5 "},
      {"5", "5"},
      {"", ""},
  };
  for (const Row& r : rows) {
    std::string expected = r.shown;
    for (size_t at = expected.find('~'); at != std::string::npos; at = expected.find('~', at))
      expected.replace(at, 1, "\xC2\xA0");
    EXPECT_EQ(check::KeepNumbersWithTheirWords(r.text), expected) << r.text;
  }
}

}  // namespace
}  // namespace window::test
