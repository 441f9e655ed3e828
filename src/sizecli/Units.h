#pragma once
// Written values as the command line and the batch files take them, over the unit definitions
// of standards/Units.h: a number, then an optional unit ("20scfm", "100 psig", "10%", "-40C").
// The design method works in the window's units (SCFM; psi absolute for the inlet; psi for the
// drop; deg F), the first unit of each quantity. A value in that unit reaches the equations
// exactly as the window reads its box; any other goes through SI with the exact definitions.
#include "standards/Units.h"

namespace sizecli {

using standards::FindUnit;
using standards::Quantity;
using standards::QuantityName;
using standards::SplitUnit;
using standards::Unit;
using standards::UnitList;
using standards::Written;

// The design method's unit of q (scfm, psia, psi, F).
const Unit& DesignUnit(Quantity q);
// value in u as a value in the design unit (untouched when u is that unit); may leave the
// double range, which the caller treats like a text that does not convert.
double ToDesignUnit(Quantity q, const Unit& u, double value);
// A value in the design unit in SI.
double DesignToSi(Quantity q, double value);

}  // namespace sizecli
