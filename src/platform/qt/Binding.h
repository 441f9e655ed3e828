#pragma once
// Ties one widget to one model component: the widget takes the component's name, bounds,
// font, visibility, enabled state and accessible name and description, registers as its view
// and follows what it tells it.
// The component must outlive the widget.
#include <QWidget>

#include "platform/model/Component.h"

namespace platform::qt {

class Binding : public ComponentView {
 public:
  Binding(QWidget& widget, Component& component);
  ~Binding() override;
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  // Visibility, enabled state and focus are handled here alike for every kind; anything else
  // goes to Refresh.
  void ModelChanged(Component& component, Change change) override;

 protected:
  virtual void Refresh(Change change) = 0;

 private:
  void Announce();
  QWidget& widget_;
  Component& component_;
};

}  // namespace platform::qt
