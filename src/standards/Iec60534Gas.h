#pragma once
// The IEC 60534-2-1 sizing equations for gases, turbulent flow, in the standard's own units:
//
//   Fgamma = gamma / 1.40,  x = dp / p1,  Y = 1 - x / (3 Fgamma xT),
//   choked when x >= Fgamma xT: then x = Fgamma xT and Y = 2/3,
//   Q = N9 Fp Kv p1 Y sqrt(x / (M T1 Z1)),  N9 = 24.6 for Q in m3/h at 0 C and 101.325 kPa,
//   p1 in kPa absolute, T1 in K, M in g/mol.
//
// With fittings around the valve, Fp multiplies Kv and xTP takes the place of xT; without
// them Fp = 1 and xTP = xT. Kv = 0.865 Cv. Values in, value out; GasSizing.h is the front
// door in SI.
namespace standards::iec60534 {

inline constexpr double kN9 = 24.6;
inline constexpr double kKvPerCv = 0.865;
inline constexpr double kDefaultXt = 0.70;
inline constexpr double kAirGamma = 1.40;  // Fgamma = gamma / kAirGamma
// The compressibility factors taken as those of a gas: far beyond them a given Z is a typing
// error (a gas near its critical point has about 0.3, hydrogen at 1000 bar about 1.7).
inline constexpr double kLeastZ = 0.05;
inline constexpr double kMostZ = 5;

struct Conditions {
  double p1Kpa;      // absolute
  double kelvin;     // inlet temperature
  double molarMass;  // g/mol
  double gamma;
  double z;
  double xt;  // xT, or xTP with fittings
  double fp = 1;
};

double Fgamma(const Conditions& c);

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

// Reducers between the pipes and a smaller valve (diameters in mm, each pipe at least the
// valve's size; a pipe of the valve's size has no reducer):
//
//   K1 = 0.5 (1 - (d/D1)^2)^2,  K2 = 1.0 (1 - (d/D2)^2)^2,  KB = 1 - (d/D)^4,
//   sum K = K1 + K2 + KB1 - KB2,  Ki = K1 + KB1 (upstream of the valve),
//   Fp = 1 / sqrt(1 + sum K / N2 (Kv / d^2)^2),
//   xTP = (xT / Fp^2) / (1 + xT Ki / N5 (Kv / d^2)^2),  N2 = 1.6e-3, N5 = 1.8e-3 (Kv, mm).
inline constexpr double kN2 = 1.6e-3;
inline constexpr double kN5 = 1.8e-3;

struct Fittings {
  double valveMm, inletPipeMm, outletPipeMm;
};
struct Losses {
  double k1, k2, kb1, kb2;
  double sum;    // K1 + K2 + KB1 - KB2
  double inlet;  // Ki = K1 + KB1
};
Losses LossesOf(const Fittings& f);
// An outlet expander alone makes sum K negative (Fp above 1); there Fp has no value (NaN) once
// 1 + sum K / N2 (Kv / d^2)^2 reaches 0, a Kv too large for the valve's size.
double Fp(const Fittings& f, const Losses& k, double kv);
double Xtp(const Fittings& f, const Losses& k, double xt, double kv);

// One line on what is wrong with the diameters, or nullptr.
const char* Invalid(const Fittings& f);

// Kv with the fittings: Fp and xTP depend on Kv, so Kv solves Kv = Kv(Fp(Kv), xTP(Kv)), found
// to the last bits by a bracketed search. c.fp and c.xt are the valve's own (Fp = 1, xT).
enum class PipedOutcome {
  Found,
  NoKv,         // even an endless Kv passes less (the reducers alone take more than the drop)
  BeyondValve,  // Fp has no value before Kv passes the flow (Kv too large for the valve)
};
struct PipedKv {
  PipedOutcome outcome;
  double kv, fp, xtp;
  bool choked;
};
PipedKv KvWithFittings(const Conditions& c, const Fittings& f, double normalM3h, double dpKpa);

}  // namespace standards::iec60534
