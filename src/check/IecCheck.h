#pragma once
// The IEC 60534-2-1 check beside the main window: the case the window shows, sized again by the
// standard (standards::SizeGas) with the check's own gas, valve and compressibility, and a
// verdict where the two methods disagree in a way that matters.
//
//   check::CheckOutcome o = check::Evaluate(frm, engine::State.calcType, inputs);
//   show(o.lines); show(o.verdictText);
//
// The window is only read: its boxes' texts are taken as the calculation would read them, but
// no box, colour or working value of the calculator's record is written. The design's result is
// computed from the same values by the engine's own equations, so the check needs no Calculate.
//
// With the valve's size and its pipes, the standard's reducers give the piping geometry factor
// Fp and xTP; without them the valve sits between pipes of its own size (Fp = 1, xTP = xT).
#include <optional>
#include <string>
#include <vector>

#include "engine/CalcFields.h"
#include "engine/Modes.h"
#include "engine/SizingMethod.h"
#include "standards/GasSizing.h"

namespace check {

// Beyond this difference between the design's result and the standard's, in per cent of the
// standard's, the verdict calls the two apart.
inline constexpr double kDisagreePercent = 5;

// The name the check's choices use for a gas typed by its properties instead of the table's.
inline constexpr const char* kTypedGas = "typed";
// The name of a typed xT instead of a valve style's.
inline constexpr const char* kTypedXt = "typed";

enum class ZChoice { PengRobinson, Typed };

// The check's own inputs, as texts typed with the point (or as chosen from a list).
struct CheckInputs {
  std::string gas = "air";            // a gas of the table, or kTypedGas
  std::string molarMass = "28.96";    // g/mol, typed gas
  std::string gamma = "1.40";         // cp/cv, typed gas
  std::string tcKelvin;               // critical temperature, K      } all three, or none:
  std::string pcBar;                  // critical pressure, bar a      } Peng-Robinson needs
  std::string acentric;               // acentric factor omega        } them for a typed gas
  std::string style = "globe-vport";  // a valve style, or kTypedXt
  std::string xt = "0.70";
  ZChoice zChoice = ZChoice::PengRobinson;
  std::string z = "1.00";
  // The valve's size and its pipes, mm: with the valve's size and a pipe, the reducers between
  // them give Fp and xTP (an empty pipe is of the valve's size); all empty, Fp = 1, xTP = xT.
  std::string valveMm;
  std::string pipeInMm;
  std::string pipeOutMm;
};

// The case as the main window holds it.
struct DesignCase {
  engine::CalcType mode = engine::CalcType::ctFlow;
  // The texts of the boxes, as shown.
  std::string flowScfm, cv, sg, inletPsig, dropPsi, percent, temperatureF;
  engine::SizingValues values;  // as the calculation reads them
  // The design's result (SCFM, CV or psi) and its text as the window writes it, or why none.
  bool hasResult = false;
  double result = 0;
  std::string resultText;
  std::string message;   // the design's own warning when it has no result
  bool caution = false;  // the design warns of choked flow (drop above 50 % of P1)
  double shownPercent = 0;
};

// Reads the boxes; writes nothing.
DesignCase ReadDesign(const engine::CalcFields& f, engine::CalcType mode);

enum class Verdict {
  Incomplete,  // the window's case is not complete yet: nothing to compare
  Agree,       // within kDisagreePercent and the same on choking
  Disagree,    // choking judged apart, or a difference beyond kDisagreePercent
  Refused,     // the standard refuses the case (a condensing gas, a check input out of range)
};

struct Line {
  std::string label;
  std::string value;
};

struct CheckOutcome {
  DesignCase design;
  std::string gasName;     // as shown ("air", or "typed gas (M 44.10 g/mol)")
  std::string xtSource;    // "globe-vport" or "typed"
  std::string pipingText;  // "80 mm valve, pipes 150 mm in, 150 mm out", or "" without
  bool inputsValid = false;
  std::string inputProblem;  // why the check's own inputs cannot be used
  standards::GasSizingCase iecCase;
  standards::GasSizingResult iec;
  double iecValue = 0;  // in the design's result unit: SCFM, CV or psi
  bool hasDifference = false;
  double differencePercent = 0;  // (design - standard) / standard x 100
  std::vector<Line> lines;       // the texts the check window shows, label and value
  Verdict verdict = Verdict::Incomplete;
  std::string verdictText;
};

CheckOutcome Evaluate(const engine::CalcFields& f, engine::CalcType mode, const CheckInputs& in);

// The text as a window that wraps it shows it: the blanks beside a number are made no-break
// spaces (U+00A0), so that no line begins with a number and a number that ends a word keeps the
// word after it, its unit ("-29.8 %", "12.3 bar a") or the word it reads with. A number closed
// by punctuation ("0.350),") lets the line break after it. Nothing else changes.
std::string KeepNumbersWithTheirWords(const std::string& text);

// The verdict's short word for a screen reader and the summary: "agree", "disagree", ...
const char* VerdictWord(Verdict v);
const char* ModeWord(engine::CalcType mode);  // "flow", "cv", "drop"

// The case in the sections of a control-valve data sheet: process conditions, the design's
// sizing and, when `withCheck`, the standard's with the verdict. Values carry their units.
struct Section {
  std::string title;
  std::vector<Line> lines;
};
std::vector<Section> RecordSections(const CheckOutcome& o, bool withCheck);

// Plain text of the whole case for the clipboard and the record: the window's inputs with units,
// the design's result and caution, the check's inputs and results with the verdict (when
// `withCheck`), the date and the program version.
std::string SizingSummary(const CheckOutcome& o, bool withCheck, const std::string& date,
                          const std::string& version);

// The case as CSV records that brevanto-size --csv reads back: a header line and the rows (mode,
// flow, cv, sg, gas, mw, gamma, tc, pc, omega, inlet, drop, temp, xt, z, tag), the window's texts
// in their units. The design's part of the case uses the window's specific gravity and the
// check's gas its own molar mass, so two rows are written when the check's inputs are usable:
// one with "sg" for the design's digits and one with the gas for the standard's, by its name
// ("gas") or, typed, by its molar mass, ratio of specific heats and critical constants.
std::string SizingRecordCsv(const CheckOutcome& o, const CheckInputs& in);

}  // namespace check
