#include "standards/PengRobinson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace standards {
namespace {

constexpr double kSqrt2 = std::numbers::sqrt2;

struct Cubic {
  double a, b;  // the dimensionless A and B
  double c2, c1, c0;
  double At(double z) const { return ((z + c2) * z + c1) * z + c0; }
  double Slope(double z) const { return (3 * z + 2 * c2) * z + c1; }
  // |cubic(z)| over the largest of its terms: round-off alone leaves a few 1e-16.
  double Residual(double z) const {
    const double size = std::max({std::fabs(z * z * z), std::fabs(c2 * z * z), std::fabs(c1 * z),
                                  std::fabs(c0), std::numeric_limits<double>::min()});
    return std::fabs(At(z)) / size;
  }
};

Cubic Equation(const CriticalConstants& c, double kelvin, double pascal) {
  const double w = c.acentric;
  const double kappa = 0.37464 + 1.54226 * w - 0.26992 * w * w;
  const double root = 1 + kappa * (1 - std::sqrt(kelvin / c.kelvin));
  const double tr = kelvin / c.kelvin, pr = pascal / c.pascal;
  // A = a alpha p / (R T)^2 and B = b p / (R T) in reduced form: R cancels.
  const double a = 0.45724 * root * root * pr / (tr * tr);
  const double b = 0.07780 * pr / tr;
  return {a, b, -(1 - b), a - 3 * b * b - 2 * b, -(a * b - b * b - b * b * b)};
}

double LnFugacityCoefficient(const Cubic& q, double z) {
  return z - 1 - std::log(z - q.b) -
         q.a / (2 * kSqrt2 * q.b) * std::log((z + (1 + kSqrt2) * q.b) / (z + (1 - kSqrt2) * q.b));
}

double Polish(double z, double c2, double c1, double c0) {
  const Cubic q{0, 0, c2, c1, c0};
  for (int i = 0; i < 4; ++i) {
    const double slope = q.Slope(z);
    if (slope == 0) break;
    const double next = z - q.At(z) / slope;
    if (!std::isfinite(next) || std::fabs(q.At(next)) >= std::fabs(q.At(z))) break;
    z = next;
  }
  return z;
}

// The roots that can be a phase (above B), with the stable one chosen by fugacity.
struct Roots {
  CubicRoots all;
  int low = -1, high = -1;  // indices of the smallest and largest root above B
};

Roots PhysicalRoots(const Cubic& q) {
  Roots r{RealRoots(q.c2, q.c1, q.c0)};
  for (int i = 0; i < r.all.count; ++i) {
    if (!(r.all.z[i] > q.b)) continue;
    if (r.low < 0) r.low = i;
    r.high = i;
  }
  return r;
}

// A lone root below the critical temperature: liquid-like below the cubic's local maximum
// (the vapour's spinodal has been passed), vapour-like above its local minimum. Nothing when
// the cubic has no turning points (far above the saturation pressure).
std::optional<bool> LoneRootLiquid(const Cubic& q, double z) {
  const double d = q.c2 * q.c2 - 3 * q.c1;  // of the slope 3z^2 + 2 c2 z + c1
  if (d <= 0) return std::nullopt;
  const double turn = (-q.c2 - std::sqrt(d)) / 3;  // the local maximum
  return z < turn;
}

// Which phase wins at T, p below the critical temperature, and its root: +1 vapour, -1 liquid.
// g = ln phi(liquid) - ln phi(vapour) with its slope in ln p when both roots exist.
struct Stability {
  int side;
  double z;
  double g = 0, slope = 0;
  bool both = false;
};

Stability Compare(const Cubic& q, const Roots& r) {
  if (r.low < 0) return {+1, 1};  // no root above B: cannot happen for p > 0; called a vapour
  const double zl = r.all.z[r.low], zv = r.all.z[r.high];
  if (r.low == r.high) return {LoneRootLiquid(q, zv).value_or(true) ? -1 : +1, zv};
  const double g = LnFugacityCoefficient(q, zl) - LnFugacityCoefficient(q, zv);
  return {g < 0 ? -1 : +1, g < 0 ? zl : zv, g, zl - zv, true};
}

}  // namespace

CubicRoots RealRoots(double c2, double c1, double c0) {
  // z = t - c2/3: t^3 + p t + r = 0.
  const double shift = c2 / 3;
  const double p = c1 - c2 * shift;
  const double r = 2 * shift * shift * shift - shift * c1 + c0;
  const double half = r / 2, third = p / 3;
  const double d = half * half + third * third * third;
  CubicRoots out;
  if (d > 0 || p == 0) {
    // One real root (Cardano), written to avoid the cancellation of two cube roots.
    const double u = std::cbrt(-half - std::copysign(std::sqrt(std::max(d, 0.0)), half));
    const double t = u == 0 ? 0 : u - third / u;
    out.count = 1;
    out.z[0] = Polish(t - shift, c2, c1, c0);
    return out;
  }
  // Three real roots (the trigonometric form); a double root appears twice.
  const double m = 2 * std::sqrt(-third);
  const double cosine = std::clamp(3 * r / (p * m), -1.0, 1.0);
  const double angle = std::acos(cosine) / 3;
  for (int k = 0; k < 3; ++k) {
    const double t = m * std::cos(angle - 2 * std::numbers::pi * k / 3);
    out.z[k] = Polish(t - shift, c2, c1, c0);
  }
  std::sort(out.z.begin(), out.z.end());
  out.count = 3;
  return out;
}

PhaseDecision DecidePhase(const CriticalConstants& c, double kelvin, double pascal) {
  const Cubic q = Equation(c, kelvin, pascal);
  const Roots r = PhysicalRoots(q);
  PhaseDecision d;
  if (kelvin >= c.kelvin) {
    d.phase = Phase::Supercritical;
    d.z = r.high >= 0 ? r.all.z[r.high] : 1;
  } else {
    const Stability s = Compare(q, r);
    d.phase = s.side < 0 ? Phase::Liquid : Phase::Gas;
    d.z = s.z;
    // A lone root where the cubic does not turn: the saturation pressure decides.
    if (r.low >= 0 && r.low == r.high && !LoneRootLiquid(q, d.z))
      d.phase = pascal > SaturationPressure(c, kelvin) ? Phase::Liquid : Phase::Gas;
  }
  d.residual = q.Residual(d.z);
  d.sound = r.high >= 0 && d.residual < 1e-12 && d.z > q.b;
  return d;
}

double SaturationPressure(const CriticalConstants& c, double kelvin) {
  if (!(kelvin < c.kelvin) || !(kelvin > 0)) return std::numeric_limits<double>::quiet_NaN();
  // Bisection in ln p between a vapour and a liquid, sped up by Newton's step where both
  // roots exist: d g / d ln p = Z(liquid) - Z(vapour).
  double lo = std::log(c.pascal) - 60, hi = std::log(c.pascal);
  // Wilson's estimate to start from.
  double x = std::log(c.pascal) + 5.373 * (1 + c.acentric) * (1 - c.kelvin / kelvin);
  if (!(x > lo && x < hi)) x = (lo + hi) / 2;
  for (int i = 0; i < 200 && hi - lo > 1e-15; ++i) {
    const Cubic q = Equation(c, kelvin, std::exp(x));
    const Stability s = Compare(q, PhysicalRoots(q));
    if (s.side < 0) {
      hi = x;
    } else {
      lo = x;
    }
    double next = (lo + hi) / 2;
    if (s.both && s.slope != 0) {
      const double step = x - s.g / s.slope;
      if (step > lo && step < hi) next = step;
      if (std::fabs(step - x) < 1e-14) return std::exp(step);
    }
    x = next;
  }
  return std::exp((lo + hi) / 2);
}

}  // namespace standards
