#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/model/Component.h"
#include "platform/model/MenuItem.h"

namespace platform {

enum class BorderStyle { Single, Sizeable };

class Button;

// A top-level window. Its client area holds its child components; the menu bar, when it has
// one, lies above the client area.
class Form : public Component {
 public:
  explicit Form(std::string name);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  int clientWidth = 0;
  int clientHeight = 0;
  int outerWidth = 0;  // used instead of the client size when not 0 (viewer windows)
  int outerHeight = 0;
  BorderStyle borderStyle = BorderStyle::Sizeable;
  bool maximizeButton = true;
  bool centerOnDesktop = true;
  std::string icon;  // resource path

  MenuItem* Menu() const { return menu_.get(); }
  MenuItem& CreateMenu(std::string name);

  // Hidden to visible raises OnShow before the view shows the window; a window already visible
  // is only brought to the front.
  void Show();
  void Hide();
  // The user's close box. Hides the window unless OnCloseRequest is set, which then decides.
  void Close();

  NotifyEvent OnShow;
  NotifyEvent OnCloseRequest;

  // Keyboard. Return or Enter in an entry box of the window clicks defaultButton (none when
  // nullptr), as a default button does; F1 anywhere in the window runs OnHelpKey, Ctrl+Q
  // OnQuitKey; Escape anywhere in the window closes it, as the close box does, when
  // closeOnEscape is set. F10 and a lone Alt open the menu bar of a window that has one, and
  // Alt with a letter of a menu's caption opens that menu.
  Button* defaultButton = nullptr;
  std::function<void()> OnHelpKey;
  std::function<void()> OnQuitKey;
  bool closeOnEscape = false;

 private:
  std::string caption_;
  std::unique_ptr<MenuItem> menu_;
};

}  // namespace platform
