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

  // A key that chooses the item, as a key name ("F1", "Ctrl+I"), shown beside the caption;
  // empty for none. It works from anywhere in the item's window, also while the menu is closed.
  std::string shortcut;
  // The window answers the key itself (Form::OnHelpKey for F1): the menu only shows it, since a
  // second owner of the key in the window would make both give way (an ambiguous shortcut).
  bool shortcutShownOnly = false;

  NotifyEvent OnClick;
  void Click();

 private:
  std::string caption_;
  MenuItem* parentItem_ = nullptr;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace platform
