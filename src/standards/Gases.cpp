/*
 * Keeps one fixed table of gas constants and finds a gas in it by name. A lookup turns an alias
 * into the gas's own name, scans the table and remembers the hit per thread for the next call.
 * Callers get pointers and views into static data, which they must not free.
 */
#include "standards/Gases.h"

#include <array>
#include <string>

#include "standards/Units.h"

namespace standards {
namespace {

constexpr double kG = 1e-3;  // kg per g
constexpr double kBar = 1e5;

// Rows hold kg/mol and Pa, hence the factors: 37.7 * kBar is 3.77e6 Pa. kAirMolarMass is in kg/mol
// already and takes no kG.
constexpr std::array kGases = {
    //   name              M kg/mol          gamma  Tc K    Pc Pa         omega
    Gas{"air", kAirMolarMass, 1.400, {132.5, 37.7 * kBar, 0.035}},
    Gas{"nitrogen", 28.014 * kG, 1.400, {126.2, 33.98 * kBar, 0.037}},
    Gas{"oxygen", 31.999 * kG, 1.395, {154.58, 50.43 * kBar, 0.022}},
    Gas{"carbon dioxide", 44.010 * kG, 1.289, {304.12, 73.74 * kBar, 0.225}},
    Gas{"methane", 16.043 * kG, 1.304, {190.56, 45.99 * kBar, 0.011}},
    Gas{"natural gas", 0.60 * kAirMolarMass, 1.27, {199.0, 46.0 * kBar, 0.015}},
    Gas{"hydrogen", 2.016 * kG, 1.405, {33.19, 13.13 * kBar, -0.216}},
    Gas{"helium", 4.003 * kG, 1.667, {5.19, 2.27 * kBar, -0.390}},
    Gas{"argon", 39.948 * kG, 1.667, {150.86, 48.98 * kBar, -0.002}},
    Gas{"propane", 44.097 * kG, 1.130, {369.83, 42.48 * kBar, 0.152}},
    Gas{"ethane", 30.070 * kG, 1.19, {305.32, 48.72 * kBar, 0.099}},
    Gas{"butane", 58.123 * kG, 1.094, {425.12, 37.96 * kBar, 0.200}},
    Gas{"ethylene", 28.054 * kG, 1.24, {282.34, 50.41 * kBar, 0.087}},
    Gas{"ammonia", 17.031 * kG, 1.31, {405.40, 113.53 * kBar, 0.257}},
    Gas{"hydrogen sulfide", 34.082 * kG, 1.32, {373.40, 89.63 * kBar, 0.090}},
};

struct Alias {
  std::string_view alias;
  std::string_view name;
};
// Each name must match one in kGases, because FindGas goes on to search the table for it;
// otherwise the alias finds nothing.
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
    Alias{"c2h6", "ethane"},
    Alias{"c4h10", "butane"},
    Alias{"n-butane", "butane"},
    Alias{"c2h4", "ethylene"},
    Alias{"nh3", "ammonia"},
    Alias{"h2s", "hydrogen sulfide"},
    Alias{"hydrogen-sulfide", "hydrogen sulfide"},
};

}  // namespace

std::span<const Gas> GasTable() {
  return kGases;
}

const Gas* FindGas(std::string_view name) {
  // Views made once, so a comparison need not measure the C string again; names[i] belongs to
  // kGases[i].
  static const std::array<std::string_view, kGases.size()> names = [] {
    std::array<std::string_view, kGases.size()> n{};
    for (size_t i = 0; i < kGases.size(); ++i) n[i] = kGases[i].name;
    return n;
  }();
  // A batch names the same gas row after row: the last one found is tried first.
  thread_local size_t last = kGases.size();
  // Only the gas's own name is compared: "co2" sets last to 3, after which "carbon dioxide"
  // returns here and "co2" goes through the aliases again.
  if (last < kGases.size() && EqualsIgnoringCase(names[last], name)) return &kGases[last];
  for (const Alias& a : kAliases) {
    if (EqualsIgnoringCase(a.alias, name)) {
      name = a.name;  // a gas's own name, which is no alias
      break;
    }
  }
  for (size_t i = 0; i < kGases.size(); ++i) {
    if (EqualsIgnoringCase(names[i], name)) {
      last = i;
      return &kGases[i];
    }
  }
  return nullptr;
}

// Names come in table order; the static string keeps the returned view valid after the call.
std::string_view GasList() {
  static const std::string list = [] {
    std::string s;
    for (const Gas& g : kGases) s += (s.empty() ? "" : ", ") + std::string(g.name);
    return s;
  }();
  return list;
}

}  // namespace standards
