#pragma once
// One sizing case from its written inputs to its outcome: the window's method through the
// engine's own checks and equations (the same digits and messages as the window), and the IEC
// 60534-2-1 gas sizing of standards/GasSizing.h beside it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Modes.h"
#include "sizecli/Units.h"
#include "standards/GasSizing.h"

namespace sizecli {

enum class Method { Design, Iec, Both };

// The units each result is also given in, beside the window's scfm, CV and psi: those the case
// was written in (the flow or drop column's unit, else metric when the inlet pressure is not in
// psi: Nm3/h, Kv, and the inlet's own pressure unit), SI (Nm3/h, Kv, kPa) or US (scfm, CV,
// psi).
enum class ResultUnits { AsGiven, Si, Us };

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
  std::string_view outlet{};  // instead of drop
  // A gas not in the table: molar mass (g/mol), ratio of specific heats and, for the
  // equation of state, critical temperature (K), critical pressure (bar a) and acentric factor.
  std::string_view mw{};
  std::string_view gamma{};
  std::string_view tc{};
  std::string_view pc{};
  std::string_view omega{};
  // A valve smaller than its pipes: the valve's size and both pipes, or each pipe (a pipe not
  // given is the valve's size).
  std::string_view valveSize{};
  std::string_view pipe{};
  std::string_view pipeIn{};
  std::string_view pipeOut{};
  // Flow mode: the flow result also in this unit, any the flow takes (a mass or actual flow
  // through the same molar mass, or Z, p1 and T1, as a flow given in it).
  std::string_view flowUnit{};
};
struct DefaultUnits {
  Unit flow = DesignUnit(Quantity::Flow);
  Unit inlet = *FindUnit(Quantity::Inlet, "");
  Unit drop = DesignUnit(Quantity::Drop);
  Unit temp = DesignUnit(Quantity::Temperature);
  Unit outlet = *FindUnit(Quantity::Inlet, "");
  Unit valveSize = DesignUnit(standards::kLength);
  Unit pipe = DesignUnit(standards::kLength);
  Unit pipeIn = DesignUnit(standards::kLength);
  Unit pipeOut = DesignUnit(standards::kLength);
};

struct IecOutcome {
  bool done = false;
  double value = 0;              // in the result's unit: SCFM, CV or psi
  double differencePercent = 0;  // (window - IEC) / IEC x 100, when both have a result
  bool hasDifference = false;
  double valueAs = 0;                 // the result in the outcome's unitAs
  std::string message;                // why there is no IEC result
  standards::GasSizingResult sizing;  // every value the standard's method used and found
};

struct CaseOutcome {
  Status status = Status::Ok;
  std::string message;     // the window's message word for word, or the bad-input line
  const char* input = "";  // the input the message is about: "flow", "cv", "sg", ...
  bool hasResult = false;
  double value = 0;    // the window's result before it is written
  std::string text;    // as the window's box shows it
  std::string kvText;  // cv mode: Kv = 0.865 Cv, written the same way
  // A mass or actual flow as the standard flow both methods took: "100 kg/h = 1234.5 scfm
  // (M 16.043 g/mol)"; empty when the flow was given as a standard flow.
  std::string flowTaken;
  double flowScfm = 0;
  // The result (and the IEC result) in the units asked for; the unit's name is static.
  std::string_view unitAs;
  bool hasValueAs = false;
  double valueAs = 0;
  // A flow result in a mass or actual unit: what it went through ("M 16.043 g/mol"; empty for
  // other units), and the same as numbers.
  std::string basisAs;
  standards::UnitKind basisKind = standards::UnitKind::Plain;
  standards::FlowBasis basis;
  standards::ZSource zSource = standards::ZSource::IdealGas;
  IecOutcome iec;

  // Back to an empty outcome, keeping the strings' capacity across a batch.
  void Reset();
};

// "M 16.043 g/mol" for a mass flow, "Z 0.98213, p1 1000 kPa, T1 293.15 K" for an actual flow.
std::string FlowBasisText(standards::UnitKind kind, const standards::FlowBasis& b);

const char* ResultUnit(engine::CalcType mode);  // "scfm", "", "psi"
const char* ModeName(engine::CalcType mode);    // "flow", "cv", "drop"
std::optional<engine::CalcType> ParseMode(std::string_view name);

// A number as the window reads a box: exactly engine::TryTextToNumber's reading, finite only
// (with a direct path for plain decimals).
std::optional<double> ReadNumber(std::string_view text);

// Needs engine::State.Decimals 2 and the point as decimal separator (PrepareEngine).
void PrepareEngine();
void SizeCase(const CaseText& in, const DefaultUnits& units, Method method, CaseOutcome& out,
              ResultUnits resultUnits = ResultUnits::AsGiven);

}  // namespace sizecli
