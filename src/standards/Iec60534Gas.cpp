#include "standards/Iec60534Gas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace standards::iec60534 {
namespace {

double Root(const Conditions& c) {  // sqrt(M T1 Z1)
  return std::sqrt(c.molarMass * c.kelvin * c.z);
}

}  // namespace

double Fgamma(const Conditions& c) {
  return c.gamma / kAirGamma;
}

Expansion Expand(const Conditions& c, double dpKpa) {
  const double limit = Fgamma(c) * c.xt;
  const double x = dpKpa / c.p1Kpa;
  if (x >= limit) return {limit, 2.0 / 3.0, true};
  return {x, 1 - x / (3 * limit), false};
}

Result Kv(const Conditions& c, double normalM3h, double dpKpa) {
  const Expansion e = Expand(c, dpKpa);
  return {normalM3h / (kN9 * c.fp * c.p1Kpa * e.y) * Root(c) / std::sqrt(e.x), e.choked};
}

Result Flow(const Conditions& c, double kv, double dpKpa) {
  const Expansion e = Expand(c, dpKpa);
  return {kN9 * c.fp * kv * c.p1Kpa * e.y * std::sqrt(e.x) / Root(c), e.choked};
}

Result Drop(const Conditions& c, double normalM3h, double kv) {
  // Y sqrt(x) = r, with s = sqrt(x): s - s^3 / (3 k) = r, k = Fgamma xT. The left side rises
  // from 0 to its top, 2/3 sqrt(k), at s = sqrt(k), the choked point.
  const double k = Fgamma(c) * c.xt;
  const double r = normalM3h * Root(c) / (kN9 * c.fp * kv * c.p1Kpa);
  const double top = 2.0 / 3.0 * std::sqrt(k);
  if (r > top) return {std::numeric_limits<double>::quiet_NaN(), true};
  double lo = 0, hi = std::sqrt(k);
  double s = std::min(r, hi);  // Newton from s = r (right for small x), kept inside [lo, hi]
  for (int i = 0; i < 60; ++i) {
    const double f = s - s * s * s / (3 * k) - r;
    if (f > 0) {
      hi = s;
    } else {
      lo = s;
    }
    const double df = 1 - s * s / k;
    double next = df > 0 ? s - f / df : (lo + hi) / 2;
    if (!(next >= lo && next <= hi)) next = (lo + hi) / 2;
    const bool settled = std::fabs(next - s) <= 4 * std::numeric_limits<double>::epsilon() * s;
    s = next;
    if (settled) break;
  }
  const double x = s * s;
  return {x * c.p1Kpa, r == top};
}

const char* Invalid(const Conditions& c) {
  if (!(c.p1Kpa > 0) || !std::isfinite(c.p1Kpa))
    return "the inlet pressure must be above 0 absolute";
  if (!(c.kelvin > 0) || !std::isfinite(c.kelvin))
    return "the temperature must be above absolute zero";
  if (!(c.molarMass > 0) || !std::isfinite(c.molarMass)) return "the molar mass must be above 0";
  if (!(c.z >= kLeastZ && c.z <= kMostZ))
    return "the compressibility factor Z must lie between 0.05 and 5";
  if (!(c.xt > 0 && c.xt <= 1)) return "xT must lie above 0 and at most 1";
  if (!(c.fp > 0 && c.fp <= 1))
    return "the piping geometry factor Fp must lie above 0 and at most 1";
  if (!(c.gamma > 1 && c.gamma < 2)) return "the ratio of specific heats must lie between 1 and 2";
  return nullptr;
}

}  // namespace standards::iec60534
