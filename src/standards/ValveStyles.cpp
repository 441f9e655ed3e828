/*
 * Keeps one constant table of valve styles and serves it three ways: whole as a span, one entry by
 * name, or the names joined into text, both of the latter in table order.
 */
#include "standards/ValveStyles.h"

#include <array>

namespace standards {
namespace {

// The entries live as long as the program, so the spans and pointers handed out below never
// dangle.
constexpr std::array kStyles = {
    ValveStyle{"globe", 0.72, "globe, contoured plug, flow tends to open"},
    ValveStyle{"globe-close", 0.55, "globe, contoured plug, flow tends to close"},
    ValveStyle{"globe-cage", 0.68, "globe, drilled-hole cage"},
    ValveStyle{"globe-vport", 0.70, "globe, V-port plug"},
    ValveStyle{"globe-double", 0.75, "globe, double port, ported plug"},
    ValveStyle{"angle", 0.72, "angle, contoured plug, flow tends to open"},
    ValveStyle{"angle-venturi", 0.20, "angle, venturi outlet"},
    ValveStyle{"ball", 0.42, "ball, full bore, 70 deg open"},
    ValveStyle{"segmented-ball", 0.30, "segmented ball, 70 deg open"},
    ValveStyle{"butterfly", 0.35, "butterfly, centred shaft, swing-through, 70 deg open"},
    ValveStyle{"butterfly-60", 0.42, "butterfly, centred shaft, swing-through, 60 deg open"},
    ValveStyle{"butterfly-fluted", 0.38, "butterfly, fluted vane, 70 deg open"},
    ValveStyle{"butterfly-eccentric", 0.35, "butterfly, eccentric shaft, offset seat, 70 deg"},
    ValveStyle{"eccentric-plug", 0.60, "rotary eccentric spherical plug, flow tends to open"},
};

}  // namespace

std::span<const ValveStyle> ValveStyles() {
  return kStyles;
}

const ValveStyle* FindValveStyle(std::string_view name) {
  for (const ValveStyle& s : kStyles) {
    // The comparison is case-sensitive and takes the whole name: "ball" skips "segmented-ball",
    // and "Globe" or an empty name matches no entry.
    if (name == s.name) return &s;
  }
  return nullptr;
}

std::string ValveStyleList() {
  std::string list;
  for (const ValveStyle& s : kStyles) {
    // The list is empty only before the first name, so no comma leads or trails.
    if (!list.empty()) list += ", ";
    list += s.name;
  }
  return list;
}

}  // namespace standards
