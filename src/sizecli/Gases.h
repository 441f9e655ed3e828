#pragma once
// A small table of gases for the IEC cross-check and for the specific gravity of the window's
// method: molar mass, ratio of specific heats and the critical constants the Peng-Robinson
// equation of state needs.
//
// Sources: molar mass, critical temperature and pressure and acentric factor from B. E. Poling,
// J. M. Prausnitz, J. P. O'Connell, "The Properties of Gases and Liquids", 5th ed., McGraw-Hill
// 2001, Appendix A; the ratio of specific heats is the ideal-gas cp/cv near 15-25 C (NIST
// Chemistry WebBook). Air: molar mass of ISO 2533 (28.96442 g/mol), pseudo-critical constants.
// Natural gas: a typical lean pipeline gas of specific gravity 0.60, pseudo-critical constants
// by Kay's rule; for a real gas give --sg, --z and --xt from its analysis instead.
#include <span>
#include <string_view>

namespace sizecli {

struct Gas {
  const char* name;
  double molarMass;    // g/mol
  double gamma;        // cp / cv
  double criticalK;    // K
  double criticalBar;  // bar
  double acentric;     // Pitzer's omega
};

inline constexpr double kAirMolarMass = 28.96442;  // g/mol, ISO 2533

std::span<const Gas> GasTable();
// By name, case-insensitively; "co2", "n2", "o2", "ch4", "h2", "he", "ar", "c3h8" also work.
const Gas* FindGas(std::string_view name);
// Peng-Robinson compressibility of the vapour at the inlet (largest real root of the cubic).
double PengRobinsonZ(const Gas& gas, double kelvin, double kpaAbsolute);

}  // namespace sizecli
