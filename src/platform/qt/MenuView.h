#pragma once
// The menu bar of a Form. Top-level items become the bar's menus (an item without sub-items
// becomes a plain entry of the bar), their items actions, deeper items with sub-items
// sub-menus. Captions are shown as they are, "&" marking a mnemonic; an empty caption is an
// ordinary line without text, never a separator. Choosing an entry raises MenuItem::Click().
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <vector>

#include "platform/model/MenuItem.h"

namespace platform::qt {

class MenuView : public ComponentView {
 public:
  MenuView(MenuItem& bar, QMenuBar& menuBar);
  ~MenuView() override;
  MenuView(const MenuView&) = delete;
  MenuView& operator=(const MenuView&) = delete;

  void ModelChanged(Component& component, Change change) override;

 private:
  // Items may be added or inserted at any time (the window fills its menus while it is
  // created), so any change of the lists rebuilds the whole bar; old entries are deleted later,
  // as one of them may be the action being handled.
  void Rebuild();
  QAction* MakeAction(MenuItem& item, QObject* owner);
  void AddItems(MenuItem& parent, QMenu& menu);
  void Bind(MenuItem& item);

  MenuItem& bar_;
  QMenuBar& menuBar_;
  QPointer<QObject> holder_;            // owns this generation's actions of the bar itself
  std::vector<QPointer<QMenu>> menus_;  // this generation's menus
  std::map<const MenuItem*, QAction*> actions_;
  std::vector<MenuItem*> bound_;
};

}  // namespace platform::qt
