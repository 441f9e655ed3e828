#pragma once
// The per-user settings: the last calculation mode and the texts of the six fields that carry a
// frame's value, kept under the key "Corvane\<user name>" of the current user's store and carried
// from one run of the program to the next.
//
// The window hands in the parts it owns (its fields and its three mode buttons), so the store
// does not depend on the window class. Failures are not caught here: they reach the
// application's error box, after the key has been closed and the wrapper freed.
#include <string>

#include "engine/CalcFields.h"
#include "engine/commonUnit.h"
#include "platform/model/Controls.h"
#include "platform/model/Services.h"

namespace settings {

// The parts of the main window that the settings are loaded into and saved from.
struct SettingsTarget {
  engine::CalcFields& fields;
  platform::RadioButton& rbFlow;
  platform::RadioButton& rbCV;
  platform::RadioButton& rbPd;
};

// "Corvane\" followed by the user name, relative to the root of the current user's store.
std::string SettingsKeyPath(const std::string& userName);

// The stored word of a mode: "flow", "cv" or "pd".
std::string CalcTypeWord(engine::CalcType type);
// Exact comparison, with case: "flow" and "pd" name their modes; every other text, the empty
// one included, gives CV.
engine::CalcType CalcTypeFromWord(const std::string& word);

// Reads the key of engine::State.UserName: sets engine::State.calcType from "calcType" and checks
// that mode's radio button (which runs the window's mode switch), then sets "scfm", "cv", "sg",
// "psi", "degf" and "pdpsi", in this order, into their fields, each through FormatDecimalsText;
// an empty "sg" loads as "1.00" and an empty "degf" as "70.00". A text with one comma and no
// point (stored with a decimal comma by earlier versions) reads with the comma as the point.
// A failing value stops the load there and its failure propagates; the fields after it are left
// as they were.
void LoadSettings(const SettingsTarget& target, platform::RegistryFactory& store);

// Writes "calcType" from engine::State.calcType, then the six texts exactly as shown, in the
// order of LoadSettings. Throws "Failed to set data for '<name>'" when a value cannot be stored.
void SaveSettings(const SettingsTarget& target, platform::RegistryFactory& store);

}  // namespace settings
