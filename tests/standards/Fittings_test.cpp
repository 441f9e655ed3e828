// The piping geometry factors Fp and xTP of a valve between reducers, and Kv found with them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "standards/GasSizing.h"
#include "standards/Iec60534Gas.h"

namespace standards::iec60534 {
namespace {

// Carbon dioxide through a rotary valve of 50 mm between an 80 mm and a 100 mm pipe.
const Conditions kCo2{
    .p1Kpa = 680, .kelvin = 433, .molarMass = 44.01, .gamma = 1.30, .z = 0.988, .xt = 0.60};
const Fittings kReducers{50, 80, 100};

TEST(FittingsTest, TheLossCoefficientsOfEachReducer) {
  const Losses k = LossesOf(kReducers);
  // (d/D1)^2 = 0.390625, (d/D2)^2 = 0.25.
  EXPECT_DOUBLE_EQ(k.k1, 0.5 * 0.609375 * 0.609375);
  EXPECT_DOUBLE_EQ(k.k2, 0.75 * 0.75);
  EXPECT_DOUBLE_EQ(k.kb1, 1 - 0.390625 * 0.390625);
  EXPECT_DOUBLE_EQ(k.kb2, 1 - 0.0625);
  EXPECT_DOUBLE_EQ(k.sum, k.k1 + k.k2 + k.kb1 - k.kb2);
  EXPECT_DOUBLE_EQ(k.inlet, k.k1 + k.kb1);
  // The worked example's sum of the four coefficients, 0.658...
  EXPECT_NEAR(k.sum, 0.6580810546875, 1e-15);
}

TEST(FittingsTest, PipesOfTheValvesSizeLeaveTheValveAsItIs) {
  const Fittings none{80, 80, 80};
  const Losses k = LossesOf(none);
  for (double kv : {0.01, 1.0, 90.0, 1e4}) {
    EXPECT_EQ(Fp(none, k, kv), 1.0) << kv;
    EXPECT_EQ(Xtp(none, k, 0.6, kv), 0.6) << kv;
  }
  // Only an outlet reducer: xTP has no inlet loss but still divides by Fp^2.
  const Fittings out{50, 50, 100};
  const Losses ko = LossesOf(out);
  EXPECT_EQ(ko.inlet, 0);
  EXPECT_DOUBLE_EQ(Xtp(out, ko, 0.6, 70), 0.6 / std::pow(Fp(out, ko, 70), 2));
}

TEST(FittingsTest, FpFallsAndXtpMovesAsKvGrowsAgainstTheValveSize) {
  const Losses k = LossesOf(kReducers);
  double before = 1;
  for (double kv : {1.0, 10.0, 50.0, 100.0, 400.0}) {
    const double fp = Fp(kReducers, k, kv);
    const double load = std::pow(kv / 2500, 2);
    EXPECT_DOUBLE_EQ(fp, 1 / std::sqrt(1 + k.sum / kN2 * load)) << kv;
    EXPECT_LT(fp, before) << kv;
    before = fp;
    EXPECT_DOUBLE_EQ(Xtp(kReducers, k, 0.6, kv), 0.6 / (fp * fp) / (1 + 0.6 * k.inlet / kN5 * load))
        << kv;
  }
}

// Kv found with the fittings is the fixed point: the factors at that Kv give that Kv back, and
// the flow through it is the flow asked for, in both regimes.
TEST(FittingsTest, KvWithFittingsIsConvergedAndMatchesTheFlowBack) {
  struct Row {
    double dpKpa;
    bool choked;
  };
  for (const Row row : {Row{370, false}, Row{50, false}, Row{600, true}}) {
    const double q = 3800;
    const PipedKv p = KvWithFittings(kCo2, kReducers, q, row.dpKpa);
    ASSERT_EQ(p.outcome, PipedOutcome::Found) << row.dpKpa;
    EXPECT_EQ(p.choked, row.choked) << row.dpKpa;
    const Losses k = LossesOf(kReducers);
    EXPECT_EQ(p.fp, Fp(kReducers, k, p.kv));
    EXPECT_EQ(p.xtp, Xtp(kReducers, k, 0.6, p.kv));
    Conditions at = kCo2;
    at.fp = p.fp;
    at.xt = p.xtp;
    EXPECT_NEAR(Kv(at, q, row.dpKpa).value, p.kv, 4e-15 * p.kv) << row.dpKpa;
    EXPECT_NEAR(Flow(at, p.kv, row.dpKpa).value, q, 4e-15 * q) << row.dpKpa;
    // The fittings cost capacity: more Kv than the valve alone needs.
    EXPECT_GT(p.kv, Kv(kCo2, q, row.dpKpa).value) << row.dpKpa;
  }
}

TEST(FittingsTest, NoKvWhenTheReducersAloneTakeTheDrop) {
  // A 10 mm valve in 200 mm pipes cannot pass 3800 Nm3/h on 1 kPa, however open.
  EXPECT_EQ(KvWithFittings(kCo2, Fittings{10, 200, 200}, 3800, 1).outcome, PipedOutcome::NoKv);
}

// An outlet expander alone recovers more than it loses: sum K < 0 and Fp above 1, up to the Kv
// where 1 + sum K / N2 (Kv / d^2)^2 reaches 0; beyond it Fp has no value and no Kv is given.
TEST(FittingsTest, AnOutletExpanderAloneRaisesFpUntilKvIsTooLargeForTheValve) {
  const Fittings expander{50, 50, 100};
  const Losses k = LossesOf(expander);
  ASSERT_LT(k.sum, 0);
  EXPECT_GT(Fp(expander, k, 50), 1);
  const double limit = 2500 * std::sqrt(kN2 / -k.sum);  // Kv where the radicand reaches 0
  EXPECT_TRUE(std::isnan(Fp(expander, k, limit * 1.0001)));
  const PipedKv fits = KvWithFittings(kCo2, expander, 3800, 370);
  ASSERT_EQ(fits.outcome, PipedOutcome::Found);
  EXPECT_GT(fits.fp, 1);
  EXPECT_LT(fits.kv, Kv(kCo2, 3800, 370).value);
  EXPECT_EQ(KvWithFittings(kCo2, expander, 3800 * 40, 370).outcome, PipedOutcome::BeyondValve);
}

TEST(FittingsTest, DiametersAreChecked) {
  struct Row {
    Fittings f;
    const char* why;
  };
  for (const Row& row :
       {Row{{0, 80, 80}, "the valve size must be above 0"},
        Row{{50, 40, 80}, "the inlet pipe must be at least the valve's size"},
        Row{{50, 80, 49.9}, "the outlet pipe must be at least the valve's size"},
        Row{{50, std::nan(""), 80}, "the inlet pipe must be at least the valve's size"}}) {
    const char* why = Invalid(row.f);
    ASSERT_NE(why, nullptr) << row.why;
    EXPECT_STREQ(why, row.why);
  }
  EXPECT_EQ(Invalid(kReducers), nullptr);
}

}  // namespace
}  // namespace standards::iec60534

namespace standards {
namespace {

GasSizingCase Piped(Solve solve) {
  GasSizingCase c;
  c.solve = solve;
  c.inletPa = 680e3;
  c.kelvin = 433;
  c.dropPa = 370e3;
  c.molarFlow = 3800 / 3600.0 * MolesPerM3(kNormalConditions);
  c.gas = GasProperties{"carbon dioxide", 44.01e-3, 1.30, std::nullopt};
  c.z = 0.988;
  c.xt = 0.60;
  c.piping = Piping{0.05, 0.08, 0.1};
  return c;
}

TEST(GasSizingPipingTest, TheThreeSolutionsAgreeWithPipingAndReportFpAndXtp) {
  const GasSizingResult kv = SizeGas(Piped(Solve::Kv));
  ASSERT_TRUE(kv.sized) << kv.refusal;
  EXPECT_LT(kv.fp, 1);
  EXPECT_EQ(kv.xt, 0.6);
  EXPECT_NE(kv.xtp, 0.6);
  EXPECT_DOUBLE_EQ(kv.xChoked, kv.fgamma * kv.xtp);
  EXPECT_DOUBLE_EQ(kv.y, 1 - kv.x / (3 * kv.fgamma * kv.xtp));
  EXPECT_NEAR(kv.kSum, 0.6580810546875, 1e-15);

  GasSizingCase flow = Piped(Solve::Flow);
  flow.kv = kv.kv;
  const GasSizingResult f = SizeGas(flow);
  ASSERT_TRUE(f.sized) << f.refusal;
  EXPECT_NEAR(f.molarFlow, flow.molarFlow, 1e-14 * flow.molarFlow);
  EXPECT_DOUBLE_EQ(f.fp, kv.fp);
  EXPECT_DOUBLE_EQ(f.xtp, kv.xtp);
  GasSizingCase drop = Piped(Solve::Drop);
  drop.kv = kv.kv;
  const GasSizingResult d = SizeGas(drop);
  ASSERT_TRUE(d.sized) << d.refusal;
  EXPECT_NEAR(d.dropPa, 370e3, 370e3 * 1e-11);

  // Pipes of the valve's size: the same result as without piping, to the bit.
  GasSizingCase same = Piped(Solve::Kv);
  same.piping = Piping{0.05, 0.05, 0.05};
  GasSizingCase bare = Piped(Solve::Kv);
  bare.piping.reset();
  EXPECT_EQ(SizeGas(same).kv, SizeGas(bare).kv);
  EXPECT_EQ(SizeGas(same).fp, 1.0);
}

TEST(GasSizingPipingTest, RefusesWhatCannotBeSized) {
  struct Row {
    const char* name;
    GasSizingCase c;
    const char* why;
  };
  GasSizingCase both = Piped(Solve::Kv);
  both.fp = 0.9;
  GasSizingCase narrow = Piped(Solve::Flow);
  narrow.kv = 50;
  narrow.piping->outletPipeM = 0.04;
  GasSizingCase tiny = Piped(Solve::Kv);
  tiny.piping = Piping{0.01, 0.2, 0.2};
  tiny.dropPa = 1e3;
  GasSizingCase beyond = Piped(Solve::Flow);
  beyond.kv = 1e4;
  beyond.piping = Piping{0.05, 0.05, 0.1};
  for (const Row& row :
       {Row{"FpAndPipes", both, "give either the piping geometry factor Fp or the pipes, not both"},
        Row{"PipeBelowTheValve", narrow, "the outlet pipe must be at least the valve's size"},
        Row{"ReducersTakeTheDrop", tiny,
            "the reducers between the pipes and the valve alone take more than the drop at this "
            "flow"},
        Row{"KvTooLargeForTheValve", beyond,
            "Kv is too large for the valve's size: the piping geometry factor Fp has no value "
            "(the outlet expander's recovery exceeds the losses)"}}) {
    const GasSizingResult r = SizeGas(row.c);
    EXPECT_FALSE(r.sized) << row.name;
    EXPECT_EQ(r.refusal, row.why) << row.name;
  }
}

}  // namespace
}  // namespace standards
