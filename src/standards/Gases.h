#pragma once
// A small table of gases: molar mass, ratio of specific heats and the critical constants the
// Peng-Robinson equation of state needs, in SI.
//
// Sources: molar mass, critical temperature and pressure and acentric factor from B. E. Poling,
// J. M. Prausnitz, J. P. O'Connell, "The Properties of Gases and Liquids", 5th ed., McGraw-Hill
// 2001, Appendix A; the ratio of specific heats is the ideal-gas cp/cv near 15-25 C (NIST
// Chemistry WebBook). Air: molar mass of ISO 2533 (28.96442 g/mol), pseudo-critical constants.
// Natural gas: a typical lean pipeline gas of specific gravity 0.60, pseudo-critical constants
// by Kay's rule; for a real gas give its specific gravity, Z and xT from its analysis instead.
#include <span>
#include <string_view>

#include "standards/PengRobinson.h"

namespace standards {

struct Gas {
  const char* name;
  double molarMass;            // kg/mol
  double gamma;                // cp / cv
  CriticalConstants critical;  // for the Peng-Robinson equation of state
};

std::span<const Gas> GasTable();
// By name or formula, case-insensitively ("co2", "n2", "c3h8", "natural-gas", ...).
const Gas* FindGas(std::string_view name);
// "air, nitrogen, ..." for messages and help texts.
std::string_view GasList();

}  // namespace standards
