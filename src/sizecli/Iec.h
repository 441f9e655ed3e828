#pragma once
// The IEC 60534-2-1 sizing equations for gases, turbulent flow, without fittings (Fp = 1):
//
//   Fgamma = gamma / 1.4,  x = dp / p1,  Y = 1 - x / (3 Fgamma xT),
//   choked when x >= Fgamma xT: then x = Fgamma xT and Y = 2/3,
//   Q = N9 Kv p1 Y sqrt(x / (M T1 Z1)),  N9 = 24.6 for Q in m3/h at 0 C and 101.325 kPa,
//   p1 in kPa absolute, T1 in K, M in g/mol (N9 = 2.46e3 with p1 in bar).
//
// Values in, value out, in SI units; the callers convert. Kv = 0.865 Cv.
namespace sizecli::iec {

inline constexpr double kN9 = 24.6;
inline constexpr double kKvPerCv = 0.865;
inline constexpr double kDefaultXt = 0.70;

struct Conditions {
  double p1Kpa;   // absolute
  double kelvin;  // inlet temperature
  double molarMass;
  double gamma;
  double z;
  double xt;
};

struct Result {
  double value;  // Kv, Nm3/h or kPa, as the function says
  bool choked;
};

// The expansion factor Y and the x the equation uses (x limited to Fgamma xT when choked).
struct Expansion {
  double x;
  double y;
  bool choked;
};
Expansion Expand(const Conditions& c, double dpKpa);

Result Kv(const Conditions& c, double normalM3h, double dpKpa);
Result Flow(const Conditions& c, double kv, double dpKpa);  // Nm3/h
// The drop that passes the flow through Kv; nothing reachable (value NaN, choked true) when
// even the choked flow of Kv is below the flow.
Result Drop(const Conditions& c, double normalM3h, double kv);

// One line on what is wrong with the conditions for this method, or nullptr.
const char* Invalid(const Conditions& c);

}  // namespace sizecli::iec
