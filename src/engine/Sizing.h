#pragma once
// The valve sizing calculation on the window's boxes: read the inputs, check them in order,
// compute the quantity the mode asks for, write it, and warn of choked flow.
//
// The checks, the equations and the percentage rules are the method's (SizingMethod.h), on
// values; this unit alone reads the boxes, writes the result and shows the dialogs.
#include "engine/CalcFields.h"
#include "engine/SizingMethod.h"
#include "engine/commonUnit.h"
#include "platform/model/Services.h"

namespace engine {

// The working values State holds, as the method takes them.
SizingValues WorkingValues(const CalculatorState& s);

// Fills the working values of State from the boxes; false (after the invalid-number warning,
// unless Silent) when a text does not convert.
bool ReadInputs(CalcFields& f, platform::DialogService& dialogs);
// The whole calculation. Calculating is set from after ReadInputs until it ends, however it ends.
void Calculate(CalcFields& f, platform::DialogService& dialogs);
// Turns txtPercent red and shows the caution when it reads more than 50.
void ShowChokedFlowCaution(CalcFields& f, platform::DialogService& dialogs);

}  // namespace engine
