/*
 * Converts flows, pressures, temperatures and lengths between written units and SI by way of one
 * table per quantity. SplitUnit cuts a text into number and unit, FindUnit turns the unit's name
 * into a table entry, and that entry drives the conversion. Flows need a further step, since a
 * unit may count amount, mass or actual volume: MolarFlow brings all of them to mol/s and FlowIn
 * goes back, both using the gas state in a FlowBasis.
 */
#include "standards/Units.h"

#include <array>

namespace standards {
namespace {

constexpr double kLitresPerM3 = 1000;
// Standard cubic feet and metres as amounts of substance.
constexpr double kMolPerScf = kM3PerFt3 * MolesPerM3(kScfConditions);
constexpr double kMolPerNm3 = MolesPerM3(kNormalConditions);
constexpr double kMolPerSm3 = MolesPerM3(kStandardM3Conditions);
constexpr double kKgPerLb = 0.45359237;
constexpr double kPaPerMpa = 1e6;

// The factor leads to mol/s for Plain, kg/s for MassFlow and m3/s for ActualFlow, so factors of
// different kinds don't compare. The m3/min, lpm and lps rows use the scf reference state, not
// that of Nm3/h: 1 m3/min is 35.31 scfm. The first row of each table is what FindUnit returns for
// an empty name, so the order matters.
constexpr std::array kFlowUnits = {
    Unit{"scfm", kMolPerScf / kSecondsPerMinute, 0, UnitKind::Plain},
    Unit{"scfh", kMolPerScf / kSecondsPerHour, 0, UnitKind::Plain},
    Unit{"m3/min", kMolPerScf / kM3PerFt3 / kSecondsPerMinute, 0, UnitKind::Plain},
    Unit{"lpm", kMolPerScf / kM3PerFt3 / kLitresPerM3 / kSecondsPerMinute, 0, UnitKind::Plain},
    Unit{"lps", kMolPerScf / kM3PerFt3 / kLitresPerM3, 0, UnitKind::Plain},
    Unit{"Nm3/h", kMolPerNm3 / kSecondsPerHour, 0, UnitKind::Plain},
    Unit{"Sm3/h", kMolPerSm3 / kSecondsPerHour, 0, UnitKind::Plain},
    Unit{"MMSCFD", 1e6 * kMolPerScf / kSecondsPerDay, 0, UnitKind::Plain},
    Unit{"kg/h", 1 / kSecondsPerHour, 0, UnitKind::MassFlow},
    Unit{"kg/s", 1, 0, UnitKind::MassFlow},
    Unit{"lb/h", kKgPerLb / kSecondsPerHour, 0, UnitKind::MassFlow},
    Unit{"Am3/h", 1 / kSecondsPerHour, 0, UnitKind::ActualFlow},
    Unit{"acfm", kM3PerFt3 / kSecondsPerMinute, 0, UnitKind::ActualFlow},
};
// Gauge units carry the atmosphere as an offset in Pa, so both gauge and absolute readings end as
// absolute pressure.
constexpr std::array kInletUnits = {
    Unit{"psig", kPaPerPsi, kGaugeAtmospherePa, UnitKind::Plain},
    Unit{"kPag", 1e3, kGaugeAtmospherePa, UnitKind::Plain},
    Unit{"barg", kPaPerBar, kGaugeAtmospherePa, UnitKind::Plain},
    Unit{"psia", kPaPerPsi, 0, UnitKind::Plain},
    Unit{"kPa", 1e3, 0, UnitKind::Plain},
    Unit{"bara", kPaPerBar, 0, UnitKind::Plain},
    Unit{"MPag", kPaPerMpa, kGaugeAtmospherePa, UnitKind::Plain},
    Unit{"MPa", kPaPerMpa, 0, UnitKind::Plain},
    Unit{"atm", kPaPerAtm, 0, UnitKind::Plain},
};
constexpr std::array kDropUnits = {
    Unit{"psi", kPaPerPsi, 0, UnitKind::Plain}, Unit{"kPa", 1e3, 0, UnitKind::Plain},
    Unit{"bar", kPaPerBar, 0, UnitKind::Plain}, Unit{"MPa", kPaPerMpa, 0, UnitKind::Plain},
    Unit{"%", 1, 0, UnitKind::Percent},
};
// The offset is in kelvin, not in the unit itself: 0 F is 459.67 R, times 5/9 gives 255.37 K.
constexpr std::array kTemperatureUnits = {
    Unit{"F", kKelvinPerRankine, kRankineAtZeroFahrenheit* kKelvinPerRankine, UnitKind::Plain},
    Unit{"C", 1, kKelvinAtZeroCelsius, UnitKind::Plain},
    Unit{"K", 1, 0, UnitKind::Plain},
    Unit{"R", kKelvinPerRankine, 0, UnitKind::Plain},
};

constexpr std::array kLengthUnits = {
    Unit{"mm", 1e-3, 0, UnitKind::Plain},
    Unit{"in", 0.0254, 0, UnitKind::Plain},
    Unit{"m", 1, 0, UnitKind::Plain},
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::span<const Unit> Units(Quantity q) {
  switch (q) {
    case Quantity::Flow:
      return kFlowUnits;
    case Quantity::Inlet:
      return kInletUnits;
    case Quantity::Drop:
      return kDropUnits;
    case Quantity::Temperature:
      break;
  }
  // kLength has no case in the switch and is told apart here; any other value left over gets the
  // temperatures. The explicit span gives both arms one type, as the arrays differ in size.
  return q == kLength ? std::span<const Unit>(kLengthUnits) : kTemperatureUnits;
}

std::optional<Unit> FindUnit(Quantity q, std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  const std::span<const Unit> units = Units(q);
  if (name.empty()) return units.front();
  // A batch writes the same unit row after row: the last one found is tried first.
  thread_local const Unit* last = nullptr;
  thread_local std::span<const Unit> lastUnits;
  // The table is checked as well as the name, or "psig" found as an inlet unit would then be
  // accepted as a drop.
  if (last && lastUnits.data() == units.data() && EqualsIgnoringCase(last->name, name))
    return *last;
  for (const Unit& u : units) {
    if (EqualsIgnoringCase(u.name, name)) {
      last = &u;
      lastUnits = units;
      return u;
    }
  }
  return std::nullopt;
}

std::string UnitList(Quantity q) {
  std::string list;
  for (const Unit& u : Units(q)) {
    if (!list.empty()) list += ", ";
    list += u.name;
  }
  return list;
}

const char* QuantityName(Quantity q) {
  switch (q) {
    case Quantity::Flow:
      return "flow";
    case Quantity::Inlet:
      return "inlet";
    case Quantity::Drop:
      return "drop";
    case Quantity::Temperature:
      break;
  }
  return q == kLength ? "length" : "temp";
}

namespace {

// Moles in a cubic metre of the gas at the basis's state (p V = Z n R T).
double MolarDensity(const FlowBasis& b) {
  // At 101325 Pa, 273.15 K and z = 1 this gives about 44.6 mol/m3. A zero z or temperature would
  // divide by zero.
  return b.pascal / (b.z * kGasConstant * b.kelvin);
}

}  // namespace

// Plain units ignore the basis. For nitrogen, 3600 kg/h is 1 kg/s, and over 0.028014 kg/mol that
// is 35.7 mol/s.
double MolarFlow(const Unit& u, double value, const FlowBasis& b) {
  const double si = ToSi(u, value);
  switch (u.kind) {
    case UnitKind::MassFlow:
      return si / b.molarMass;
    case UnitKind::ActualFlow:
      return si * MolarDensity(b);
    case UnitKind::Plain:
    case UnitKind::Percent:
      break;
  }
  return si;
}

// Inverse of MolarFlow, provided the basis is the same; the gas step comes before FromSi because
// the unit's factor applies to kg/s or m3/s.
double FlowIn(const Unit& u, double molPerS, const FlowBasis& b) {
  switch (u.kind) {
    case UnitKind::MassFlow:
      return FromSi(u, molPerS * b.molarMass);
    case UnitKind::ActualFlow:
      return FromSi(u, molPerS / MolarDensity(b));
    case UnitKind::Plain:
    case UnitKind::Percent:
      break;
  }
  return FromSi(u, molPerS);
}

// The unit starts at the first letter or % that is no exponent and runs to the end: "100 psig"
// gives "100" and "psig". Without a unit the second part is empty, which FindUnit reads as the
// table's first unit.
Written SplitUnit(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsLetter(c) && c != '%') continue;
    // An exponent belongs to the number: a digit or point before it, a digit (after an
    // optional sign) behind it.
    if ((c == 'e' || c == 'E') && i > 0 && (IsDigit(text[i - 1]) || text[i - 1] == '.')) {
      size_t j = i + 1;
      if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
      if (j < text.size() && IsDigit(text[j])) {
        // Resumes behind the exponent's first digit, so "1e3kPa" splits into "1e3" and "kPa"; in
        // "2e" no digit follows, and the e starts the unit.
        i = j;
        continue;
      }
    }
    size_t end = i;
    while (end > 0 && text[end - 1] == ' ') --end;
    return {text.substr(0, end), text.substr(i)};
  }
  return {text, {}};
}

}  // namespace standards
