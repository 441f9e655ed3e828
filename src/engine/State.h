#pragma once
// The calculator's one shared record and the flags that hold for the duration of a procedure.
// Only value types: the record is read by the number texts and the sizing method as well as by
// the window.
#include <string>

#include "engine/Modes.h"
#include "platform/model/Color.h"

namespace engine {

struct CalculatorState {
  bool Silent = false;  // start-up: no dialogs, focus moves or colour setters
  std::string UserName;
  CalcType calcType = CalcType::ctFlow;
  int Decimals = 0;
  bool ClearingResults = false;
  platform::Color SavedPercentColor = platform::clBlack;
  bool TempFrameIdle = false;
  bool DropFrameIdle = false;
  bool InletFrameIdle = false;
  bool FlowFrameIdle = false;
  bool Calculating = false;
  // Working values, written by ReadInputs and read by Calculate only.
  double FlowScfh = 0;  // standard cubic feet per hour
  double Cv = 0;
  double Sg = 0;            // specific gravity, air = 1
  double InletPsia = 0;     // psi absolute
  double DropPsi = 0;       // psi
  double TemperatureF = 0;  // deg F
  double DropPercent = 0;   // percent of the absolute inlet pressure
};

// The one record of the program, reached directly.
extern CalculatorState State;

// Holds a flag of State at `during` while the scope lasts and sets it to the opposite when the
// scope ends, however it ends: the flags that hold "for the duration of" a procedure.
//
//   ScopedFlag calculating(State.Calculating, true);
//   ScopedFlag busy(State.FlowFrameIdle, false);
class ScopedFlag {
 public:
  ScopedFlag(bool& flag, bool during) : flag_(flag), after_(!during) { flag_ = during; }
  ~ScopedFlag() { flag_ = after_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  const bool after_;
};

// Back to the state at program load (for tests and for a fresh window).
void ResetState();

}  // namespace engine
