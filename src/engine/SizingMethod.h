#pragma once
// The sizing method on values: the checks of the inputs, the three equations and the percentage
// rules, values in and value out. No boxes, no dialogs and no component model, so the window's
// calculation (Sizing.h) and the command-line sizer share it and print the same digits and
// messages. Arithmetic faults throw platform::AppError with their message.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Modes.h"

namespace engine {

inline constexpr double kMinutesPerHour = 60;  // SCFH per SCFM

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

// The percentage rules of the drop frame on values; 0 stands for "no value" and nothing fails
// (an absolute inlet of 0, or a result beyond the double range, gives 0).
double PercentOfInlet(double dropPsi, double inletPsia);  // (drop x 100) / P1
double DropOfPercent(double percent, double inletPsia);   // (percent / 100) x P1

// "Unable to calculate - "<message>"", the error of an arithmetic fault.
std::string UnableToCalculate(const char* message);

}  // namespace engine
