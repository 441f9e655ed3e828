#include "sizecli/Units.h"

#include <array>
#include <cctype>

namespace sizecli {
namespace {

constexpr double kSecondsPerMinute = 60;
constexpr double kMinutesPerHour = 60;
constexpr double kLitresPerM3 = 1000;
constexpr double kBarKpa = 100;

// Inlet units carry the offset to psi absolute; gauge ones the window's atmosphere.
const std::array kFlowUnits = {
    Unit{"scfm", 1, 0, false},
    Unit{"scfh", 1 / kMinutesPerHour, 0, false},
    Unit{"m3/min", 1 / kM3PerFt3, 0, false},
    Unit{"lpm", 1 / (kM3PerFt3 * kLitresPerM3), 0, false},
    Unit{"lps", kSecondsPerMinute / (kM3PerFt3 * kLitresPerM3), 0, false},
    Unit{"Nm3/h", 0, 0, false},  // scale set by FlowScale: it needs NormalM3PerScf()
};
const std::array kInletUnits = {
    Unit{"psig", 1, kWindowAtmospherePsi, false},
    Unit{"kPag", 1 / kPaPerPsi, kWindowAtmospherePsi, false},
    Unit{"barg", kBarKpa / kPaPerPsi, kWindowAtmospherePsi, false},
    Unit{"psia", 1, 0, false},
    Unit{"kPa", 1 / kPaPerPsi, 0, false},
    Unit{"bara", kBarKpa / kPaPerPsi, 0, false},
};
const std::array kDropUnits = {
    Unit{"psi", 1, 0, false},
    Unit{"kPa", 1 / kPaPerPsi, 0, false},
    Unit{"bar", kBarKpa / kPaPerPsi, 0, false},
    Unit{"%", 1, 0, true},
};
const std::array kTemperatureUnits = {
    Unit{"F", 1, 0, false},
    Unit{"C", 9.0 / 5.0, 32, false},
    Unit{"K", 9.0 / 5.0, 32 - kNormalKelvin * 9.0 / 5.0, false},
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

template <typename Units>
std::optional<Unit> Find(const Units& units, std::string_view name) {
  if (name.empty()) return units.front();
  for (const Unit& u : units) {
    if (SameName(u.name, name)) return u;
  }
  return std::nullopt;
}

template <typename Units>
std::string List(const Units& units) {
  std::string list;
  for (const Unit& u : units) {
    if (!list.empty()) list += ", ";
    list += u.name;
  }
  return list;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

double NormalM3PerScf() {
  // Ideal gas: V_n = V_s x (p_s / p_n) x (T_n / T_s).
  static const double value = kM3PerFt3 * (kWindowAtmospherePsi * kPaPerPsi / kNormalKpa) *
                              (kNormalKelvin / (kStandardRankine * 5.0 / 9.0));
  return value;
}

Written SplitUnit(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
    if (!letter && c != '%') continue;
    // An exponent belongs to the number: a digit or point before it, a digit (after an
    // optional sign) behind it.
    if ((c == 'e' || c == 'E') && i > 0 && (IsDigit(text[i - 1]) || text[i - 1] == '.')) {
      size_t j = i + 1;
      if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
      if (j < text.size() && IsDigit(text[j])) {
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

std::optional<Unit> FindUnit(Quantity q, std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  switch (q) {
    case Quantity::Flow: {
      std::optional<Unit> u = Find(kFlowUnits, name);
      if (u && u->scale == 0) u->scale = 1 / (NormalM3PerScf() * kMinutesPerHour);
      return u;
    }
    case Quantity::Inlet:
      return Find(kInletUnits, name);
    case Quantity::Drop:
      return Find(kDropUnits, name);
    case Quantity::Temperature:
      break;
  }
  return Find(kTemperatureUnits, name);
}

std::string UnitList(Quantity q) {
  switch (q) {
    case Quantity::Flow:
      return List(kFlowUnits);
    case Quantity::Inlet:
      return List(kInletUnits);
    case Quantity::Drop:
      return List(kDropUnits);
    case Quantity::Temperature:
      break;
  }
  return List(kTemperatureUnits);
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
  return "temp";
}

double ToWindowUnit(const Unit& u, double value) {
  if (u.scale == 1 && u.offset == 0) return value;  // the window's own unit: untouched
  return value * u.scale + u.offset;
}

}  // namespace sizecli
