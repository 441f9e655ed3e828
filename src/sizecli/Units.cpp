#include "sizecli/Units.h"

#include <array>

namespace sizecli {
namespace {

// The window's units: the first of each list, with the inlet in psi absolute.
const std::array kDesign = {
    standards::Units(Quantity::Flow).front(), *FindUnit(Quantity::Inlet, "psia"),
    standards::Units(Quantity::Drop).front(), standards::Units(Quantity::Temperature).front(),
    standards::Units(standards::kLength).front()};

}  // namespace

const Unit& DesignUnit(Quantity q) {
  return kDesign[static_cast<size_t>(q)];
}

double ToDesignUnit(Quantity q, const Unit& u, double value) {
  const Unit& d = DesignUnit(q);
  if (u.scale == d.scale && u.offset == d.offset) return value;
  // A gauge pressure gains the window's atmosphere exactly as the window adds it.
  const double offset = u.offset == d.offset ? 0
                        : q == Quantity::Inlet && u.offset == standards::kGaugeAtmospherePa
                            ? standards::kGaugeAtmospherePsi
                            : (u.offset - d.offset) / d.scale;
  const double scaled = u.scale == d.scale ? value : value * (u.scale / d.scale);
  return scaled + offset;
}

double DesignToSi(Quantity q, double value) {
  return standards::ToSi(DesignUnit(q), value);
}

}  // namespace sizecli
