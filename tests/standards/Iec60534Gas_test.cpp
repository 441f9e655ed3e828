// The IEC 60534-2-1 gas equations in the standard's own units.
#include "standards/Iec60534Gas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace standards::iec60534 {
namespace {

// With gamma at 1.4 the standard's factor gamma / 1.4 is 1, so the flow chokes at x = xt = 0.7,
// which is a drop of 350 kPa from 500 kPa.
const Conditions kAir{
    .p1Kpa = 500, .kelvin = 293.15, .molarMass = 28.96, .gamma = 1.4, .z = 1, .xt = 0.7};

TEST(IecTest, ChokedFlowHoldsYAtTwoThirdsAndTheDropInvertsTheFlow) {
  const Expansion choked = Expand(kAir, 400);  // x = 0.8 > 0.7
  EXPECT_TRUE(choked.choked);
  EXPECT_DOUBLE_EQ(choked.x, 0.7);
  EXPECT_DOUBLE_EQ(choked.y, 2.0 / 3.0);
  const Expansion open = Expand(kAir, 100);  // x = 0.2
  EXPECT_FALSE(open.choked);
  EXPECT_DOUBLE_EQ(open.y, 1 - 0.2 / 2.1);

  // These drops stay under 350 kPa, where each flow belongs to one drop. Beyond that the flow no
  // longer rises, so the drop could not be recovered from it.
  for (double dp : {1.0, 50.0, 200.0, 349.0}) {
    const double q = Flow(kAir, 10, dp).value;
    EXPECT_NEAR(Drop(kAir, q, 10).value, dp, dp * 1e-12) << dp;
    EXPECT_NEAR(Kv(kAir, q, dp).value, 10, 1e-12) << dp;
  }
  // More than the choked flow of the valve: no drop passes it.
  const double most = Flow(kAir, 10, 400).value;
  EXPECT_TRUE(std::isnan(Drop(kAir, most * 1.001, 10).value));
}

TEST(IecTest, TheStandardsWorkedFigure) {
  // Q = N9 Kv p1 Y sqrt(x / (M T Z)) by hand: 24.6 x 10 x 500 x (1 - 0.2/2.1) x sqrt(0.2 /
  // (28.96 x 293.15)) = 540.1448 Nm3/h.
  const double y = 1 - 0.2 / 2.1;
  const double q = 24.6 * 10 * 500 * y * std::sqrt(0.2 / (28.96 * 293.15));
  EXPECT_NEAR(Flow(kAir, 10, 100).value, q, q * 1e-15);
  // Ties the expression to a fixed figure, so that the same slip made here and in Flow would still
  // show.
  EXPECT_NEAR(q, 540.1448, 1e-4);
}

TEST(IecTest, FittingsScaleTheCoefficientAndMoveTheChokedPoint) {
  Conditions piped = kAir;
  piped.fp = 0.9;
  piped.xt = 0.6;  // xTP
  // Kv varies as 1 / (Fp Y), so multiplying the piped result by Fp and by the ratio of the two Y
  // must give the bare one; 1.8 is 3 x 0.6 and 2.1 is 3 x 0.7.
  EXPECT_NEAR(Kv(piped, 300, 100).value * 0.9 * (1 - 0.2 / 1.8) / (1 - 0.2 / 2.1),
              Kv(kAir, 300, 100).value, 1e-12);
  EXPECT_TRUE(Expand(piped, 310).choked);  // x = 0.62 >= 0.6
}

struct InvalidCase {
  const char* name;
  Conditions c;
  const char* message;
};

TEST(IecTest, RefusesConditionsOutsideItsRange) {
  // Each case changes one field of the valid kAir, so the message can only come from that field.
  auto with = [](auto field, double value) {
    Conditions c = kAir;
    c.*field = value;
    return c;
  };
  // gamma = 1 and fp = 0 lie exactly on their lower limits, which are themselves refused.
  for (const InvalidCase& c :
       {InvalidCase{"xt", with(&Conditions::xt, 1.5), "xT must lie above 0 and at most 1"},
        InvalidCase{"z", with(&Conditions::z, 1e-300),
                    "the compressibility factor Z must lie between 0.05 and 5"},
        InvalidCase{"gamma", with(&Conditions::gamma, 1),
                    "the ratio of specific heats must lie "
                    "between 1 and 2"},
        InvalidCase{"fp", with(&Conditions::fp, 0),
                    "the piping geometry factor Fp must lie above 0 and at most 1"},
        InvalidCase{"p1", with(&Conditions::p1Kpa, -1),
                    "the inlet pressure must be above 0 absolute"}}) {
    ASSERT_NE(Invalid(c.c), nullptr) << c.name;
    EXPECT_STREQ(Invalid(c.c), c.message) << c.name;
  }
  EXPECT_EQ(Invalid(kAir), nullptr);
}

}  // namespace
}  // namespace standards::iec60534
