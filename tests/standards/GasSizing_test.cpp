// The front door of the gas sizing: a case in SI, a result with its details or a refusal.
#include "standards/GasSizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace standards {
namespace {

// A valid case that the tests alter one field at a time: 10 bar absolute, 2 bar drop, 20 mol/s. Kv
// stays 0, so a Flow or Drop case must set it first or it is refused.
GasSizingCase Methane(Solve solve) {
  GasSizingCase c;
  c.solve = solve;
  c.inletPa = 10e5;
  c.kelvin = 293.15;
  c.dropPa = 2e5;
  c.molarFlow = 20;
  c.kv = 0;
  c.gas = GasOf(*FindGas("methane"));
  return c;
}

// Kv is solved first and fed back into the Flow and Drop cases, which must return the 20 mol/s and
// 2 bar it came from.
TEST(GasSizingTest, TheThreeSolutionsAgreeAndCarryTheirDetails) {
  const GasSizingResult kv = SizeGas(Methane(Solve::Kv));
  ASSERT_TRUE(kv.sized) << kv.refusal;
  EXPECT_EQ(kv.zSource, ZSource::PengRobinson);
  // The temperature decides here: 293.15 K is above methane's critical 190.6 K, though 10 bar is
  // far below its critical pressure.
  EXPECT_EQ(kv.phase, Phase::Supercritical);
  EXPECT_NEAR(kv.cv * 0.865, kv.kv, 1e-12 * kv.kv);
  EXPECT_DOUBLE_EQ(kv.x, 0.2);
  EXPECT_NEAR(kv.fgamma, 1.304 / 1.4, 1e-15);
  // With xT 0.7 the choked limit is 0.9314 * 0.7 = 0.652, so x = 0.2 is not choked and Y is about
  // 0.898.
  EXPECT_NEAR(kv.y, 1 - 0.2 / (3 * kv.fgamma * 0.7), 1e-15);
  EXPECT_FALSE(kv.choked);
  EXPECT_NEAR(kv.massFlow, 20 * 16.043e-3, 1e-12);
  EXPECT_NEAR(kv.actualFlow, 20 * kv.z * kGasConstant * 293.15 / 10e5, 1e-15);
  // Normal volume takes the gas as ideal at 273.15 K and 101325 Pa, about 1614 m3/h, while the
  // actual flow above carries z.
  EXPECT_NEAR(kv.normalM3PerHour, 20 * 3600 * kGasConstant * 273.15 / 101325, 1e-9);
  EXPECT_DOUBLE_EQ(kv.outletPa, 8e5);

  GasSizingCase flow = Methane(Solve::Flow);
  flow.kv = kv.kv;
  EXPECT_NEAR(SizeGas(flow).molarFlow, 20, 20 * 1e-12);
  GasSizingCase drop = Methane(Solve::Drop);
  drop.kv = kv.kv;
  EXPECT_NEAR(SizeGas(drop).dropPa, 2e5, 2e5 * 1e-11);
}

TEST(GasSizingTest, AGivenZIsTakenAndWithoutCriticalConstantsTheGasIsIdeal) {
  GasSizingCase c = Methane(Solve::Kv);
  c.z = 0.95;
  EXPECT_EQ(SizeGas(c).zSource, ZSource::Given);
  EXPECT_EQ(SizeGas(c).z, 0.95);
  // Both must go: a given z wins over the critical constants, and those win over the ideal gas.
  c.z.reset();
  c.gas.critical.reset();
  EXPECT_EQ(SizeGas(c).zSource, ZSource::IdealGas);
  EXPECT_EQ(SizeGas(c).z, 1);
}

struct RefusalCase {
  const char* name;
  GasSizingCase c;
  const char* refusal;
};

// Takes only plain double members, so the optional z cannot be set through it.
GasSizingCase With(Solve s, double GasSizingCase::*field, double value) {
  GasSizingCase c = Methane(s);
  c.*field = value;
  return c;
}

GasSizingCase Propane(double inletPa, double dropPa) {
  GasSizingCase c = Methane(Solve::Kv);
  c.gas = GasOf(*FindGas("propane"));
  c.inletPa = inletPa;
  c.dropPa = dropPa;
  return c;
}

class GasRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GasRefusalTest, SaysWhy) {
  const GasSizingResult r = SizeGas(GetParam().c);
  EXPECT_FALSE(r.sized);
  EXPECT_EQ(r.refusal, GetParam().refusal);
}

// NoInlet also leaves the outlet below 0, so its text shows that the inlet is checked before the
// drop. OutletBelowZero sets the drop equal to the inlet: an outlet of exactly 0 is refused too.
INSTANTIATE_TEST_SUITE_P(
    Cases, GasRefusalTest,
    ::testing::Values(
        RefusalCase{"NoInlet", With(Solve::Kv, &GasSizingCase::inletPa, 0),
                    "the inlet pressure must be above 0 absolute"},
        RefusalCase{"OutletBelowZero", With(Solve::Kv, &GasSizingCase::dropPa, 10e5),
                    "the pressure drop must be above 0 and leave an outlet pressure above 0 "
                    "absolute"},
        RefusalCase{"NoKv", With(Solve::Flow, &GasSizingCase::kv, 0), "Kv (or Cv) must be above 0"},
        RefusalCase{"ChokedBelowTheFlow", With(Solve::Drop, &GasSizingCase::kv, 0.01),
                    "the flow is above what the valve passes when choked"},
        RefusalCase{"LiquidAtTheInlet", Propane(10e5, 1e5),
                    "propane is a liquid at the inlet: at 20.00 C it condenses above 8.362 bar a "
                    "(Peng-Robinson saturation pressure); no gas sizing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GasSizingTest, APhaseRefusalForFrontEndsWithoutAnEquationOfState) {
  const GasProperties propane = GasOf(*FindGas("propane"));
  EXPECT_EQ(PhaseRefusal(propane, 293.15, 5e5), "");
  EXPECT_NE(PhaseRefusal(propane, 293.15, 9e5).find("condenses above 8.362 bar a"),
            std::string::npos);
  // Above its critical temperature methane cannot condense, so even 200 bar gives the empty text
  // that means no refusal.
  EXPECT_EQ(PhaseRefusal(GasOf(*FindGas("methane")), 293.15, 200e5), "");
}

}  // namespace
}  // namespace standards
