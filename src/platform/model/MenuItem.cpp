/*
 * Builds a tree of menu items in which a parent owns its sub-items and each sub-item points back
 * to its parent.
 */
#include "platform/model/MenuItem.h"

#include "platform/model/AppError.h"

namespace platform {

MenuItem::MenuItem(std::string name, std::string caption)
    : Component(std::move(name), ComponentKind::MenuItem), caption_(std::move(caption)) {}

void MenuItem::SetCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Notify(Change::Caption);
}

MenuItem& MenuItem::Item(int index) const {
  if (index < 0 || index >= Count()) {
    throw AppError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return *items_[static_cast<size_t>(index)];
}

MenuItem& MenuItem::Add(std::unique_ptr<MenuItem> item) {
  return Insert(Count(), std::move(item));
}

MenuItem& MenuItem::Insert(int index, std::unique_ptr<MenuItem> item) {
  // An index equal to Count() is allowed here, unlike in Item: it appends, which is how Add works.
  if (index < 0 || index > Count()) {
    throw AppError("List index out of bounds (" + std::to_string(index) + ")");
  }
  item->parentItem_ = this;
  // Taken before the move empties item; the object itself stays where it is on the heap, so the
  // reference survives growth of the vector.
  MenuItem& added = *item;
  items_.insert(items_.begin() + index, std::move(item));
  Notify(Change::Items);
  return added;
}

void MenuItem::Click() {
  if (OnClick) OnClick(*this);
}

}  // namespace platform
