#pragma once
// Gas valve sizing by IEC 60534-2-1 for any front end: one case in SI, one result in SI with
// every intermediate value, or a refusal that says why (never a silent wrong answer).
//
//   standards::GasSizingCase c;
//   c.solve = standards::Solve::Kv;
//   c.inletPa = 10e5;  c.dropPa = 1e5;  c.kelvin = 293.15;
//   c.molarFlow = 12.0;                                  // mol/s (see Units.h for conversions)
//   c.gas = standards::GasOf(*standards::FindGas("methane"));
//   const standards::GasSizingResult r = standards::SizeGas(c);
//   if (!r.sized) show(r.refusal); else show(r.kv, r.cv, r.choked, r.y, r.z, ...);
//
// The compressibility factor is the one given, or else the Peng-Robinson equation of state's
// when the gas has critical constants (the case is refused where the substance is a liquid at
// the inlet, or at the outlet's pressure at the inlet temperature), or else 1.
#include <optional>
#include <string>

#include "standards/Gases.h"
#include "standards/Iec60534Gas.h"
#include "standards/PengRobinson.h"
#include "standards/Units.h"

namespace standards {

enum class Solve { Flow, Kv, Drop };  // the quantity the case computes

struct GasProperties {
  const char* name = "gas";          // used in refusals
  double molarMass = kAirMolarMass;  // kg/mol
  double gamma = iec60534::kAirGamma;
  std::optional<CriticalConstants> critical;  // gives Z and the phase when Z is not given
};
GasProperties GasOf(const Gas& g);

// A valve smaller than its pipes, with reducers on either side (diameters in m; a pipe of the
// valve's size has no reducer there, and neither may be smaller than the valve).
struct Piping {
  double valveM = 0;
  double inletPipeM = 0;
  double outletPipeM = 0;
};

struct GasSizingCase {
  Solve solve = Solve::Kv;
  double inletPa = 0;    // absolute
  double kelvin = 0;     // at the inlet
  double dropPa = 0;     // given for Flow and Kv
  double molarFlow = 0;  // mol/s, given for Kv and Drop
  double kv = 0;         // given for Flow and Drop (m3/h of water at 1 bar drop)
  GasProperties gas;
  double xt = iec60534::kDefaultXt;  // of the valve alone (or xTP when Fp is given)
  double fp = 1;                     // piping geometry factor, when given rather than piping
  // When given, Fp and xTP follow from the diameters and Kv (with Kv unknown, by solving
  // for it); fp must then stay 1.
  std::optional<Piping> piping;
  std::optional<double> z;  // given; otherwise from the equation of state
};

enum class ZSource { Given, PengRobinson, IdealGas };

struct GasSizingResult {
  bool sized = false;
  std::string refusal;  // why there is no result ("" when sized)

  // The result and the quantities of the case, whichever was computed.
  double kv = 0, cv = 0;
  double molarFlow = 0;        // mol/s
  double massFlow = 0;         // kg/s
  double actualFlow = 0;       // m3/s at the inlet's pressure and temperature
  double normalM3PerHour = 0;  // at 0 C and 101.325 kPa, the standard's Q
  double dropPa = 0, outletPa = 0;

  // How the standard got there.
  double x = 0;        // dp / p1 as given or found
  double fgamma = 0;   // gamma / 1.40
  double xChoked = 0;  // Fgamma xTP: x at and beyond which the flow is choked
  double y = 0;        // expansion factor (2/3 when choked)
  bool choked = false;
  double xt = 0;   // of the valve
  double xtp = 0;  // with the fittings (xT without them)
  double fp = 1;
  // With piping: the reducers' coefficients K1, K2, KB1, KB2 and their sum (0 without).
  double k1 = 0, k2 = 0, kb1 = 0, kb2 = 0, kSum = 0;
  double molarMass = 0;  // kg/mol
  double z = 1;
  ZSource zSource = ZSource::IdealGas;
  Phase phase = Phase::Gas;  // at the inlet, by the equation of state
  double saturationPa = 0;   // when refused as a liquid: where it condenses at T1
};

GasSizingResult SizeGas(const GasSizingCase& c);

// Why a gas with critical constants is not a gas at T and p ("propane is a liquid at the inlet:
// ..."), with its saturation pressure; "" when it is a gas (or has no critical constants). For
// a front end whose own method has no equation of state.
std::string PhaseRefusal(const GasProperties& gas, double kelvin, double pascal,
                         const char* where = "at the inlet");

}  // namespace standards
