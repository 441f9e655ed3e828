#include "platform/qt/MenuView.h"

#include <QKeySequence>
#include <QMenu>

#include "platform/qt/ErrorBox.h"
#include "platform/qt/Look.h"

namespace platform::qt {
namespace {

// A caption as read aloud: "&&" is an ampersand, a lone "&" only marks the mnemonic.
QString WithoutMnemonic(const QString& caption) {
  QString text;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

}  // namespace

MenuView::MenuView(MenuItem& bar, QMenuBar& menuBar) : bar_(bar), menuBar_(menuBar) {
  Rebuild();
}

MenuView::~MenuView() {
  for (MenuItem* item : bound_) {
    if (item->View() == this) item->SetView(nullptr);
  }
}

void MenuView::Bind(MenuItem& item) {
  if (item.View() != this) {
    item.SetView(this);
    bound_.push_back(&item);
  }
}

namespace {

// The menus of the bar open with Alt and a letter: a caption without a mnemonic of its own gets
// one on its first letter that no menu before it took ("About", "Contact", "Help": Alt+A, C, H).
// The caption reads the same; the letter is underlined while Alt is held.
QString WithMnemonic(const QString& caption, QString& taken) {
  if (caption.contains(QLatin1Char('&'))) return caption;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar letter = caption.at(i).toLower();
    if (!letter.isLetterOrNumber() || taken.contains(letter)) continue;
    taken += letter;
    return caption.left(i) + QLatin1Char('&') + caption.mid(i);
  }
  return caption;
}

}  // namespace

QAction* MenuView::MakeAction(MenuItem& item, QObject* owner) {
  auto* action = new QAction(FromUtf8(item.Caption()), owner);
  if (!item.shortcut.empty()) {
    action->setShortcut(QKeySequence(FromUtf8(item.shortcut)));
    action->setShortcutContext(item.shortcutShownOnly ? Qt::WidgetShortcut : Qt::WindowShortcut);
  }
  action->setVisible(item.Visible());
  action->setEnabled(item.Enabled());
  QObject::connect(action, &QAction::triggered, action,
                   [&item] { RunGuarded([&item] { item.Click(); }); });
  actions_[&item] = action;
  return action;
}

void MenuView::AddItems(MenuItem& parent, QMenu& menu) {
  for (int i = 0; i < parent.Count(); ++i) {
    MenuItem& item = parent.Item(i);
    Bind(item);
    if (item.Count() == 0) {
      menu.addAction(MakeAction(item, &menu));
      continue;
    }
    QMenu* sub = menu.addMenu(FromUtf8(item.Caption()));
    UseProgramLook(*sub);
    actions_[&item] = sub->menuAction();
    AddItems(item, *sub);
  }
}

void MenuView::Rebuild() {
  menuBar_.clear();  // deletes nothing of ours: none of our actions has the bar as parent
  if (holder_) holder_->deleteLater();
  for (const QPointer<QMenu>& menu : menus_) {
    if (menu) menu->deleteLater();
  }
  menus_.clear();
  actions_.clear();
  holder_ = new QObject(&menuBar_);

  Bind(bar_);
  QString mnemonics;
  for (int i = 0; i < bar_.Count(); ++i) {
    MenuItem& top = bar_.Item(i);
    Bind(top);
    if (top.Count() == 0) {
      menuBar_.addAction(MakeAction(top, holder_));
      continue;
    }
    auto* menu = new QMenu(WithMnemonic(FromUtf8(top.Caption()), mnemonics), &menuBar_);
    UseProgramLook(*menu);
    // A screen reader names the open menu by it ("Contact menu") when Left or Right moves to it.
    menu->setAccessibleName(WithoutMnemonic(menu->title()));
    menus_.emplace_back(menu);
    actions_[&top] = menu->menuAction();
    menu->menuAction()->setVisible(top.Visible());
    menu->menuAction()->setEnabled(top.Enabled());
    // Opening a menu is its item's click.
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [&top] { RunGuarded([&top] { top.Click(); }); });
    AddItems(top, *menu);
    menuBar_.addMenu(menu);
  }
}

void MenuView::ModelChanged(Component& component, Change change) {
  auto& item = static_cast<MenuItem&>(component);
  if (change == Change::Items) {
    Rebuild();
    return;
  }
  auto it = actions_.find(&item);
  if (it == actions_.end()) return;
  QAction* action = it->second;
  if (change == Change::Caption) action->setText(FromUtf8(item.Caption()));
  if (change == Change::Visible) action->setVisible(item.Visible());
  if (change == Change::Enabled) action->setEnabled(item.Enabled());
}

}  // namespace platform::qt
