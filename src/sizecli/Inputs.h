#pragma once
// The one table of a case's inputs: each is an option (--flow=...) and a batch column (flow,
// "flow [lpm]"), with its place in CaseText, its quantity and default unit where it takes a
// unit, and its line in the help. Parsing, the batch header, the help and the tests all read it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sizecli/Sizer.h"

namespace sizecli {

// Result: how a result is given, not part of the case (not echoed with the case's inputs).
enum class Section { Case, Iec, Result };

struct Input {
  const char* name;
  std::string_view CaseText::*text;
  const char* metavar;  // in the help: --flow=Q
  Section section;
  const char* help;  // before the unit, gas or style list where there is one
  std::optional<Quantity> quantity = std::nullopt;  // takes a unit
  Unit DefaultUnits::*unit = nullptr;
  std::optional<Quantity> unitOf = std::nullopt;  // its value is the name of one of q's units
};

std::span<const Input> Inputs();
// By name, without regard to case and with '_' for '-' (flow_unit); nullptr when there is none.
const Input* FindInput(std::string_view name);
// "flow, cv, sg, ..." for messages.
std::string InputList();
// The text of an input's help line after the metavar: its description and its choices.
std::string InputHelp(const Input& i);

}  // namespace sizecli
