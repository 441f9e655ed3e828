// Written values in the design method's units.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sizecli/Units.h"

namespace sizecli {
namespace {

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
constexpr long double kFt3 = 0.3048L * 0.3048L * 0.3048L;
// Normal m3 (0 C, 101325 Pa) per standard ft3 (60 F = 519.67 R, 14.696 psia).
constexpr long double kNormalPerStandard =
    kFt3 * (14.696L * kPsiPa / 101325.0L) * (273.15L / (519.67L * 5.0L / 9.0L));

struct UnitCase {
  const char* name;
  Quantity q;
  const char* text;
  long double expected;  // in scfm, psi absolute (inlet), psi (drop) or F
};

// Through SI, a value may pick up a rounding of the SI value itself; the window's own units
// and a gauge pressure's atmosphere stay exact.

class UnitTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitTest, ConvertsByTheExactDefinition) {
  const UnitCase& c = GetParam();
  const Written w = SplitUnit(c.text);
  const std::optional<Unit> unit = FindUnit(c.q, w.unit);
  ASSERT_TRUE(unit.has_value()) << w.unit;
  const double value = ToDesignUnit(c.q, *unit, std::stod(std::string(w.number)));
  // Through SI a value rounds at the size of its absolute quantity (500 R for 32 F).
  const long double tolerance = std::fabs(c.expected) * 4e-16L + 4e-13L;
  EXPECT_NEAR(static_cast<long double>(value), c.expected, tolerance);
}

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

TEST(UnitsTest, TheWindowsOwnUnitsStayUntouched) {
  for (double v : {0.1, 20.0, 1e300, -459.67}) {
    EXPECT_EQ(ToDesignUnit(Quantity::Flow, *FindUnit(Quantity::Flow, "scfm"), v), v);
    EXPECT_EQ(ToDesignUnit(Quantity::Drop, *FindUnit(Quantity::Drop, "psi"), v), v);
    EXPECT_EQ(ToDesignUnit(Quantity::Temperature, *FindUnit(Quantity::Temperature, "F"), v), v);
    EXPECT_EQ(ToDesignUnit(Quantity::Inlet, *FindUnit(Quantity::Inlet, "psig"), v), v + 14.696);
  }
}

}  // namespace
}  // namespace sizecli
