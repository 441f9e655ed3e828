// The Peng-Robinson equation of state: every real root of the cubic, the phase by fugacity and
// the saturation pressure, against independent figures.
#include "standards/PengRobinson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "standards/Gases.h"

namespace standards {
namespace {

struct RootsCase {
  const char* name;
  std::vector<double> roots;  // of the cubic; one entry: the only real root of (z-r)(z^2+1)
};

class CubicTest : public ::testing::TestWithParam<RootsCase> {};

TEST_P(CubicTest, FindsEveryRealRoot) {
  const std::vector<double>& r = GetParam().roots;
  double c2, c1, c0;
  if (r.size() == 3) {
    c2 = -(r[0] + r[1] + r[2]);
    c1 = r[0] * r[1] + r[0] * r[2] + r[1] * r[2];
    c0 = -r[0] * r[1] * r[2];
  } else {  // (z - r)(z^2 + 1)
    c2 = -r[0];
    c1 = 1;
    c0 = -r[0];
  }
  const CubicRoots found = RealRoots(c2, c1, c0);
  ASSERT_EQ(found.count, static_cast<int>(r.size()));
  for (size_t i = 0; i < r.size(); ++i) EXPECT_NEAR(found.z[i], r[i], 1e-7 + 1e-12 * r[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Cubics, CubicTest,
                         ::testing::Values(RootsCase{"ThreeApart", {0.01, 0.2, 0.9}},
                                           RootsCase{"LiquidAndVapourClose", {0.0686, 0.07, 0.95}},
                                           RootsCase{"NearlyDoubleRoot", {0.1, 0.3, 0.3 + 1e-6}},
                                           RootsCase{"OneReal", {0.0686}},
                                           RootsCase{"OneRealLarge", {1.7}}),
                         [](const auto& info) { return std::string(info.param.name); });

const CriticalConstants& Of(const char* gas) {
  return FindGas(gas)->critical;
}

TEST(PengRobinsonTest, ALiquidIsNamedAndItsRootSatisfiesTheCubic) {
  // Propane at 20 C and 20 bar: the cubic's only real root is 0.0686 (a liquid), not the
  // point where the derivative turns.
  const PhaseDecision d = DecidePhase(Of("propane"), 293.15, 20e5);
  EXPECT_EQ(d.phase, Phase::Liquid);
  EXPECT_NEAR(d.z, 0.06855, 1e-4);
  EXPECT_TRUE(d.sound);
  EXPECT_LT(d.residual, 1e-12);
}

TEST(PengRobinsonTest, VapourAndSupercriticalRoots) {
  // Methane at 300 K and 50 bar: 0.90177 (solved separately with a polynomial root finder).
  const PhaseDecision methane = DecidePhase(Of("methane"), 300, 50e5);
  EXPECT_EQ(methane.phase, Phase::Supercritical);
  EXPECT_NEAR(methane.z, 0.90177, 1e-5);
  const PhaseDecision propane = DecidePhase(Of("propane"), 293.15, 5e5);
  EXPECT_EQ(propane.phase, Phase::Gas);
  EXPECT_GT(propane.z, 0.85);
  EXPECT_LT(propane.residual, 1e-12);
  EXPECT_NEAR(DecidePhase(Of("air"), 293.15, 1).z, 1.0, 1e-6);  // ideal at low pressure
}

struct SaturationCase {
  const char* gas;
  double kelvin;
  double measuredBar;  // NIST Chemistry WebBook, saturation pressure
};

TEST(PengRobinsonTest, SaturationPressureDividesTheGasFromTheLiquid) {
  for (const SaturationCase& c :
       {SaturationCase{"propane", 293.15, 8.3650}, SaturationCase{"carbon dioxide", 293.15, 57.291},
        SaturationCase{"carbon dioxide", 233.15, 10.045},
        SaturationCase{"nitrogen", 100, 7.7827}}) {
    const double ps = SaturationPressure(Of(c.gas), c.kelvin);
    EXPECT_NEAR(ps / 1e5, c.measuredBar, 0.02 * c.measuredBar) << c.gas << " " << c.kelvin;
    EXPECT_EQ(DecidePhase(Of(c.gas), c.kelvin, ps * (1 - 1e-6)).phase, Phase::Gas) << c.gas;
    EXPECT_EQ(DecidePhase(Of(c.gas), c.kelvin, ps * (1 + 1e-6)).phase, Phase::Liquid) << c.gas;
  }
  EXPECT_TRUE(std::isnan(SaturationPressure(Of("methane"), 200)));  // above its critical point
}

}  // namespace
}  // namespace standards
