#pragma once
// The colour a page draws for a model colour: "rgb(r, g, b)", as a browser reads back an
// element's style. A system colour is the one the desktop's light palette gives it (window text
// black, window white, button face 239); an RGB colour is itself (the caution's pure red
// included: the page draws it darker, but the box's colour is the model's). Plain C++, so that
// a native program of the model can write the same texts.
#include <string>

#include "platform/model/Color.h"

namespace web {

inline std::string CssColor(platform::Color color) {
  int r = color.Red(), g = color.Green(), b = color.Blue();
  if (color.IsSystem()) {
    switch (static_cast<platform::SystemColor>(color.value & ~platform::Color::kSystemBit)) {
      case platform::SystemColor::Window:
        r = g = b = 255;
        break;
      case platform::SystemColor::ButtonFace:
        r = g = b = 239;
        break;
      case platform::SystemColor::WindowText:
      default:
        r = g = b = 0;
        break;
    }
  }
  return "rgb(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
}

}  // namespace web
