#pragma once
// The About and Contact menus and the built-in contact details. The three link handlers are
// members of the window (TfrmCorvane), defined in Contact.cpp.
#include <string>

#include "platform/model/Controls.h"
#include "platform/model/MenuItem.h"
#include "platform/model/Services.h"

namespace window {

// Built-in contact details, all in one place. Neutral values under the reserved example domain.
struct ContactSettings {
  static constexpr const char* AuthorName = "Morgan Vale";
  static constexpr const char* AuthorStreetAddress = "12 Example Street, Sampleton";
  static constexpr const char* AuthorStateAndPostcode = "EX 0000";
  static constexpr const char* AuthorPhone = "(00) 5550 0100";
  static constexpr const char* AuthorEmailAddress = "author@tarnwick.example";
  static constexpr const char* MakerPostalAddress = "PO Box 0, Sampleton EX 0000";
  static constexpr const char* MakerPhoneNumbers = "(00) 5550 0200, (00) 5550 0201";
  static constexpr const char* MakerFaxNumber = "(00) 5550 0299";
  static constexpr const char* MakerWebAddress = "go.tarnwick.example";
  static constexpr const char* MakerEmailAddress = "tw@tarnwick.example";
};

// The eighteen About lines by index; lines 7 and 12 are empty.
std::string AboutCaption(int index);
// The five Contact lines.
std::string ContactCaption(int index);

// Sets the About menu's eighteen captions, then creates the Contact menu with its five lines
// and inserts it into the menu bar at position 1, between About and Help.
void BuildAboutAndContactMenus(platform::MenuItem& menuBar, platform::MenuItem& mnuAbout);

}  // namespace window
