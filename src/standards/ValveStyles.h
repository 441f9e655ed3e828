#pragma once
// Valve styles with their typical pressure differential ratio factor xT at full rated travel
// (the table of typical valve factors of IEC 60534-2-1). A style's xT is a starting value for
// a valve not yet chosen; the maker's figure for the valve replaces it.
#include <span>
#include <string>
#include <string_view>

namespace standards {

struct ValveStyle {
  const char* name;
  double xt;
  const char* description;
};

std::span<const ValveStyle> ValveStyles();
// By its exact name ("globe", "butterfly-60", ...), or nullptr.
const ValveStyle* FindValveStyle(std::string_view name);
std::string ValveStyleList();  // "globe, globe-close, ..."

}  // namespace standards
