#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/model/Component.h"

namespace platform {

// A menu item; its sub-items belong to it. A menu bar is a MenuItem whose items are the
// top-level menus. An item with an empty caption is an ordinary, text-less line, not a separator.
class MenuItem : public Component {
 public:
  explicit MenuItem(std::string name = {}, std::string caption = {});

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  int Count() const { return static_cast<int>(items_.size()); }
  // The item at the index; throws AppError("List index out of bounds (i)") outside the list.
  MenuItem& Item(int index) const;
  MenuItem& Add(std::unique_ptr<MenuItem> item);
  MenuItem& Insert(int index, std::unique_ptr<MenuItem> item);
  MenuItem* ParentItem() const { return parentItem_; }

  // A key sequence that chooses the item from anywhere in its window ("Ctrl+I"), shown beside
  // its caption; empty for none.
  std::string shortcut;

  NotifyEvent OnClick;
  void Click();

 private:
  std::string caption_;
  MenuItem* parentItem_ = nullptr;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace platform
