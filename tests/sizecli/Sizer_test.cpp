// One case through the sizer: the design method, the cross-check and what they refuse.
#include "sizecli/Sizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/UnitMath.h"

namespace sizecli {
namespace {

// Without this a failing parameter would be printed as raw bytes. The overload is found through
// the namespace of the case type, and its constraint limits it to types with a name.
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// ---------------------------------------------------------------------------------------------
// One case through the sizer.

class SizerTest : public ::testing::Test {
 protected:
  // The engine is prepared for each test anew, so the order in which tests run, or running one
  // alone, makes no difference.
  void SetUp() override { PrepareEngine(); }
  // Sizes with the default units and, unless told otherwise, both methods. A test that needs other
  // column units or result units has to call SizeCase itself. The case holds views, so buffers
  // passed in must live until this returns.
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
  // The Kv is taken from the unrounded CV, which the tolerance of 1e-12 requires; the two-decimal
  // text would be far too coarse.
  EXPECT_NEAR(r.iec.sizing.kv, r.iec.value * 0.865, 1e-12);
  EXPECT_TRUE(r.iec.hasDifference);
}

TEST_F(SizerTest, TheSameCaseInOtherUnitsGivesTheSameResult) {
  // 100 psig = 689.4757 kPag, 10 psi = 68.94757 kPa, 70 F = 21.1111 C, 20 scfm in lpm.
  const CaseOutcome r = Size({.mode = engine::CalcType::ctCV,
                              .flow = "566.33693184lpm",
                              .sg = "1",
                              .inlet = "689.4757293168kPag",
                              .drop = "0.6894757293168bar",
                              .temp = "294.26111111111111K"});
  EXPECT_EQ(r.text, "0.61");
  // Two decimals would still read 0.61 after an error of a few thousandths, so the unrounded value
  // is held as well.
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
  // Checks where Z came from, since a Z given by the user could have the same value.
  EXPECT_EQ(r.iec.sizing.zSource, standards::ZSource::PengRobinson);
  // Methane at 300 K and 50 bar: the Peng-Robinson cubic's vapour root, 0.90177 (solved
  // separately with a polynomial root finder); the real gas is near 0.92.
  EXPECT_NEAR(r.iec.sizing.z, 0.90177, 1e-5);
  // The result holds the factor gamma / 1.4 and not gamma, so multiplying by 1.4 gives back
  // methane's 1.304.
  EXPECT_NEAR(r.iec.sizing.fgamma * 1.4, 1.304, 1e-9);
}

struct BadInputCase {
  const char* name;
  CaseText in;
  Status status;
  const char* input;
  // Owns its text, since NotANumber returns a temporary string; a pointer into that would dangle
  // once the table is built.
  std::string message;
};

// Joins the sizer fixture with a parameter through the interface class, so that ::testing::Test is
// a base just once.
class SizerBadInputTest : public SizerTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(SizerBadInputTest, NamesTheInput) {
  const BadInputCase& c = GetParam();
  const CaseOutcome r = Size(c.in);
  // Compares the characters and not the pointers. The name must match the input to blame, which
  // for a conflict between two inputs is one of the pair, such as gas for sg and gas.
  EXPECT_EQ(r.status, c.status);
  EXPECT_STREQ(r.input, c.input);
  EXPECT_EQ(r.message, c.message);
  EXPECT_FALSE(r.hasResult);
}

// A case that sizes cleanly, in the default units. The rows below change as little of it as they
// can, so the expected message can come only from that change.
const CaseText kGood{.mode = engine::CalcType::ctCV,
                     .flow = "20",
                     .sg = "1",
                     .inlet = "100",
                     .drop = "10",
                     .temp = "70"};

// Works on a copy, so one call can be nested in another to set two or three fields. The value is
// kept as a view, which is fine for the literals passed here.
CaseText With(CaseText t, std::string_view CaseText::*field, std::string_view value) {
  t.*field = value;
  return t;
}

// Starts with the quote that closes the rejected text.
constexpr const char* kNotANumber = "' is not a number";

// Repeats the text as typed, unit included: for "1.2.3barg" the message is "'1.2.3barg' is not a
// number".
std::string NotANumber(const char* text) {
  return "'" + std::string(text) + kNotANumber;
}

// One rule for every input: blanks around a value do not count, names ignore case, and a text
// that cannot be read is refused as invalid, naming the input.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SizerBadInputTest,
    ::testing::Values(
        BadInputCase{"UnknownFlowUnit", With(kGood, &CaseText::flow, "20gpm"), Status::Invalid,
                     "flow",
                     "unknown unit 'gpm' in '20gpm' (units: scfm, scfh, m3/min, lpm, lps, "
                     "Nm3/h, Sm3/h, MMSCFD, kg/h, kg/s, lb/h, Am3/h, acfm)"},
        BadInputCase{"UnknownGas", With(With(kGood, &CaseText::sg, ""), &CaseText::gas, "xenon"),
                     Status::Invalid, "gas",
                     "unknown gas 'xenon' (gases: air, nitrogen, oxygen, carbon dioxide, "
                     "methane, natural gas, hydrogen, helium, argon, propane, ethane, butane, "
                     "ethylene, ammonia, hydrogen sulfide)"},
        BadInputCase{"SgAndGas", With(kGood, &CaseText::gas, "air"), Status::Invalid, "gas",
                     "give one of sg, gas and mw, not two"},
        BadInputCase{"XtAndStyle",
                     With(With(kGood, &CaseText::xt, "0.5"), &CaseText::style, "ball"),
                     Status::Invalid, "style", "give xt or style, not both"},
        BadInputCase{"SoughtQuantityGiven", With(kGood, &CaseText::cv, "1"), Status::Invalid, "cv",
                     "cv mode computes the cv; leave it empty"},
        BadInputCase{"UnknownStyle", With(kGood, &CaseText::style, "gate"), Status::Invalid,
                     "style",
                     "unknown valve style 'gate' (styles: globe, globe-close, globe-cage, "
                     "globe-vport, globe-double, angle, angle-venturi, ball, segmented-ball, "
                     "butterfly, butterfly-60, butterfly-fluted, butterfly-eccentric, "
                     "eccentric-plug)"},
        BadInputCase{"XtNotANumber", With(kGood, &CaseText::xt, "high"), Status::Invalid, "xt",
                     "'high' is not a number"},
        BadInputCase{"XtAboveOne", With(kGood, &CaseText::xt, "1.5"), Status::Invalid, "xt",
                     "xt must lie above 0 and at most 1"},
        BadInputCase{"XtZero", With(kGood, &CaseText::xt, "0"), Status::Invalid, "xt",
                     "xt must lie above 0 and at most 1"},
        BadInputCase{"ZZero", With(kGood, &CaseText::z, "0"), Status::Invalid, "z",
                     "z must lie between 0.05 and 5"},
        BadInputCase{"ZAbsurd", With(kGood, &CaseText::z, "1e-300"), Status::Invalid, "z",
                     "z must lie between 0.05 and 5"},
        BadInputCase{"SgLetters", With(kGood, &CaseText::sg, "abc"), Status::Invalid, "sg",
                     NotANumber("abc")},
        BadInputCase{"InletNotANumber", With(kGood, &CaseText::inlet, "1.2.3barg"), Status::Invalid,
                     "inlet", NotANumber("1.2.3barg")},
        BadInputCase{"FlowNan", With(kGood, &CaseText::flow, "nan"), Status::Invalid, "flow",
                     NotANumber("nan")},
        BadInputCase{"FlowInfinity", With(kGood, &CaseText::flow, "inf"), Status::Invalid, "flow",
                     NotANumber("inf")},
        BadInputCase{"FlowHexadecimal", With(kGood, &CaseText::flow, "0x10"), Status::Invalid,
                     "flow", NotANumber("0x10")},
        BadInputCase{"TemperatureDash", With(kGood, &CaseText::temp, "-"), Status::Invalid, "temp",
                     NotANumber("-")},
        BadInputCase{"TemperatureBeyondRange", With(kGood, &CaseText::temp, "1e308C"),
                     Status::Invalid, "temp", "'1e308C' is beyond the range of numbers"},
        BadInputCase{"ValveBiggerThanItsPipe",
                     With(With(kGood, &CaseText::valveSize, "3in"), &CaseText::pipe, "50mm"),
                     Status::Invalid, "pipe",
                     "pipe must be at least valve-size (a valve bigger than its pipe has no "
                     "reducer to size)"},
        BadInputCase{"ValveBiggerThanItsOutletPipe",
                     With(With(With(kGood, &CaseText::valveSize, "80"), &CaseText::pipeIn, "100"),
                          &CaseText::pipeOut, "0.05m"),
                     Status::Invalid, "pipe-out",
                     "pipe-out must be at least valve-size (a valve bigger than its pipe has no "
                     "reducer to size)"},
        BadInputCase{"PipeWithoutValve", With(kGood, &CaseText::pipeIn, "100"), Status::Invalid,
                     "pipe-in", "pipe-in needs valve-size, the valve's own size"},
        BadInputCase{"ValveWithoutPipe", With(kGood, &CaseText::valveSize, "50"), Status::Invalid,
                     "valve-size", "valve-size needs pipe, or pipe-in and pipe-out"},
        BadInputCase{"PipeAndPipeIn",
                     With(With(With(kGood, &CaseText::valveSize, "50"), &CaseText::pipe, "80"),
                          &CaseText::pipeIn, "100"),
                     Status::Invalid, "pipe", "give pipe, or pipe-in and pipe-out, not both"},
        BadInputCase{"ValveSizeZero",
                     With(With(kGood, &CaseText::valveSize, "0"), &CaseText::pipe, "80"),
                     Status::Invalid, "valve-size", "valve-size must be above 0"},
        BadInputCase{"UnknownLengthUnit",
                     With(With(kGood, &CaseText::valveSize, "2ft"), &CaseText::pipe, "80"),
                     Status::Invalid, "valve-size",
                     "unknown unit 'ft' in '2ft' (units: mm, in, m)"},
        // A number the window reads but cannot hold in SCFH: the window's own warning.
        BadInputCase{"FlowOverflowsAsTheWindowDoes", With(kGood, &CaseText::flow, "1e307"),
                     Status::Warning, "flow",
                     "An invalid (non numeric) value has been entered. - Check that all entries "
                     "are numbers only."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SizerTest, BlanksAroundValuesAndTheCaseOfNamesDoNotCount) {
  CaseText t = kGood;
  // The specific gravity has to go before a gas is named, since the two together are refused.
  t.sg = "";
  t.gas = " Nitrogen\t";
  t.style = " BALL ";
  t.flow = " 20 scfm ";
  t.inlet = "\t100 PSIG";
  const CaseOutcome r = Size(t);
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  // The xT of 0.42 belongs to the ball style, so the padded, upper case name was really found and
  // not ignored.
  EXPECT_DOUBLE_EQ(r.iec.sizing.xt, 0.42);
  // The mode word follows the same rule as the values: blanks and upper case do not matter.
  EXPECT_EQ(ParseMode(" CV "), engine::CalcType::ctCV);
  EXPECT_EQ(ParseMode("Drop"), engine::CalcType::ctPd);
}

// With the IEC method alone, the outlet need only stay above zero absolute: the design's rule
// that the drop stays within the gauge inlet is the design's own.
TEST_F(SizerTest, TheIecMethodAloneSizesASubAtmosphericOutlet) {
  CaseText t = kGood;
  t.inlet = "5";  // 19.696 psia
  t.drop = "10";  // outlet 9.696 psia
  // A drop of 10 psi is more than the 5 psi of gauge inlet pressure, so the design method refuses
  // the case that the IEC method sizes next.
  EXPECT_EQ(Size(t, Method::Design).status, Status::Warning);
  const CaseOutcome iec = Size(t, Method::Iec);
  ASSERT_EQ(iec.status, Status::Ok) << iec.message;
  EXPECT_TRUE(iec.iec.done);
  // 19.696 - 20 = -0.304 psia, which no gas can have. The inputs are readable, so the refusal is
  // the method's and has the status Error, not Invalid.
  t.drop = "20";  // outlet below zero absolute
  const CaseOutcome below = Size(t, Method::Iec);
  EXPECT_EQ(below.status, Status::Error);
  EXPECT_EQ(below.message,
            "IEC 60534-2-1: the pressure drop must be above 0 and leave an outlet pressure above "
            "0 absolute");
}

// A drop typed in % reaches the design method as the window's box makes it (two decimals of
// psi) and the IEC method exactly.
TEST_F(SizerTest, APercentDropIsExactForTheIecMethod) {
  CaseText t = kGood;
  // The percentage is taken of the absolute inlet pressure: 0.1 percent of 100 + 14.696 psia, not
  // of the 100 psig typed.
  t.drop = "0.1%";  // 0.114696 psi; the window's box holds 0.11
  const CaseOutcome percent = Size(t);
  t.drop = "0.114696";
  const CaseOutcome psi = Size(t);
  ASSERT_TRUE(percent.iec.done && psi.iec.done);
  EXPECT_NEAR(percent.iec.value, psi.iec.value, psi.iec.value * 1e-12);
  // The CV goes roughly with one over the square root of the drop. Using 0.11 instead of 0.114696
  // psi raises it by about 2 percent, enough to change the two-decimal text.
  EXPECT_NE(percent.text, psi.text);  // the design method sees 0.11 psi, as the window does
}

// A mass flow and an actual flow become the standard flow both methods take, stated in the
// outcome; an outlet pressure gives the drop.
TEST_F(SizerTest, MassActualFlowsAndAnOutletPressure) {
  const CaseText standard{.mode = engine::CalcType::ctCV,
                          .flow = "100Nm3/h",
                          .gas = "methane",
                          .inlet = "10bara",
                          .drop = "1bar",
                          .temp = "20C"};
  const CaseOutcome base = Size(standard);
  // Comes to about 1.2393 mol/s. The same amount of gas is then written as a mass, about 71.58
  // kg/h, and as a volume at the inlet, about 10.87 x Z m3/h, so the three cases must give the
  // same CV.
  ASSERT_EQ(base.status, Status::Ok) << base.message;
  // 100 Nm3/h of methane: 100 x 101325 / (R x 273.15) / 3600 mol/s x 16.043 g/mol.
  const double molPerS = 100 * 101325 / (8.31446261815324 * 273.15) / 3600;
  char mass[32], actual[32];
  // Seventeen significant digits bring a double back unchanged, so the text adds no error to the
  // comparison at 1e-12. The volume below needs the Z of the base case, so that case must have
  // been sized first.
  std::snprintf(mass, sizeof mass, "%.17gkg/h", molPerS * 16.043e-3 * 3600);
  // At the inlet: n Z R T / p1, with the equation of state's Z.
  std::snprintf(actual, sizeof actual, "%.17gAm3/h",
                molPerS * base.iec.sizing.z * 8.31446261815324 * 293.15 / 1e6 * 3600);
  for (const char* flow : {mass, actual}) {
    CaseText t = standard;
    // The field only views the buffer, which stays alive to the end of the test.
    t.flow = flow;
    const CaseOutcome r = Size(t);
    ASSERT_EQ(r.status, Status::Ok) << flow << ": " << r.message;
    EXPECT_NEAR(r.iec.value, base.iec.value, base.iec.value * 1e-12) << flow;
    EXPECT_EQ(r.text, base.text) << flow;
    EXPECT_NE(r.flowTaken.find(" scfm ("), std::string::npos) << r.flowTaken;
  }
  CaseText outlet = standard;
  // Emptied because drop and outlet exclude each other; 10 bara in and 9 bara out is the drop of 1
  // bar of the base case.
  outlet.drop = "";
  outlet.outlet = "9bara";
  const CaseOutcome r = Size(outlet);
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_NEAR(r.iec.value, base.iec.value, base.iec.value * 1e-12);
  outlet.drop = "1bar";
  EXPECT_EQ(Size(outlet).message, "give drop or outlet, not both");
  // Turning a mass into a standard volume needs the molar mass. With the gas emptied, nothing in
  // the case supplies one, so the flow cannot be converted.
  CaseText noGas = standard;
  noGas.gas = "";
  noGas.flow = "100kg/h";
  EXPECT_EQ(Size(noGas).message, "a mass flow needs sg, gas or mw");
}

// A flow result in any flow unit: size the CV from a flow written in that unit, then the flow
// through that CV comes back in the unit, by both methods, through the same M, or Z, p1 and T1
// as the flow given (the outcome states the same basis both ways).
TEST_F(SizerTest, AFlowResultInEveryFlowUnitComesBack) {
  // The bases leave mode and flow unset, so one base serves for both directions. The three of them
  // cover the three sources of Z: equation of state, given by the user, and ideal.
  struct Gas {
    const char* name;
    CaseText base;
    standards::ZSource zSource;
  };
  const Gas gases[] = {
      {"MethaneByTheEquationOfState",
       {.gas = "methane", .inlet = "10bara", .drop = "1bar", .temp = "20C"},
       standards::ZSource::PengRobinson},
      {"SgWithZGiven",
       {.sg = "0.8", .inlet = "150psig", .drop = "12psi", .temp = "80F", .z = "0.93"},
       standards::ZSource::Given},
      {"SgIdeal",
       {.sg = "0.6", .inlet = "7barg", .drop = "40kPa", .temp = "-5C"},
       standards::ZSource::IdealGas},
  };
  constexpr double kGiven = 123.456;
  for (const Gas& g : gases) {
    for (const Unit& u : standards::Units(Quantity::Flow)) {
      const std::string where = std::string(g.name) + " in " + std::string(u.name);
      // std::to_string writes six decimals, "123.456000", which reads back as the same number. A
      // value with more decimals would be cut here and fail the 1e-12 comparison.
      const std::string flow = std::to_string(kGiven) + std::string(u.name);
      CaseText cv = g.base;
      cv.mode = engine::CalcType::ctCV;
      cv.flow = flow;
      const CaseOutcome sized = Size(cv);
      ASSERT_EQ(sized.status, Status::Ok) << where << ": " << sized.message;
      ASSERT_TRUE(sized.iec.done) << where;
      // Each method must get back its own CV. The two differ slightly, so the design CV fed to the
      // IEC method would not return the flow it came from.
      char designCv[32], iecCv[32];
      std::snprintf(designCv, sizeof designCv, "%.17g", sized.value);
      std::snprintf(iecCv, sizeof iecCv, "%.17g", sized.iec.value);
      // The mode is not set: a case without one asks for the flow, as the empty flow and the given
      // CV require.
      CaseText back = g.base;
      back.flowUnit = u.name;
      back.cv = designCv;
      const CaseOutcome design = Size(back);
      back.cv = iecCv;
      const CaseOutcome iec = Size(back);
      // Both runs compute both methods, but only the design result of the first and the IEC result
      // of the second are compared with the flow given.
      ASSERT_TRUE(design.hasValueAs && iec.iec.done) << where << ": " << design.message;
      EXPECT_EQ(design.unitAs, u.name) << where;
      EXPECT_NEAR(design.valueAs, kGiven, kGiven * 1e-12) << where;
      EXPECT_NEAR(iec.iec.valueAs, kGiven, kGiven * 1e-12) << where;
      // Plain flow units convert by a factor alone, without the molar mass or the inlet state, so
      // there is no basis to report and the remaining checks do not apply.
      if (u.kind == standards::UnitKind::Plain) {
        EXPECT_EQ(design.basisAs, "") << where;
        continue;
      }
      // Takes the text from the opening bracket to the end, so the basis stated for the flow going
      // in must match the one stated for the result coming out, word for word. A text without a
      // bracket would make substr throw.
      EXPECT_EQ(sized.flowTaken.substr(sized.flowTaken.find('(')), "(" + design.basisAs + ")")
          << where;
      if (u.kind == standards::UnitKind::ActualFlow) {
        EXPECT_EQ(design.zSource, g.zSource) << where;
        // Exact equality is meant: the conversion must use the very Z of the sizing, not one
        // worked out again from slightly different inputs.
        EXPECT_EQ(design.basis.z, iec.iec.sizing.z) << where << ": the IEC method's own Z";
      }
    }
  }
  // No result where the gas is a liquid at the inlet: there is no Z for an actual flow there.
  const CaseOutcome liquid = Size({.mode = engine::CalcType::ctFlow,
                                   .cv = "1",
                                   .gas = "propane",
                                   .inlet = "20bara",
                                   .drop = "1%",
                                   .temp = "20C",
                                   .flowUnit = "acfm"});
  // At 20 C propane condenses above 8.362 bar a, so at 20 bara it is a liquid, and neither the
  // sizing nor the conversion to acfm may give a number.
  EXPECT_EQ(liquid.status, Status::Error);
  EXPECT_FALSE(liquid.hasValueAs || liquid.iec.done);
  EXPECT_EQ(liquid.basisAs, "");
}

// A gas not in the table: by mw and gamma, with critical constants for Z and the phase.
TEST_F(SizerTest, AGasGivenByItsProperties) {
  const CaseText named{.mode = engine::CalcType::ctCV,
                       .flow = "100Nm3/h",
                       .gas = "methane",
                       .inlet = "50bara",
                       .drop = "5bar",
                       .temp = "300K"};
  // The gas name has to go, since a gas and an mw exclude each other. The values are methane's,
  // with the critical point in kelvin and bar, so the result must agree with the named gas to
  // 1e-12.
  CaseText custom = named;
  custom.gas = "";
  custom.mw = "16.043";
  custom.gamma = "1.304";
  custom.tc = "190.56";
  custom.pc = "45.99";
  custom.omega = "0.011";
  const CaseOutcome a = Size(named), b = Size(custom);
  ASSERT_EQ(b.status, Status::Ok) << b.message;
  EXPECT_EQ(b.text, a.text);
  EXPECT_NEAR(b.iec.value, a.iec.value, a.iec.value * 1e-12);
  // The steps from here change the same case one after another, so their order matters. First
  // omega alone is missing, which is refused, because the equation of state needs the three
  // constants together.
  custom.omega = "";
  EXPECT_EQ(Size(custom).message, "give tc, pc and omega together");
  // With the three constants empty the case is complete again, but Z falls back to that of an
  // ideal gas. There is no error, only another source.
  custom.tc = custom.pc = "";
  const CaseOutcome ideal = Size(custom);
  EXPECT_EQ(ideal.iec.sizing.zSource, standards::ZSource::IdealGas);
  // No table entry supplies gamma when a gas is given by its mw, so it cannot be left out.
  custom.gamma = "";
  EXPECT_EQ(Size(custom).message, "a gas given by mw needs its gamma (cp/cv) too");
}

// The direct path for plain decimals reads exactly as the window's reader does.
TEST_F(SizerTest, NumbersReadAsTheWindowReadsThem) {
  std::mt19937_64 rng(534);
  // Characters that occur in numbers, and a blank, so random picks give many texts that are nearly
  // valid, such as two points or a lone e. Lengths start at 0, so the empty text is tried too.
  const std::string alphabet = "0123456789.-+eE ";
  std::uniform_int_distribution<size_t> length(0, 24), pick(0, alphabet.size() - 1);
  std::uniform_real_distribution<double> exponent(-8, 12);
  auto check = [](const std::string& text) {
    std::optional<double> want = engine::TryTextToNumber(text);
    // The window's reader may return an infinity for a huge exponent, which ReadNumber refuses, so
    // such a result counts as no number on the expected side.
    if (want && !std::isfinite(*want)) want.reset();
    const std::optional<double> got = ReadNumber(text);
    ASSERT_EQ(got.has_value(), want.has_value()) << "'" << text << "'";
    if (got) {
      EXPECT_EQ(*got, *want) << "'" << text << "'";
      // -0 and 0 compare equal, so the sign is compared separately.
      EXPECT_EQ(std::signbit(*got), std::signbit(*want)) << "'" << text << "'";
    }
  };
  for (int i = 0; i < 100000; ++i) {
    std::string text(length(rng), ' ');
    for (char& c : text) c = alphabet[pick(rng)];
    check(text);
    char number[64];
    // Sizes run from 1e-8 to 1e12, and one number in three is negative. Odd rounds write 17
    // digits, even rounds two decimals, so a tiny negative value becomes "-0.00" and tests the
    // sign of zero.
    std::snprintf(number, sizeof number, i % 2 ? "%.17g" : "%.2f",
                  (i % 3 ? 1 : -1) * std::pow(10.0, exponent(rng)));
    check(number);
  }
  // Fixed texts for the edges: a point without digits on one side, more digits than 64 bits can
  // hold, and 9007199254740993, which is 2^53 + 1 and lies exactly between two doubles, so it must
  // round to the even one, 9007199254740992.
  for (const char* text : {"0", "-0", "00.50", "1.", ".5", "-.5", "123456789012345678901234567890",
                           "0.1000000000000000055511151231257827", "9007199254740993"})
    check(text);
}

// A named gas that is a liquid at the inlet is sized by neither method.
TEST_F(SizerTest, ACondensedGasIsRefusedWithItsSaturationPressure) {
  const CaseText propane{.mode = engine::CalcType::ctCV,
                         .flow = "100",
                         .gas = "propane",
                         .inlet = "20bara",
                         .drop = "1%",
                         .temp = "20C"};
  // The check on the phase must not depend on the method chosen, so each is tried alone and then
  // both together, with the same message expected.
  for (Method m : {Method::Design, Method::Iec, Method::Both}) {
    const CaseOutcome r = Size(propane, m);
    EXPECT_EQ(r.status, Status::Error);
    EXPECT_FALSE(r.hasResult);
    EXPECT_FALSE(r.iec.done);
    EXPECT_STREQ(r.input, "gas");
    EXPECT_EQ(r.message,
              "propane is a liquid at the inlet: at 20.00 C it condenses above 8.362 bar a "
              "(Peng-Robinson saturation pressure); no gas sizing");
  }
  CaseText vapour = propane;
  // The same gas at the same temperature, but 5 bara is below the 8.362 bar a at which it
  // condenses, so it is sized as a gas.
  vapour.inlet = "5bara";
  const CaseOutcome r = Size(vapour);
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_EQ(r.iec.sizing.phase, standards::Phase::Gas);
}

// A valve between reducers: the IEC method takes Fp and xTP from the sizes in any length unit;
// the design method has no piping factor, so it does not take them.
TEST_F(SizerTest, PipingGivesTheIecMethodFpAndXtp) {
  const CaseText bare{.mode = engine::CalcType::ctCV,
                      .flow = "3800Nm3/h",
                      .gas = "carbon dioxide",
                      .inlet = "680kPa",
                      .drop = "370kPa",
                      .temp = "160C",
                      .xt = "0.6"};
  const CaseOutcome alone = Size(bare);
  ASSERT_TRUE(alone.iec.done) << alone.message;
  // Exact values, not near ones: without sizes the piping factor is not computed at all close to 1
  // but is 1, and xTP is the xT given.
  EXPECT_EQ(alone.iec.sizing.fp, 1);
  EXPECT_EQ(alone.iec.sizing.xtp, 0.6);

  // Keeps the Kv of the previous row, so each row after the first is compared with the one before
  // it.
  std::optional<double> kv;
  // The three rows are the same sizes: 50.8 mm = 2 in = 0.0508 m, 76.2 mm = 3 in and 101.6 mm = 4
  // in. A bare number is in mm, and the last row mixes units, a blank and upper case.
  for (auto [valve, in, out] :
       {std::tuple{"50.8", "76.2", "101.6"}, std::tuple{"2in", "3in", "4in"},
        std::tuple{"0.0508m", "0.0762 m", "4 IN"}}) {
    CaseText t = bare;
    t.valveSize = valve;
    t.pipeIn = in;
    t.pipeOut = out;
    const CaseOutcome r = Size(t);
    ASSERT_TRUE(r.iec.done) << valve << ": " << r.message << r.iec.message;
    const standards::GasSizingResult& s = r.iec.sizing;
    EXPECT_LT(s.fp, 1) << valve;
    EXPECT_NE(s.xtp, 0.6) << valve;
    // Reducers take up part of the drop, so the valve itself must be bigger to pass the same flow.
    EXPECT_GT(s.kv, alone.iec.sizing.kv) << valve;
    EXPECT_EQ(r.text, alone.text) << "the design method is the window's, without pipes";
    if (kv) {
      // Not exact, since converting inches and metres may round differently in the last digits.
      EXPECT_NEAR(s.kv, *kv, 1e-13 * *kv) << valve;
    }
    kv = s.kv;
  }

  CaseText piped = bare;
  piped.valveSize = "2in";
  piped.pipe = "2in";  // pipes of the valve's size: no reducers
  const CaseOutcome same = Size(piped);
  ASSERT_TRUE(same.iec.done) << same.iec.message;
  EXPECT_EQ(same.iec.sizing.fp, 1);
  // Equal to the last bit: pipes of the valve's own size must not change the result in any way.
  EXPECT_EQ(same.iec.sizing.kv, alone.iec.sizing.kv);

  const CaseOutcome design = Size(piped, Method::Design);
  // With the design method alone nothing would use the sizes, so they are refused instead of being
  // silently ignored. Together with the IEC method, above, they are accepted.
  EXPECT_EQ(design.status, Status::Invalid);
  EXPECT_STREQ(design.input, "valve-size");
}

// Each result also in the units asked for: by default those the case was written in (the flow or
// drop column's unit, else metric when the inlet is not in psi), or SI, or US.
TEST_F(SizerTest, ResultsAlsoInTheUnitsOfTheCase) {
  using engine::CalcType;
  constexpr double kPsiPa = 0.45359237 * 9.80665 / (0.0254 * 0.0254);
  constexpr double kFt3 = 0.3048 * 0.3048 * 0.3048;
  // scfm to Nm3/h: moles of a scf (60 F, 14.696 psia) over moles of an Nm3 (0 C, 101325 Pa).
  const double nm3hPerScfm = 60 * kFt3 * (14.696 * kPsiPa / (519.67 * 5 / 9)) / (101325 / 273.15);
  DefaultUnits lpm, kpa;
  lpm.flow = *FindUnit(Quantity::Flow, "lpm");
  kpa.drop = *FindUnit(Quantity::Drop, "kPa");
  struct Row {
    const char* name;
    CalcType mode;
    const char* inlet;
    ResultUnits units;
    // Points to one of the three sets above, which outlive the loop.
    const DefaultUnits* defaults;
    const char* unitAs;
    double perWindowUnit;  // the result in unitAs per scfm, CV or psi
  };
  const DefaultUnits plain;
  // The rows show which rule wins. A column unit goes before the inlet's, as lpm does although the
  // inlet is in psig; an explicit Si or Us goes before both the case's units and the inlet's; and
  // a drop without a column unit takes the inlet's own unit, bar or MPa.
  for (const Row& row : {
           Row{"FlowMetricInlet", CalcType::ctFlow, "7barg", ResultUnits::AsGiven, &plain, "Nm3/h",
               nm3hPerScfm},
           Row{"FlowPsigInlet", CalcType::ctFlow, "100psig", ResultUnits::AsGiven, &plain, "scfm",
               1},
           Row{"FlowAsked", CalcType::ctFlow, "100psig", ResultUnits::Si, &plain, "Nm3/h",
               nm3hPerScfm},
           Row{"FlowColumnUnit", CalcType::ctFlow, "100psig", ResultUnits::AsGiven, &lpm, "lpm",
               kFt3 * 1000},
           Row{"FlowUs", CalcType::ctFlow, "7barg", ResultUnits::Us, &plain, "scfm", 1},
           Row{"DropBar", CalcType::ctPd, "7barg", ResultUnits::AsGiven, &plain, "bar",
               kPsiPa / 1e5},
           Row{"DropMpa", CalcType::ctPd, "0.7MPa", ResultUnits::AsGiven, &plain, "MPa",
               kPsiPa / 1e6},
           Row{"DropColumnUnit", CalcType::ctPd, "7barg", ResultUnits::AsGiven, &kpa, "kPa",
               kPsiPa / 1e3},
           Row{"DropSi", CalcType::ctPd, "100psig", ResultUnits::Si, &plain, "kPa", kPsiPa / 1e3},
           Row{"CvMetric", CalcType::ctCV, "7barg", ResultUnits::AsGiven, &plain, "Kv", 0.865},
           Row{"CvUs", CalcType::ctCV, "7barg", ResultUnits::Us, &plain, "CV", 1},
       }) {
    CaseText t{.mode = row.mode, .sg = "1", .inlet = row.inlet, .temp = "60"};
    // Each mode gets the two quantities it needs and leaves the one it seeks empty, since giving
    // that one is refused. The CV mode, for example, gets a flow and a drop but no cv.
    if (row.mode != CalcType::ctFlow) t.flow = "20scfm";
    if (row.mode != CalcType::ctCV) t.cv = "1";
    if (row.mode != CalcType::ctPd) t.drop = "5%";
    CaseOutcome out;
    // Called directly because the fixture's Size passes neither column units nor result units.
    SizeCase(t, *row.defaults, Method::Both, out, row.units);
    ASSERT_TRUE(out.hasResult && out.iec.done) << row.name << ": " << out.message;
    EXPECT_EQ(out.unitAs, row.unitAs) << row.name;
    EXPECT_TRUE(out.hasValueAs) << row.name;
    // The tolerance is relative to the converted value, since a drop in MPa is a far smaller
    // number than the same drop in psi or kPa. Converting from the unrounded value is what makes
    // 1e-12 reachable.
    EXPECT_NEAR(out.valueAs, out.value * row.perWindowUnit, 1e-12 * out.valueAs) << row.name;
    EXPECT_NEAR(out.iec.valueAs, out.iec.value * row.perWindowUnit, 1e-12 * out.iec.valueAs)
        << row.name;
  }
}

}  // namespace
}  // namespace sizecli
