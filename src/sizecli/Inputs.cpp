/*
 * Holds the table that describes the inputs of a case and answers questions about it: the whole
 * table, one entry by name, the names as a list, and the help text of an entry. An entry carries
 * pointers to members, so code that has found it can read or fill the matching field of any
 * CaseText or DefaultUnits without a switch over names. The table is constant, and the pointers
 * and the span handed out stay valid while the program runs.
 */
#include "sizecli/Inputs.h"

#include <array>

#include "standards/Gases.h"

namespace sizecli {
namespace {

// The order here is the order of the help, of InputList and of the echoed CSV columns. Fields are
// given by position, which is why flow-unit passes std::nullopt and nullptr to reach unitOf. A
// help text ending in a colon and a blank expects InputHelp to append the choices; the empty ones
// of flow and temp leave the unit list to stand alone.
const std::array kInputs = {
    Input{"flow", &CaseText::flow, "Q", Section::Case, "", Quantity::Flow, &DefaultUnits::flow},
    Input{"cv", &CaseText::cv, "CV", Section::Case, "valve flow coefficient (Kv = 0.865 CV)"},
    Input{"sg", &CaseText::sg, "G", Section::Case, "specific gravity, air = 1"},
    Input{"gas", &CaseText::gas, "NAME", Section::Case, "instead of --sg: "},
    Input{"inlet", &CaseText::inlet, "P1", Section::Case,
          "absolute, or gauge where the unit ends in g: ", Quantity::Inlet, &DefaultUnits::inlet},
    Input{"drop", &CaseText::drop, "DP", Section::Case,
          "% is of the absolute inlet pressure: ", Quantity::Drop, &DefaultUnits::drop},
    Input{"outlet", &CaseText::outlet, "P2", Section::Case,
          "instead of --drop, the outlet pressure: ", Quantity::Inlet, &DefaultUnits::outlet},
    Input{"temp", &CaseText::temp, "T", Section::Case, "", Quantity::Temperature,
          &DefaultUnits::temp},
    Input{"mw", &CaseText::mw, "M", Section::Case,
          "instead of --sg or --gas, a gas not in the table: its molar mass, g/mol"},
    Input{"gamma", &CaseText::gamma, "K", Section::Case,
          "with --mw: its ratio of specific heats cp/cv (needed)"},
    Input{"tc", &CaseText::tc, "TC", Section::Case,
          "with --mw: its critical temperature, K; with --pc and --omega the Peng-Robinson "
          "equation of state gives Z and the phase"},
    Input{"pc", &CaseText::pc, "PC", Section::Case, "with --mw: its critical pressure, bar a"},
    Input{"omega", &CaseText::omega, "W", Section::Case, "with --mw: its acentric factor"},
    Input{"xt", &CaseText::xt, "XT", Section::Iec,
          "pressure differential ratio factor (default 0.70)"},
    Input{"z", &CaseText::z, "Z", Section::Iec,
          "compressibility at the inlet; default 1 with --sg, and with --gas the "
          "Peng-Robinson equation of state at the inlet conditions"},
    Input{"valve-size", &CaseText::valveSize, "D", Section::Iec,
          "the valve's size, with --pipe or --pipe-in/--pipe-out: the reducers give Fp and xTP: ",
          standards::kLength, &DefaultUnits::valveSize},
    Input{"pipe", &CaseText::pipe, "D", Section::Iec,
          "the pipe on both sides (at least the valve's size): ", standards::kLength,
          &DefaultUnits::pipe},
    Input{"pipe-in", &CaseText::pipeIn, "D1", Section::Iec,
          "instead of --pipe, the inlet pipe (else the valve's size): ", standards::kLength,
          &DefaultUnits::pipeIn},
    Input{"pipe-out", &CaseText::pipeOut, "D2", Section::Iec,
          "instead of --pipe, the outlet pipe (else the valve's size): ", standards::kLength,
          &DefaultUnits::pipeOut},
    Input{"style", &CaseText::style, "S", Section::Iec,
          "instead of --xt, a valve style's typical xT:"},
    Input{"flow-unit", &CaseText::flowUnit, "UNIT", Section::Result,
          "flow mode: the flow result also in this unit, in place of the one --units "
          "chooses; a mass or actual flow through the same M, or Z, p1 and T1, as a flow given "
          "in it, which the output states (CSV column as_basis, JSON as_basis): ",
          std::nullopt, nullptr, Quantity::Flow},
};

// Names as written by people and spreadsheets: any case, '_' for '-'.
bool SameName(std::string_view name, std::string_view given) {
  if (name.size() != given.size()) return false;
  for (size_t k = 0; k < name.size(); ++k) {
    // The underscore is translated on the given side alone, so "Flow_Unit" finds "flow-unit", but
    // a table name must itself be written with '-'. Comparing one character at a time avoids a
    // translated copy of the whole name.
    const char g = given[k] == '_' ? '-' : given[k];
    if (!standards::EqualsIgnoringCase(name.substr(k, 1), std::string_view(&g, 1))) return false;
  }
  return true;
}

}  // namespace

std::span<const Input> Inputs() {
  return kInputs;
}

// The whole text has to be the name: for a column head such as "flow [lpm]" the caller must take
// the unit off first, or the lengths differ and nothing is found.
const Input* FindInput(std::string_view name) {
  for (const Input& i : kInputs) {
    if (SameName(i.name, name)) return &i;
  }
  return nullptr;
}

std::string InputList() {
  std::string list;
  // The separator depends on the list so far, so the first name gets none: "flow", then "flow,
  // cv".
  for (const Input& i : kInputs) list += (list.empty() ? "" : ", ") + std::string(i.name);
  return list;
}

// An entry has a quantity, a unitOf or neither, so at most one unit list is appended. For sg the
// help text comes back as it stands.
std::string InputHelp(const Input& i) {
  std::string text = i.help;
  if (i.quantity) text += UnitList(*i.quantity);
  if (i.unitOf) text += UnitList(*i.unitOf);
  // The gas entry is recognised by the field it fills, not by its name, so renaming the option
  // keeps its list of gases.
  if (i.text == &CaseText::gas) text += standards::GasList();
  return text;
}

}  // namespace sizecli
