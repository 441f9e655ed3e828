#pragma once
// Colours are 32-bit values, compared by value. An RGB colour keeps its parts in the low three
// bytes (red lowest); a system colour is a reference into the desktop's palette, marked by the
// top bit, so the system window-text colour is never equal to black even where it looks black.
#include <cstdint>

namespace platform {

struct Color {
  uint32_t value = 0;

  static constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return Color{uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16)};
  }
  constexpr bool IsSystem() const { return (value & kSystemBit) != 0; }
  constexpr uint8_t Red() const { return value & 0xFF; }
  constexpr uint8_t Green() const { return (value >> 8) & 0xFF; }
  constexpr uint8_t Blue() const { return (value >> 16) & 0xFF; }
  friend constexpr bool operator==(Color a, Color b) { return a.value == b.value; }

  static constexpr uint32_t kSystemBit = 0x80000000u;
};

enum class SystemColor : uint32_t { WindowText = 1, Window = 2, ButtonFace = 3 };

constexpr Color SysColor(SystemColor c) {
  return Color{Color::kSystemBit | uint32_t(c)};
}

inline constexpr Color clBlack = Color::Rgb(0, 0, 0);
inline constexpr Color clGreen = Color::Rgb(0, 128, 0);
inline constexpr Color clBlue = Color::Rgb(0, 0, 255);
inline constexpr Color clRed = Color::Rgb(255, 0, 0);
inline constexpr Color clNavy = Color::Rgb(0, 0, 128);
inline constexpr Color clWindowText = SysColor(SystemColor::WindowText);
inline constexpr Color clWindow = SysColor(SystemColor::Window);
inline constexpr Color clBtnFace = SysColor(SystemColor::ButtonFace);

}  // namespace platform
