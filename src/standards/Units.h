#pragma once
// Units of the quantities a gas valve is sized with, each defined exactly in SI:
//   1 ft = 0.3048 m, 1 lb = 0.45359237 kg, g = 9.80665 m/s2, 1 in = 0.0254 m, so
//   1 psi = 6894.757293168361 Pa; 1 bar = 1e5 Pa; 1 atm = 101325 Pa;
//   T(K) = T(C) + 273.15 = T(F) x 5/9 + 459.67 x 5/9 = T(R) x 5/9.
// SI values: pressure in Pa (absolute), a drop in Pa, temperature in K, and a standard flow as
// an amount of substance in mol/s, so every standard volume converts through the ideal gas at
// its own reference conditions:
//   scf (and scfm, scfh, m3/min, lpm, lps, MMSCFD = 1e6 scf a day) at 60 F and 14.696 psia,
//   Nm3 at 0 C and 1.01325 bar, Sm3 at 15 C and 1.01325 bar.
// A mass flow (kg/h, kg/s, lb/h) is in kg/s and an actual flow at the inlet (Am3/h, acfm) in
// m3/s: they become amounts only with the gas's molar mass, or Z, p1 and T1.
// Gauge pressures are counted from an atmosphere of 14.696 psi in every unit (0 barg = 0 psig).
// A drop in % is a share of the absolute inlet pressure; its scale is per cent.
// Lengths (valve and pipe sizes) in m: mm, in (0.0254 m exactly), m.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace standards {

inline constexpr double kPaPerPsi = 0.45359237 * 9.80665 / (0.0254 * 0.0254);
inline constexpr double kM3PerFt3 = 0.3048 * 0.3048 * 0.3048;
inline constexpr double kPaPerBar = 1e5;
inline constexpr double kPaPerAtm = 101325;
inline constexpr double kKelvinAtZeroCelsius = 273.15;
inline constexpr double kKelvinPerRankine = 5.0 / 9.0;
inline constexpr double kRankineAtZeroFahrenheit = 459.67;
inline constexpr double kGasConstant = 8.31446261815324;  // J/(mol K), exact since 2019
inline constexpr double kSecondsPerMinute = 60;
inline constexpr double kMinutesPerHour = 60;
inline constexpr double kSecondsPerHour = 3600;
inline constexpr double kSecondsPerDay = 86400;
inline constexpr double kGaugeAtmospherePsi = 14.696;  // the product's gauge reference
inline constexpr double kGaugeAtmospherePa = kGaugeAtmospherePsi * kPaPerPsi;
inline constexpr double kAirMolarMass = 28.96442e-3;  // kg/mol, ISO 2533

// Reference conditions of a standard volume.
struct StandardConditions {
  double kelvin;
  double pascal;
};
inline constexpr StandardConditions kScfConditions{
    (kRankineAtZeroFahrenheit + 60) * kKelvinPerRankine, kGaugeAtmospherePa};
inline constexpr StandardConditions kNormalConditions{kKelvinAtZeroCelsius, kPaPerAtm};
inline constexpr StandardConditions kStandardM3Conditions{kKelvinAtZeroCelsius + 15, kPaPerAtm};
// Moles in one cubic metre at the given conditions, as an ideal gas.
constexpr double MolesPerM3(StandardConditions c) {
  return c.pascal / (kGasConstant * c.kelvin);
}

enum class Quantity { Flow, Inlet, Drop, Temperature };
// Sizes of valves and pipes, read and listed like the quantities above but no state of the gas:
// kept out of the enumeration so that code converting the gas's state need not handle it.
inline constexpr Quantity kLength = Quantity{4};

// How a unit relates to SI: si = value x scale + offset. A flow unit's basis says whether it
// counts an amount (standard volumes, mol/s), a mass (kg/s) or the volume at the inlet (m3/s);
// only the first converts without the gas and its state.
enum class UnitKind { Plain, Percent, MassFlow, ActualFlow };
struct Unit {
  std::string_view name;  // as written and listed; matched without regard to case
  double scale;
  double offset;
  UnitKind kind;
};

// The units of a quantity; the first is the default of the command line (the window's own).
std::span<const Unit> Units(Quantity q);
// The unit named, case-insensitively; "" gives the first. Nothing when it is not one of q's.
std::optional<Unit> FindUnit(Quantity q, std::string_view name);
// "scfm, scfh, ..." for messages and help texts.
std::string UnitList(Quantity q);
const char* QuantityName(Quantity q);  // "flow", "inlet", "drop", "temp", "length"

inline double ToSi(const Unit& u, double value) {
  return value * u.scale + u.offset;
}
inline double FromSi(const Unit& u, double si) {
  return (si - u.offset) / u.scale;
}

// What a mass or an actual flow needs to become an amount of substance: the molar mass (kg/mol)
// for a mass flow; Z, the pressure (Pa, absolute) and the temperature (K) at which the volume is
// counted for an actual flow (p V = Z n R T). An amount (a standard volume) needs neither.
struct FlowBasis {
  double molarMass = 0;
  double z = 0;
  double pascal = 0;
  double kelvin = 0;
};
// A flow in u as mol/s, and mol/s as a flow in u, through the basis its kind needs.
double MolarFlow(const Unit& u, double value, const FlowBasis& b);
double FlowIn(const Unit& u, double molPerS, const FlowBasis& b);

// The number part and the unit part of a written value ("20scfm", "100 psig", "-40C", "1e3K");
// the unit is empty when none is given. An exponent belongs to the number.
struct Written {
  std::string_view number;
  std::string_view unit;
};
Written SplitUnit(std::string_view text);

// ASCII letters compared without regard to case. Inline: the unit and gas look-ups call it for
// every entry of their tables, and most calls end at the sizes.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace standards
