#pragma once
// The valve sizing calculation: read the inputs, check them in order, compute the quantity the
// mode asks for, write it, and warn of choked flow.
#include "engine/CalcFields.h"
#include "platform/model/Services.h"

namespace engine {

// Fills the working values of State from the boxes; false (after the invalid-number warning,
// unless Silent) when a text does not convert.
bool ReadInputs(CalcFields& f, platform::DialogService& dialogs);
// The whole calculation. Calculating is set from after ReadInputs until it ends, however it ends.
void Calculate(CalcFields& f, platform::DialogService& dialogs);
// Turns txtPercent red and shows the caution when it reads more than 50.
void ShowChokedFlowCaution(CalcFields& f, platform::DialogService& dialogs);

}  // namespace engine
