#pragma once
// What a sizing calculation solves for, and the two constants every reader of its inputs
// shares. Nothing here depends on the component model, so any front end can include it.
#include <cstdint>

namespace engine {

enum class CalcType : uint8_t { ctFlow = 0, ctCV = 1, ctPd = 2 };

inline constexpr double AtmospherePsi = 14.696;    // psi; added to a gauge value
inline constexpr double NoTemperature = -999.999;  // deg F; the temperature box is empty

}  // namespace engine
