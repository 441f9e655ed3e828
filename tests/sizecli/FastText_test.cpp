// The batch's own writer of result texts against the engine's.
#include "sizecli/FastText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/Sizing.h"
#include "sizecli/Sizer.h"

namespace sizecli {
namespace {

// ---------------------------------------------------------------------------------------------
// The batch's own writer of result texts against the engine's.

std::string Fast(double v) {
  std::string s;
  AppendResultText(s, v);
  return s;
}

// Needs the engine's two decimals and the point, as brevanto-size sets them.
class FastTextTest : public ::testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }
};

TEST_F(FastTextTest, ResultTextsAreTheEnginesOverHalfAMillionValues) {
  std::mt19937_64 rng(60534);
  std::uniform_real_distribution<double> exponent(-4.5, 16), unit(0, 1);
  size_t differ = 0;
  auto check = [&](double v) {
    const std::string want = engine::ResultText(v);
    if (Fast(v) != want && ++differ <= 10) ADD_FAILURE() << v << ": " << Fast(v) << " vs " << want;
  };
  for (int i = 0; i < 300000; ++i) check(std::pow(10.0, exponent(rng)));
  // Halves at the second decimal and at the fifteenth digit, and their neighbours.
  for (int i = 0; i < 100000; ++i) {
    const double scale = std::pow(10.0, static_cast<int>(unit(rng) * 14));
    const double half = (std::floor(unit(rng) * 1e5) + 0.5) / 100;
    const double atFifteen = std::floor(unit(rng) * 1e14) * 10 + 5;
    for (double v : {half, atFifteen / 1e14 * scale, atFifteen / 1e16}) {
      check(v);
      check(std::nextafter(v, 0.0));
      check(std::nextafter(v, 1e300));
    }
  }
  for (double v : {0.001,
                   0.004999,
                   0.005,
                   0.0049999999999999999,
                   0.015,
                   0.125,
                   1.005,
                   2.675,
                   9.995,
                   99.995,
                   999.995,
                   999999999999.995,
                   99999999999999.99,
                   999999999999999.9,
                   1e15,
                   32.609574,
                   0.0,
                   -1.5,
                   1e-7,
                   1e300})
    check(v);
  EXPECT_EQ(differ, 0u);
}

}  // namespace
}  // namespace sizecli
