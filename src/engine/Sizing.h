#pragma once
// The valve sizing calculation: read the inputs, check them in order, compute the quantity the
// mode asks for, write it, and warn of choked flow.
//
// The three equations and the checks are plain functions of the working values: values in,
// value out, no boxes and no dialogs; arithmetic faults throw platform::AppError with their
// message. Calculate alone reads the boxes, writes the result and shows the dialogs. The
// command-line sizer calls the same functions, so both print the same digits and messages.
#include <optional>
#include <string>

#include "engine/CalcFields.h"
#include "engine/commonUnit.h"
#include "platform/model/Services.h"

namespace engine {

// The messages of the calculation, shown word for word wherever a calculation reports.
extern const char* const kInvalidNumber;
extern const char* const kTooHigh;
extern const char* const kChokedCaution;

// The seven working values one calculation reads (units as in CalculatorState).
struct SizingValues {
  double FlowScfh = 0;  // standard cubic feet per hour
  double Cv = 0;
  double Sg = 0;
  double InletPsia = 0;
  double DropPsi = 0;
  double TemperatureF = NoTemperature;
  double DropPercent = 0;  // percent of InletPsia, as the percentage box holds it
};
SizingValues WorkingValues(const CalculatorState& s);

// The quantity whose box holds a failed check's value.
enum class SizingInput : uint8_t { Flow, Cv, Sg, Inlet, Drop, Temperature };
struct FailedCheck {
  const char* message;
  SizingInput input;
};
// The six input checks, then the two range checks; the first that fails, or nothing.
std::optional<FailedCheck> FirstFailedCheck(CalcType mode, const SizingValues& v);

// The equations, in the order the calculation evaluates them.
double FlowScfm(const SizingValues& v);  // choked equation when DropPercent is above 50
double ValveCv(const SizingValues& v);   // always the subcritical equation
double DropPsi(const SizingValues& v);   // may lie outside 0 .. gauge inlet: see DropOutOfRange
// A computed drop that is negative or above the gauge inlet pressure: the too-high warning.
bool DropOutOfRange(double drop, double inletPsia);
// A percentage above 50 chokes the flow equation and calls for the caution.
bool AboveChokedPercent(double percent);

// The text a computed value is shown as: 15 significant digits, then Decimals places.
std::string ResultText(double value);
// "Unable to calculate - "<message>"", the error of an arithmetic fault.
std::string UnableToCalculate(const char* message);

// Fills the working values of State from the boxes; false (after the invalid-number warning,
// unless Silent) when a text does not convert.
bool ReadInputs(CalcFields& f, platform::DialogService& dialogs);
// The whole calculation. Calculating is set from after ReadInputs until it ends, however it ends.
void Calculate(CalcFields& f, platform::DialogService& dialogs);
// Turns txtPercent red and shows the caution when it reads more than 50.
void ShowChokedFlowCaution(CalcFields& f, platform::DialogService& dialogs);

}  // namespace engine
