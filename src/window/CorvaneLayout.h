#pragma once
// The main window's layout as data: every component with its container, position, size,
// caption, font, colours and tab order, in creation order, which is also the stacking order
// among the components of one container. TfrmCorvane's constructor walks it once; a view can
// walk it (or the component tree it produced) to draw the window.
#include <span>

#include "platform/model/Component.h"
#include "platform/model/Controls.h"
#include "platform/model/Font.h"

namespace window {

class TfrmCorvane;

// The fonts of the layout.
enum class LayoutFont {
  Window,       // Tahoma 13, window text: the window's own font
  Navy,         // Tahoma 13, navy
  Bold,         // Tahoma 13 bold, window text
  CompanyName,  // Tahoma 13 bold, black
  Link,         // Arial 13 underlined, blue, with the hand pointer
  Small9,       // Tahoma 9, navy (the raised "3" of cubic metres)
  Small11,      // Tahoma 11, navy
  Percent12,    // Tahoma 12, window text (txtPercent)
};

platform::Font FontOf(LayoutFont font);

using ComponentOf = platform::Component& (*)(TfrmCorvane&);
using Handler = void (TfrmCorvane::*)(platform::Component& Sender);

struct LayoutEntry {
  ComponentOf component;
  ComponentOf container;
  platform::Bounds at;
  const char* text = "";  // caption; the resource path of an image
  LayoutFont font = LayoutFont::Window;
  platform::Color color = platform::clBtnFace;  // background
  int tabOrder = -1;                            // -1: not a tab stop
  Handler handler = nullptr;                    // OnClick; OnChange of an edit box
  platform::Alignment alignment = platform::Alignment::Left;
  bool transparent = false;
  platform::BevelCut cut = platform::BevelCut::Lowered;  // a panel's outer bevel, a bevel's style
  platform::BevelShape shape = platform::BevelShape::Box;
  platform::Align align = platform::Align::None;
  // For screen readers: the name read for the component (an edit box: its frame and unit),
  // the box a unit caption names, and a caption drawn for the eye only.
  const char* accessibleName = "";
  ComponentOf focusControl = nullptr;
  bool decorative = false;
};

std::span<const LayoutEntry> CorvaneLayout();

}  // namespace window
