/*
 * Looks a gas up by name in a fixed table of constants and computes its compressibility from them.
 * A name passes through the alias list first and then the table, and the entry found supplies the
 * critical data that PengRobinsonZ takes beside the inlet state. The tables are constant, so the
 * functions share no changing state and may be called in any order.
 */
#include "sizecli/Gases.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace sizecli {
namespace {

constexpr std::array kGases = {
    //   name              M g/mol   gamma  Tc K    Pc bar  omega
    Gas{"air", kAirMolarMass, 1.400, 132.5, 37.7, 0.035},
    Gas{"nitrogen", 28.014, 1.400, 126.2, 33.98, 0.037},
    Gas{"oxygen", 31.999, 1.395, 154.58, 50.43, 0.022},
    Gas{"carbon dioxide", 44.010, 1.289, 304.12, 73.74, 0.225},
    Gas{"methane", 16.043, 1.304, 190.56, 45.99, 0.011},
    Gas{"natural gas", 0.60 * kAirMolarMass, 1.27, 199.0, 46.0, 0.015},
    Gas{"hydrogen", 2.016, 1.405, 33.19, 13.13, -0.216},
    Gas{"helium", 4.003, 1.667, 5.19, 2.27, -0.390},
    Gas{"argon", 39.948, 1.667, 150.86, 48.98, -0.002},
    Gas{"propane", 44.097, 1.130, 369.83, 42.48, 0.152},
};

// The name must spell an entry of kGases, case aside, or the alias leads to nullptr.
struct Alias {
  const char* alias;
  const char* name;
};
constexpr std::array kAliases = {
    Alias{"n2", "nitrogen"},
    Alias{"o2", "oxygen"},
    Alias{"co2", "carbon dioxide"},
    Alias{"ch4", "methane"},
    Alias{"h2", "hydrogen"},
    Alias{"he", "helium"},
    Alias{"ar", "argon"},
    Alias{"c3h8", "propane"},
    Alias{"natural-gas", "natural gas"},
    Alias{"carbon-dioxide", "carbon dioxide"},
    Alias{"ng", "natural gas"},
};

bool SameName(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads b as far as a reaches. The casts keep a
  // negative char out of tolower, where it is undefined.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr double kGasConstant = 8.314462618;  // J/(mol K)

}  // namespace

std::span<const Gas> GasTable() {
  return kGases;
}

const Gas* FindGas(std::string_view name) {
  for (const Alias& a : kAliases) {
    // "CO2" becomes "carbon dioxide" here and is then found in the table below; a full name passes
    // through unchanged.
    if (SameName(a.alias, name)) name = a.name;
  }
  for (const Gas& g : kGases) {
    if (SameName(g.name, name)) return &g;
  }
  return nullptr;
}

double PengRobinsonZ(const Gas& gas, double kelvin, double kpaAbsolute) {
  // Bar and kPa both become pascals, to match the gas constant in J/(mol K).
  const double tc = gas.criticalK, pc = gas.criticalBar * 1e5, p = kpaAbsolute * 1e3;
  const double kappa = 0.37464 + 1.54226 * gas.acentric - 0.26992 * gas.acentric * gas.acentric;
  const double alpha = std::pow(1 + kappa * (1 - std::sqrt(kelvin / tc)), 2);
  const double a = 0.45724 * kGasConstant * kGasConstant * tc * tc / pc * alpha;
  const double b = 0.07780 * kGasConstant * tc / pc;
  const double rt = kGasConstant * kelvin;
  const double A = a * p / (rt * rt), B = b * p / rt;
  // Z^3 - (1 - B) Z^2 + (A - 3B^2 - 2B) Z - (AB - B^2 - B^3) = 0; Newton from the ideal gas
  // side converges to the largest root, the vapour's.
  const double c2 = -(1 - B), c1 = A - 3 * B * B - 2 * B, c0 = -(A * B - B * B - B * B * B);
  double z = 1 + std::max({std::fabs(c2), std::fabs(c1), std::fabs(c0)});  // above every root
  // Right of the largest root the cubic rises and is convex, so the steps descend to that root
  // without passing it. At zero pressure A and B vanish: z starts at 2 and falls to 1, the ideal
  // gas.
  for (int i = 0; i < 200; ++i) {
    const double f = ((z + c2) * z + c1) * z + c0;
    const double df = (3 * z + 2 * c2) * z + c1;
    if (df <= 0) break;
    const double step = f / df;
    z -= step;
    if (std::fabs(step) < 1e-14 * z) break;
  }
  return z;
}

}  // namespace sizecli
