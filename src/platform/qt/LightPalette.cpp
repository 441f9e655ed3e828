#include "platform/qt/LightPalette.h"

namespace platform::qt {
namespace {

// Qt's own light colours (but for the highlight): a light desktop draws our windows as before.
QPalette MakeLightPalette() {
  const QColor face(239, 239, 239);
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  QPalette p(black, face, face.lighter(150), face.darker(150), face.darker(130), black, white);
  p.setColor(QPalette::Button, face);
  p.setColor(QPalette::ButtonText, black);
  p.setColor(QPalette::Midlight, face.darker(130).lighter(110));
  p.setColor(QPalette::Shadow, face.darker(150).darker(135));
  p.setColor(QPalette::HighlightedText, white);
  // Darker than Qt's own (48, 140, 198), which gives white text 3.7:1: a chosen menu item and
  // selected text read at 6:1.
  p.setColor(QPalette::Highlight, QColor(30, 100, 170));
  p.setColor(QPalette::Link, QColor(0, 0, 255));
  p.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
  p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
  p.setColor(QPalette::ToolTipText, black);
  p.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, QColor(190, 190, 190));
  }
  p.setColor(QPalette::Disabled, QPalette::Base, face);
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
  return p;
}

}  // namespace

const QPalette& LightPalette() {
  static const QPalette palette = MakeLightPalette();
  return palette;
}

}  // namespace platform::qt
