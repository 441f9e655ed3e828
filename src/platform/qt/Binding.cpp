#include "platform/qt/Binding.h"

#include "platform/qt/Look.h"

namespace platform::qt {

Binding::Binding(QWidget& widget, Component& component) : widget_(widget), component_(component) {
  const Bounds& b = component.bounds;
  widget.setObjectName(FromUtf8(component.Name()));
  widget.setGeometry(b.left, b.top, b.width, b.height);
  widget.setFont(ToQFont(component.font));
  widget.setEnabled(component.Enabled());
  widget.setVisible(component.Visible());
  component_.SetView(this);
}

Binding::~Binding() {
  if (component_.View() == this) component_.SetView(nullptr);
}

void Binding::ModelChanged(Component&, Change change) {
  switch (change) {
    case Change::Visible:
      widget_.setVisible(component_.Visible());
      break;
    case Change::Enabled:
      widget_.setEnabled(component_.Enabled());
      break;
    case Change::Focus:
      if (component_.Focused() && !widget_.hasFocus()) widget_.setFocus(Qt::OtherFocusReason);
      break;
    default:
      Refresh(change);
  }
}

}  // namespace platform::qt
