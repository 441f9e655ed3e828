#pragma once
// The Peng-Robinson equation of state for a pure gas (D.-Y. Peng, D. B. Robinson, Ind. Eng.
// Chem. Fundam. 15 (1976) 59-64), for the compressibility factor at the inlet and the phase:
//
//   Z^3 - (1 - B) Z^2 + (A - 3B^2 - 2B) Z - (AB - B^2 - B^3) = 0,
//   A = a alpha p / (R T)^2,  B = b p / (R T),  a = 0.45724 (R Tc)^2 / pc,  b = 0.07780 R Tc / pc,
//   alpha = (1 + kappa (1 - sqrt(T / Tc)))^2,  kappa = 0.37464 + 1.54226 w - 0.26992 w^2,
//   ln phi = Z - 1 - ln(Z - B) - A / (2 sqrt2 B) ln((Z + (1 + sqrt2) B) / (Z + (1 - sqrt2) B)).
//
// Every real root of the cubic is found in closed form and polished; the phase is the one whose
// root has the lower fugacity (Gibbs energy). With one real root below the critical temperature
// the root is liquid-like when it lies below the cubic's local maximum (beyond the vapour's
// spinodal) and vapour-like above its local minimum; where the cubic does not turn at all the
// saturation pressure decides. The saturation pressure is where the two fugacities are equal.
// SI in and out.
#include <array>

namespace standards {

struct CriticalConstants {
  double kelvin;
  double pascal;
  double acentric;  // Pitzer's omega
};

// The real roots of z^3 + c2 z^2 + c1 z + c0, ascending, each polished by Newton's method.
struct CubicRoots {
  int count = 0;
  std::array<double, 3> z{};
};
CubicRoots RealRoots(double c2, double c1, double c0);

enum class Phase { Gas, Supercritical, Liquid };

struct PhaseDecision {
  Phase phase = Phase::Gas;
  double z = 1;         // the stable root: the compressibility factor of the phase
  double residual = 0;  // |cubic(z)| relative to the size of its terms: below 1e-12 when sound
  bool sound = true;    // a root that satisfies the cubic and lies above B
};
// The phase of the substance at T and p, and its compressibility factor.
PhaseDecision DecidePhase(const CriticalConstants& c, double kelvin, double pascal);

// The pressure at which liquid and vapour coexist at T (Pa); NaN at or above the critical
// temperature.
double SaturationPressure(const CriticalConstants& c, double kelvin);

}  // namespace standards
