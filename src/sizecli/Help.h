#pragma once
// brevanto-size --help, built from the table of inputs, the unit, gas and style tables.
#include <ostream>

namespace sizecli {

void Help(std::ostream& out);

}  // namespace sizecli
