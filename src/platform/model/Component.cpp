/*
 * Keeps a tree of components through non-owning pointers and reports state changes to the attached
 * view. Setters store the new state before Notify, so a view that reads the component back sees
 * the current value. Focus is one pointer on the root of the tree, which is found by climbing the
 * parents at each call.
 */
#include "platform/model/Component.h"

#include <algorithm>

namespace platform {

Component::Component(std::string name, ComponentKind kind) : name_(std::move(name)), kind_(kind) {}

Component::~Component() {
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // Children are not owned: they outlive this component, each as the root of its own tree.
  for (Component* child : children_) child->parent_ = nullptr;
  // parent_ is still set after the unlinking above, so Root() reaches the top of the tree, where
  // the focus pointer is kept.
  Component& root = Root();
  if (root.focused_ == this) root.focused_ = nullptr;
}

void Component::SetParent(Component* parent) {
  if (parent_ == parent) return;
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  // A component that returns to a former parent goes to the end of the list, so its stacking place
  // changes.
  if (parent_ != nullptr) parent_->children_.push_back(this);
}

void Component::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Notify(Change::Visible);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Notify(Change::Enabled);
}

bool Component::CanFocus() const {
  for (const Component* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_ || !c->enabled_) return false;
  }
  return true;
}

Component& Component::Root() {
  Component* c = this;
  while (c->parent_ != nullptr) c = c->parent_;
  return *c;
}

const Component& Component::Root() const {
  const Component* c = this;
  while (c->parent_ != nullptr) c = c->parent_;
  return *c;
}

void Component::SetFocus() {
  Component& root = Root();
  Component* previous = root.focused_;
  root.focused_ = this;
  // The focus pointer has already moved, so Focused() is false for the loser during its
  // notification. Refocusing the holder notifies it once.
  if (previous != nullptr && previous != this) previous->Notify(Change::Focus);
  Notify(Change::Focus);
}

bool Component::Focused() const {
  return Root().focused_ == this;
}

Component* Component::FocusedControl() const {
  return Root().focused_;
}

const std::string& Component::AccessibleDescription() const {
  return announcement_.empty() ? description_ : announcement_;
}

void Component::SetAccessibleDescription(std::string description) {
  // An unchanged description still goes through while an announcement is on, because the
  // announcement must be cleared.
  if (description == description_ && announcement_.empty()) return;
  description_ = std::move(description);
  announcement_.clear();
  Notify(Change::Description);
}

void Component::Announce(std::string message) {
  // No comparison with the old message, so repeating the same text notifies the view again.
  announcement_ = std::move(message);
  Notify(Change::Announcement);
}

void Component::EndAnnouncement() {
  if (announcement_.empty()) return;
  announcement_.clear();
  Notify(Change::Description);
}

void Component::Notify(Change change) {
  if (view_ != nullptr) view_->ModelChanged(*this, change);
}

}  // namespace platform
