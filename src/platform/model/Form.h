#pragma once
#include <memory>
#include <string>

#include "platform/model/Component.h"
#include "platform/model/MenuItem.h"

namespace platform {

enum class BorderStyle { Single, Sizeable };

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

 private:
  std::string caption_;
  std::unique_ptr<MenuItem> menu_;
};

}  // namespace platform
