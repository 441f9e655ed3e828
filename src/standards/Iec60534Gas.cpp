#include "standards/Iec60534Gas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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

namespace standards::iec60534 {
namespace {

double Square(double v) {
  return v * v;
}

// (Kv / d^2)^2, the fittings' factors' one use of Kv.
double Load(const Fittings& f, double kv) {
  return Square(kv / Square(f.valveMm));
}

// The reducer's and the velocity head's coefficients on one side: (K, KB).
std::pair<double, double> Side(double valveMm, double pipeMm, double k) {
  const double r2 = Square(valveMm / pipeMm);
  return {k * Square(1 - r2), 1 - r2 * r2};
}

}  // namespace

Losses LossesOf(const Fittings& f) {
  const auto [k1, kb1] = Side(f.valveMm, f.inletPipeMm, 0.5);
  const auto [k2, kb2] = Side(f.valveMm, f.outletPipeMm, 1.0);
  return {k1, k2, kb1, kb2, k1 + k2 + kb1 - kb2, k1 + kb1};
}

double Fp(const Fittings& f, const Losses& k, double kv) {
  const double radicand = 1 + k.sum / kN2 * Load(f, kv);
  return radicand > 0 ? 1 / std::sqrt(radicand) : std::numeric_limits<double>::quiet_NaN();
}

double Xtp(const Fittings& f, const Losses& k, double xt, double kv) {
  return xt / Square(Fp(f, k, kv)) / (1 + xt * k.inlet / kN5 * Load(f, kv));
}

const char* Invalid(const Fittings& f) {
  if (!(f.valveMm > 0) || !std::isfinite(f.valveMm)) return "the valve size must be above 0";
  if (!(f.inletPipeMm >= f.valveMm) || !std::isfinite(f.inletPipeMm))
    return "the inlet pipe must be at least the valve's size";
  if (!(f.outletPipeMm >= f.valveMm) || !std::isfinite(f.outletPipeMm))
    return "the outlet pipe must be at least the valve's size";
  return nullptr;
}

PipedKv KvWithFittings(const Conditions& c, const Fittings& f, double normalM3h, double dpKpa) {
  const Losses k = LossesOf(f);
  const auto at = [&](double kv) {  // the valve's conditions with the fittings at this Kv
    Conditions p = c;
    p.fp = Fp(f, k, kv);
    p.xt = Xtp(f, k, c.xt, kv);
    return p;
  };
  // g(Kv) = Kv - Kv needed with the factors at Kv: below 0 under the root, above 0 over it.
  const auto g = [&](double kv) { return kv - Kv(at(kv), normalM3h, dpKpa).value; };

  double lo = 0, glo = g(0);  // -(Kv without fittings)
  double hi = -glo, ghi = g(hi);
  constexpr double kLargestKv = 1e150;  // (Kv / d^2)^2 stays finite
  while (!(ghi >= 0)) {
    if (std::isnan(ghi)) return {PipedOutcome::BeyondValve, 0, 0, 0, false};
    if (!(hi < kLargestKv)) return {PipedOutcome::NoKv, 0, 0, 0, false};
    lo = hi;
    glo = ghi;
    hi *= 2;
    ghi = g(hi);
  }
  // Illinois (regula falsi that halves the stale end's value) until the ends meet.
  int side = 0;
  for (int i = 0; i < 400 && ghi != 0 && glo != 0; ++i) {
    if (hi - lo <= 2 * std::numeric_limits<double>::epsilon() * hi) break;
    double mid = hi - ghi * (hi - lo) / (ghi - glo);
    if (!(mid > lo && mid < hi)) mid = lo + (hi - lo) / 2;
    const double gm = g(mid);
    if (gm >= 0) {
      hi = mid;
      ghi = gm;
      if (side == 1) glo /= 2;
      side = 1;
    } else {
      lo = mid;
      glo = gm;
      if (side == -1) ghi /= 2;
      side = -1;
    }
  }
  const double kv = std::fabs(g(lo)) < std::fabs(g(hi)) ? lo : hi;
  const Conditions p = at(kv);
  return {PipedOutcome::Found, kv, p.fp, p.xt, Expand(p, dpKpa).choked};
}

}  // namespace standards::iec60534
