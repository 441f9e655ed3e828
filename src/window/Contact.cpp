#include "window/Contact.h"

#include <array>
#include <memory>
#include <vector>

#include "util/Vutils.h"
#include "window/Corvane.h"

namespace window {

std::string AboutCaption(int index) {
  using S = ContactSettings;
  static const std::array<std::string, 18> lines = {
      "This calculator is intended to aid in the",
      "sizing of an air/gas valve based on the",
      "criteria values that are entered into it.",
      "NOTE: Other factors will need to be taken",
      "into consideration when sizing a valve and",
      "any valve sizing or selection should be",
      "performed by suitably experienced persons.",
      "",
      "The information provided by this software is",
      "to be utilized at the users risk. No liabilities",
      "can be accepted by the Author or by",
      "Tarnwick",
      "",
      std::string("Author: ") + S::AuthorName,
      S::AuthorStreetAddress,
      S::AuthorStateAndPostcode,
      std::string("Phone: ") + S::AuthorPhone,
      std::string("Email: ") + S::AuthorEmailAddress,
  };
  return lines.at(static_cast<size_t>(index));
}

std::string ContactCaption(int index) {
  using S = ContactSettings;
  static const std::array<std::string, 5> lines = {
      "Brevanto - Air and Gas Valve sizing calculator",
      "Tarnwick",
      S::MakerPostalAddress,
      std::string("Tel ") + S::MakerPhoneNumbers,
      std::string("Fax ") + S::MakerFaxNumber,
  };
  return lines.at(static_cast<size_t>(index));
}

void BuildAboutAndContactMenus(platform::MenuItem& menuBar, platform::MenuItem& mnuAbout) {
  for (int i = 0; i <= 17; ++i) mnuAbout.Item(i).SetCaption(AboutCaption(i));

  auto contact = std::make_unique<platform::MenuItem>("", "Contact");
  menuBar.Insert(1, std::move(contact));

  // The new lines are collected as they are made; the list goes however this ends.
  std::vector<platform::MenuItem*> created;
  for (int i = 0; i < 5; ++i) {
    auto item = std::make_unique<platform::MenuItem>("", ContactCaption(i));
    created.push_back(item.get());
    menuBar.Item(1).Add(std::move(item));
  }
}

// The links hand their text to the shell; a refused request is ignored.
void TfrmCorvane::mnuEmailLinkClick(platform::Component&) {
  util::OpenMailAddress(shell_, ContactSettings::AuthorEmailAddress);
}

// The links of the maker's box open whatever their captions say at the moment of the click.
void TfrmCorvane::lblWeblinkClick(platform::Component&) {
  util::OpenWebAddress(shell_, lblWeblink.Caption());
}

void TfrmCorvane::lblEmailLinkClick(platform::Component&) {
  util::OpenMailAddress(shell_, lblEmailLink.Caption());
}

}  // namespace window
