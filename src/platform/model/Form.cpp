/*
 * Shows and hides a window through its visible state and keeps the caption and menu bar it owns.
 */
#include "platform/model/Form.h"

namespace platform {

Form::Form(std::string name) : Component(std::move(name), ComponentKind::Form) {
  // Starts hidden, so the first Show runs OnShow.
  SetVisible(false);
}

void Form::SetCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Notify(Change::Caption);
}

MenuItem& Form::CreateMenu(std::string name) {
  // A second call destroys the earlier menu, so references to it end here.
  menu_ = std::make_unique<MenuItem>(std::move(name));
  return *menu_;
}

void Form::Show() {
  if (Visible()) {
    Notify(Change::Raise);
    return;
  }
  if (OnShow) OnShow(*this);
  SetVisible(true);
  Notify(Change::Raise);
}

void Form::Hide() {
  SetVisible(false);
}

void Form::Close() {
  if (OnCloseRequest) {
    OnCloseRequest(*this);
    return;
  }
  Hide();
}

}  // namespace platform
