#pragma once
// The colours our windows are drawn in, whatever the desktop's palette. The window's captions,
// links and box texts have fixed colours (navy, blue, green, black, red) chosen for a light
// button face and a white box; on a dark desktop palette they would all but vanish. So every
// window takes this light palette, and the system colours of the model (window text, window
// background, button face) are read from it.
#include <QPalette>

namespace platform::qt {

// Black text on a light grey button face (239, 239, 239) and white boxes, in every colour
// group; disabled texts grey.
const QPalette& LightPalette();

}  // namespace platform::qt
