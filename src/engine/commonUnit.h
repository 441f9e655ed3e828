#pragma once
// The calculator's one shared record, its constants and the font-colour setters.
#include <string>

#include "platform/model/Color.h"
#include "platform/model/EntryField.h"

namespace engine {

enum class CalcType : uint8_t { ctFlow = 0, ctCV = 1, ctPd = 2 };

inline constexpr double AtmospherePsi = 14.696;    // psi; added to a gauge value
inline constexpr double NoTemperature = -999.999;  // deg F; the temperature box is empty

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

// Font-colour setters: each does nothing while Silent is set.
void SetEnteredColor(platform::EntryField& field);    // black: typed by the user
void SetConvertedColor(platform::EntryField& field);  // green: converted from a sibling
void SetResultColor(platform::EntryField& field);     // blue: calculated

}  // namespace engine
