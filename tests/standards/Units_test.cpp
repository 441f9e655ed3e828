// Unit definitions against their exact SI definitions: 1 lb = 0.45359237 kg, g = 9.80665 m/s2,
// 1 in = 0.0254 m, 1 ft = 12 in, 1 bar = 1e5 Pa, 0 C = 273.15 K, 0 F = 459.67 R, R = 5/9 K.
#include "standards/Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace standards {
namespace {

// A pound-force per square inch in pascals, about 6894.76. The expected figures are worked out in
// long double so that, where that type is wider than double, their own rounding stays below the
// tolerances.
constexpr long double kPsiPa = 0.45359237L * 9.80665L / (0.0254L * 0.0254L);
constexpr long double kFt3 = 0.3048L * 0.3048L * 0.3048L;
constexpr long double kR = 8.31446261815324L;
// Moles in a standard cubic foot (60 F, 14.696 psia) and a normal cubic metre (0 C, 1 atm).
constexpr long double kMolScf = kFt3 * 14.696L * kPsiPa / (kR * 519.67L * 5 / 9);
// n / V = p / (R T), about 44.6 mol in each normal cubic metre.
constexpr long double kMolNm3 = 101325.0L / (kR * 273.15L);

struct UnitCase {
  const char* name;
  Quantity q;
  const char* text;
  // A mass flow is expected in kg/s and an actual flow in m3/s instead, since ToSi has no molar
  // mass or gas state to turn them into moles: 3600kg/h and 3600Am3/h both give 1.
  long double si;  // mol/s, Pa absolute, Pa or K
};

class UnitTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitTest, ConvertsByTheExactDefinition) {
  const UnitCase& c = GetParam();
  const Written w = SplitUnit(c.text);
  // A text without a unit, such as "60" or "32", passes an empty name here and gets the default
  // unit of its quantity: scfm for a flow, psi for a drop, Fahrenheit for a temperature.
  const std::optional<Unit> unit = FindUnit(c.q, w.unit);
  ASSERT_TRUE(unit.has_value()) << w.unit;
  const double si = ToSi(*unit, std::stod(std::string(w.number)));
  // The relative part covers large values: at 1e5 Pa it allows 1e-10, a few steps of a double.
  // Below 1000 the fixed 1e-12 is the larger part.
  EXPECT_NEAR(static_cast<long double>(si), c.si, std::fabs(c.si) * 1e-15L + 1e-12L);
  EXPECT_NEAR(FromSi(*unit, si), std::stod(std::string(w.number)),
              std::fabs(std::stod(std::string(w.number))) * 1e-15 + 1e-12);
}

// Many inputs are chosen to come to one unit per second: 60 scfm, 3600 scfh and 0.0864 MMSCFD
// (86400 cubic feet a day) are all one standard cubic foot per second, hence kMolScf. The m3/min,
// lpm and lps cases share that 60 F and 14.696 psia base, while Sm3/h is counted at 288.15 K and
// 101325 Pa. Gauge units add 14.696 psi even when they are metric, so 1barg is not 1 bar plus 1
// atm.
INSTANTIATE_TEST_SUITE_P(
    Definitions, UnitTest,
    ::testing::Values(
        UnitCase{"Scfm", Quantity::Flow, "60", kMolScf},
        UnitCase{"Scfh", Quantity::Flow, "3600scfh", kMolScf},
        UnitCase{"M3PerMin", Quantity::Flow, "1m3/min", kMolScf / kFt3 / 60},
        UnitCase{"Lpm", Quantity::Flow, "28.316846592 lpm", kMolScf / 60},
        UnitCase{"Lps", Quantity::Flow, "1lps", kMolScf / kFt3 / 1000},
        UnitCase{"NormalM3PerHour", Quantity::Flow, "3600Nm3/h", kMolNm3},
        UnitCase{"Psig", Quantity::Inlet, "100psig", 114.696L * kPsiPa},
        UnitCase{"KpaGauge", Quantity::Inlet, "100kPag", 1e5L + 14.696L * kPsiPa},
        UnitCase{"BarGauge", Quantity::Inlet, "1barg", 1e5L + 14.696L * kPsiPa},
        UnitCase{"Psia", Quantity::Inlet, "114.696psia", 114.696L * kPsiPa},
        UnitCase{"KpaAbsolute", Quantity::Inlet, "101.325kPa", 101325},
        UnitCase{"BarAbsolute", Quantity::Inlet, "7 BARA", 7e5L},
        UnitCase{"DropPsi", Quantity::Drop, "10", 10 * kPsiPa},
        UnitCase{"DropKpa", Quantity::Drop, "50kPa", 50000},
        UnitCase{"DropBar", Quantity::Drop, "0.5bar", 50000},
        UnitCase{"Fahrenheit", Quantity::Temperature, "32", 273.15L},
        UnitCase{"Celsius", Quantity::Temperature, "100C", 373.15L},
        UnitCase{"MinusFortyBothWays", Quantity::Temperature, "-40F", 233.15L},
        UnitCase{"Kelvin", Quantity::Temperature, "273.15K", 273.15L},
        UnitCase{"StandardM3PerHour", Quantity::Flow, "3600Sm3/h", 101325.0L / (kR * 288.15L)},
        UnitCase{"Mmscfd", Quantity::Flow, "0.0864MMSCFD", kMolScf},
        UnitCase{"KgPerHour", Quantity::Flow, "3600kg/h", 1},
        UnitCase{"PoundPerHour", Quantity::Flow, "1lb/h", 0.45359237L / 3600},
        UnitCase{"ActualM3PerHour", Quantity::Flow, "3600Am3/h", 1},
        UnitCase{"Acfm", Quantity::Flow, "60acfm", kFt3},
        UnitCase{"MegapascalAbsolute", Quantity::Inlet, "1.5MPa", 1.5e6L},
        UnitCase{"MegapascalGauge", Quantity::Inlet, "1MPag", 1e6L + 14.696L * kPsiPa},
        UnitCase{"Atmosphere", Quantity::Inlet, "2atm", 202650},
        UnitCase{"DropMegapascal", Quantity::Drop, "0.1MPa", 1e5L},
        UnitCase{"Rankine", Quantity::Temperature, "491.67R", 273.15L},
        UnitCase{"ExponentBeforeUnit", Quantity::Flow, "1.5e3scfh", kMolScf * 1500 / 3600}),
    [](const auto& info) { return std::string(info.param.name); });

// A mass flow goes through the molar mass, an actual flow through p V = Z n R T, a standard
// flow through neither; each way and back.
TEST(UnitsTest, MassAndActualFlowsGoThroughTheirBasis) {
  // Molar mass in kg/mol, Z, pressure in Pa and temperature in K.
  const FlowBasis basis{16.043e-3, 0.9, 10e5, 300};
  // n / V = p / (Z R T), here about 445 mol in each actual cubic metre.
  const long double molPerActualM3 = 10e5L / (0.9L * kR * 300);
  struct Row {
    const char* unit;
    double value;
    long double molPerS;
  };
  // The mass rows divide by the molar mass, so 3600 kg/h, or 1 kg/s, is about 62.3 mol/s. The
  // Nm3/h row expects plain kMolNm3, which shows that the basis leaves a normal flow alone.
  for (const Row& r :
       {Row{"kg/h", 3600, 1 / 16.043e-3L}, Row{"kg/s", 2, 2 / 16.043e-3L},
        Row{"lb/h", 3600, 0.45359237L / 16.043e-3L}, Row{"Am3/h", 3600, molPerActualM3},
        Row{"acfm", 60, kFt3 * molPerActualM3}, Row{"Nm3/h", 3600, kMolNm3}}) {
    const Unit u = *FindUnit(Quantity::Flow, r.unit);
    EXPECT_NEAR(static_cast<long double>(MolarFlow(u, r.value, basis)), r.molPerS,
                r.molPerS * 1e-15L)
        << r.unit;
  }
  // Walks the whole table of flow units, so a unit added there is checked without a new row here.
  for (const Unit& u : Units(Quantity::Flow)) {
    const double back = FlowIn(u, MolarFlow(u, 123.456, basis), basis);
    EXPECT_NEAR(back, 123.456, 123.456 * 1e-15) << u.name;
  }
}

TEST(UnitsTest, UnknownUnitsListsAndNames) {
  EXPECT_FALSE(FindUnit(Quantity::Flow, "gpm").has_value());
  EXPECT_FALSE(FindUnit(Quantity::Drop, "psig").has_value());  // a drop is no gauge pressure
  EXPECT_EQ(FindUnit(Quantity::Drop, "%")->kind, UnitKind::Percent);
  EXPECT_EQ(std::string(FindUnit(Quantity::Flow, "")->name), "scfm");  // the first is the default
  // The exact text pins both the spelling and the order of the inlet units, so adding or moving
  // one means changing this line.
  EXPECT_EQ(UnitList(Quantity::Inlet), "psig, kPag, barg, psia, kPa, bara, MPag, MPa, atm");
  EXPECT_TRUE(EqualsIgnoringCase("NM3/H", "Nm3/h"));
  // Both texts must end together; a prefix match would confuse an absolute bara with a plain bar.
  EXPECT_FALSE(EqualsIgnoringCase("bar", "bara"));
}

struct SplitCase {
  const char* text;
  const char* number;
  const char* unit;
};

// An E counts as an exponent only when digits follow it: "1e3K" gives 1e3 and K, but "5E" gives 5
// and the unit E. Text that does not start with a number, even "nan", leaves the number empty and
// goes whole to the unit.
TEST(UnitsTest, SplitsTheNumberFromItsUnit) {
  for (const SplitCase& c :
       {SplitCase{"10 %", "10", "%"}, SplitCase{"-40C", "-40", "C"}, SplitCase{"1e3K", "1e3", "K"},
        SplitCase{"2.5E-2bar", "2.5E-2", "bar"}, SplitCase{"5E", "5", "E"},
        SplitCase{"20", "20", ""}, SplitCase{"nan", "", "nan"}}) {
    const Written w = SplitUnit(c.text);
    EXPECT_EQ(w.number, c.number) << c.text;
    EXPECT_EQ(w.unit, c.unit) << c.text;
  }
}

}  // namespace
}  // namespace standards
