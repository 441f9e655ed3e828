#pragma once
// The program's about box, as desktops show one: the program's picture, its name and version, a
// short description, the copyright and licence, and links; one "OK" button.
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace platform::qt {

struct AboutContent {
  QString title;     // the box's caption: "About Brevanto"
  QString richText;  // the text, as rich text; its links are <a href="..."> elements
};

// Shows the box modally over `parent` (centred on the screen when nullptr) and returns when the
// user closes it. A link the user follows goes to `openLink` with its address ("https://...",
// "mailto:..."), not straight to the desktop.
void ShowAboutBox(QWidget* parent, const AboutContent& content,
                  const std::function<void(const std::string&)>& openLink);

}  // namespace platform::qt
