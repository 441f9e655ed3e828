#include "platform/qt/Binding.h"

#include <QAccessible>

#include "platform/qt/Accessibility.h"
#include "platform/qt/Look.h"

namespace platform::qt {
namespace {

// Qt tells the accessibility bus of a changed description; an announcement repeated word for
// word is told again.
void SetDescription(QWidget& widget, const QString& description, bool always) {
  if (widget.accessibleDescription() != description) {
    widget.setAccessibleDescription(description);
  } else if (always) {
    QAccessibleEvent changed(&widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

}  // namespace

Binding::Binding(QWidget& widget, Component& component) : widget_(widget), component_(component) {
  // Before anything below tells the accessibility bus of the widget and so makes Qt read it.
  if (component.decorative || component.focusCoveredBy != nullptr) HideFromReaders(widget);
  const Bounds& b = component.bounds;
  widget.setObjectName(FromUtf8(component.Name()));
  widget.setGeometry(b.left, b.top, b.width, b.height);
  widget.setFont(ToQFont(component.font));
  widget.setEnabled(component.Enabled());
  widget.setVisible(component.Visible());
  if (!component.accessibleName.empty())
    widget.setAccessibleName(FromUtf8(component.accessibleName));
  // Only a description that is there: setting even the empty one tells the accessibility bus.
  const std::string& description = component.AccessibleDescription();
  if (!description.empty()) widget.setAccessibleDescription(FromUtf8(description));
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
    case Change::Description:
      SetDescription(widget_, FromUtf8(component_.AccessibleDescription()), false);
      break;
    case Change::Announcement:
      Announce();
      break;
    default:
      Refresh(change);
  }
}

// The announcement becomes the widget's description, so a reader that arrives at the widget
// later finds it there. It is spoken now by the window's announcer, wherever the focus is: a
// reader does not speak a changed description (the bus is told of the change, not of the new
// text). Where Qt can announce by itself, it does so as well.
void Binding::Announce() {
  const QString message = FromUtf8(component_.Announcement());
  SetDescription(widget_, message, true);
  if (Announcer* announcer = Announcer::Of(widget_)) announcer->Say(message);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessibleAnnouncementEvent announcement(&widget_, message);
  QAccessible::updateAccessibility(&announcement);
#endif
}

}  // namespace platform::qt
