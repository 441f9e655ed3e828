#pragma once
// Values as the command line and the batch files write them: a number, then an optional unit
// ("20scfm", "100 psig", "10%", "-40C"). Each is turned into the unit the window works in
// (SCFM; psi absolute for the inlet; psi for the drop; deg F) with exact definitions:
//   1 ft = 0.3048 m, 1 psi = 0.45359237 kg x 9.80665 m/s2 / (0.0254 m)2 = 6894.757293168... Pa,
//   1 bar = 100 kPa, T(F) = T(C) x 9/5 + 32, T(C) = T(K) - 273.15.
// Gauge and absolute pressures differ by the window's atmosphere, 14.696 psi, in every unit,
// so 0 barg is 0 psig. Standard volumes: scf, m3, l (and so scfm, scfh, m3/min, lpm, lps) are
// counted at 60 F and 14.696 psia, like the window's SCFM; Nm3/h at 0 C and 1.01325 bar.
// A number without a unit is in the window's unit and reaches the equations exactly as the
// window reads its box.
#include <optional>
#include <string>
#include <string_view>

namespace sizecli {

inline constexpr double kPaPerPsi = 6.894757293168361;  // kPa; 0.45359237 x 9.80665 / 0.0254^2
inline constexpr double kM3PerFt3 = 0.028316846592;     // m3; (0.3048 m)^3, exact
inline constexpr double kStandardRankine = 519.67;      // 60 F absolute
inline constexpr double kNormalKelvin = 273.15;         // 0 C
inline constexpr double kNormalKpa = 101.325;           // 1.01325 bar
inline constexpr double kWindowAtmospherePsi = 14.696;  // the window's gauge offset
// Normal cubic metres (0 C, 1.01325 bar) in one standard cubic foot (60 F, 14.696 psia).
double NormalM3PerScf();

enum class Quantity { Flow, Inlet, Drop, Temperature };

// The number part and the unit part of a written value; the unit is empty when none is given.
struct Written {
  std::string_view number;
  std::string_view unit;
};
Written SplitUnit(std::string_view text);

// How a written value is turned into the window's unit.
struct Unit {
  const char* name;  // as listed in the help
  double scale;      // window unit per this unit
  double offset;     // added after scaling (deg F; psi absolute for gauge units)
  bool percent;      // drop in percent of the absolute inlet pressure
};
// The unit named (case-insensitively) for a quantity, or nothing; "" gives the default unit.
std::optional<Unit> FindUnit(Quantity q, std::string_view name);
// "scfm, scfh, m3/min, lpm, lps, Nm3/h" and the like, for error messages and the help.
std::string UnitList(Quantity q);
const char* QuantityName(Quantity q);

// Converts with the unit's scale and offset; the result may leave the double range (the
// caller treats that like a text that does not convert).
double ToWindowUnit(const Unit& u, double value);

}  // namespace sizecli
