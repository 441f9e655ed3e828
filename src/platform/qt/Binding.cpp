#include "platform/qt/Binding.h"

namespace platform::qt {

Binding::Binding(QWidget& widget, Component& component) : widget_(widget), component_(component) {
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
