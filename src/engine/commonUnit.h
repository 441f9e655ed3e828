#pragma once
// The calculator's record and constants (State.h, Modes.h) and the font-colour setters of the
// entry boxes.
#include "engine/Modes.h"
#include "engine/State.h"
#include "platform/model/Color.h"
#include "platform/model/EntryField.h"

namespace engine {

// Font-colour setters: each does nothing while Silent is set.
void SetEnteredColor(platform::EntryField& field);    // black: typed by the user
void SetConvertedColor(platform::EntryField& field);  // green: converted from a sibling
void SetResultColor(platform::EntryField& field);     // blue: calculated

}  // namespace engine
