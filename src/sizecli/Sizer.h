#pragma once
// One sizing case from its written inputs to its outcome: the window's method through the
// engine's own checks and equations (the same digits and messages as the window), and the IEC
// 60534-2-1 cross-check beside it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Modes.h"
#include "sizecli/Gases.h"
#include "sizecli/Units.h"

namespace sizecli {

enum class Method { Design, Iec, Both };

// What became of a case. Ok and Caution carry a result; the others do not.
enum class Status { Ok, Caution, Warning, Error, Invalid };
const char* StatusName(Status s);  // "ok", "caution", "warning", "error", "invalid"

// The written inputs of one case; each may be empty. A value without a unit is in the unit the
// caller names (the window's, unless a batch header says otherwise).
struct CaseText {
  engine::CalcType mode = engine::CalcType::ctFlow;
  std::string_view flow{};
  std::string_view cv{};
  std::string_view sg{};
  std::string_view gas{};
  std::string_view inlet{};
  std::string_view drop{};
  std::string_view temp{};
  std::string_view xt{};
  std::string_view z{};
  std::string_view style{};
};
struct DefaultUnits {
  Unit flow = *FindUnit(Quantity::Flow, "");
  Unit inlet = *FindUnit(Quantity::Inlet, "");
  Unit drop = *FindUnit(Quantity::Drop, "");
  Unit temp = *FindUnit(Quantity::Temperature, "");
};

struct IecOutcome {
  bool done = false;
  double value = 0;  // in the result's unit: SCFM, CV or psi
  double kv = 0;     // cv mode: the IEC Kv
  bool choked = false;
  double differencePercent = 0;  // (window - IEC) / IEC x 100, when both have a result
  bool hasDifference = false;
  std::string message;  // why there is no IEC result
  // what the cross-check assumed
  double xt = 0, z = 0, gamma = 0, molarMass = 0;
  bool zFromEquationOfState = false;
};

struct CaseOutcome {
  Status status = Status::Ok;
  std::string message;     // the window's message word for word, or the bad-input line
  const char* input = "";  // the input the message is about: "flow", "cv", "sg", ...
  bool hasResult = false;
  double value = 0;    // the window's result before it is written
  std::string text;    // as the window's box shows it
  std::string kvText;  // cv mode: Kv = 0.865 Cv, written the same way
  IecOutcome iec;
};

const char* ResultUnit(engine::CalcType mode);  // "scfm", "", "psi"
const char* ModeName(engine::CalcType mode);    // "flow", "cv", "drop"
std::optional<engine::CalcType> ParseMode(std::string_view name);

// Needs engine::State.Decimals 2 and the point as decimal separator (PrepareEngine).
void PrepareEngine();
void SizeCase(const CaseText& in, const DefaultUnits& units, Method method, CaseOutcome& out);

// Valve styles with typical xT at full rated travel (IEC 60534-2-1's table of typical values).
struct ValveStyle {
  const char* name;
  double xt;
  const char* description;
};
const ValveStyle* FindStyle(std::string_view name);
std::string StyleList();
const ValveStyle* Styles(size_t& count);

}  // namespace sizecli
