#pragma once
#include <string>

#include "platform/model/Color.h"

namespace platform {

// Character height in pixels at 96 pixels per inch.
struct Font {
  std::string name = "Tahoma";
  int pixelHeight = 13;
  Color color = clWindowText;
  bool bold = false;
  bool underline = false;

  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace platform
