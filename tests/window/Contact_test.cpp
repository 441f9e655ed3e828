/*
 * Checks the menu builder and the three links of the main window without a real shell. The menu
 * tests build a small bar, let the builder fill the About lines and insert Contact, then read the
 * result back by index. The link test clicks through a whole form wired to recorders and compares
 * the texts handed to the shell, in click order. The builder needs an About menu of eighteen items
 * and must fail before it changes the bar when it gets fewer.
 */
#include "window/Contact.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/Fakes.h"
#include "platform/model/AppError.h"
#include "window/Corvane.h"

namespace {

using platform::MenuItem;

struct MenuBar {
  MenuItem bar{"mnuMain"};
  // Not owned: both pointers refer to items that the bar owns, so they are valid as long as the
  // bar is.
  MenuItem* about;
  MenuItem* help;
  MenuBar() {
    about = &bar.Add(std::make_unique<MenuItem>("mnuAbout", "About"));
    // Seventeen nameless lines plus the e-mail item make eighteen, with the e-mail item at index
    // 17.
    for (int i = 0; i < 17; ++i) about->Add(std::make_unique<MenuItem>());
    about->Add(std::make_unique<MenuItem>("mnuEmailLink"));
    help = &bar.Add(std::make_unique<MenuItem>("mnuHelp", "Help"));
  }
};

TEST(Menus, BarReadsAboutContactHelpWithTheirLines) {
  MenuBar m;
  window::BuildAboutAndContactMenus(m.bar, *m.about);

  ASSERT_EQ(m.bar.Count(), 3);
  EXPECT_EQ(m.bar.Item(0).Caption(), "About");
  EXPECT_EQ(m.bar.Item(1).Caption(), "Contact");
  // Compares addresses: Help moves from index 1 to 2 as the same item, because Contact goes in
  // between.
  EXPECT_EQ(&m.bar.Item(2), m.help);

  ASSERT_EQ(m.about->Count(), 18);
  const std::vector<std::pair<int, std::string>> about = {
      {0, "This calculator is intended to aid in the"},
      {6, "performed by suitably experienced persons."},
      {7, ""},
      {10, "can be accepted by the Author or by"},
      {11, "Tarnwick"},
      {12, ""},
      {13, "Author: Morgan Vale"},
      {16, "Phone: (00) 5550 0100"},
      {17, "Email: author@tarnwick.example"},
  };
  for (const auto& [index, caption] : about) {
    EXPECT_EQ(m.about->Item(index).Caption(), caption) << "About line " << index;
  }
  EXPECT_EQ(m.about->Item(17).Name(), "mnuEmailLink");

  const MenuItem& contact = m.bar.Item(1);
  const std::vector<std::string> lines = {
      "Brevanto - Air and Gas Valve sizing calculator", "Tarnwick", "PO Box 0, Sampleton EX 0000",
      "Tel (00) 5550 0200, (00) 5550 0201", "Fax (00) 5550 0299"};
  ASSERT_EQ(contact.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(contact.Item(i).Caption(), lines[static_cast<size_t>(i)]);
    EXPECT_FALSE(contact.Item(i).OnClick) << "Contact lines do nothing when chosen";
  }
}

TEST(Menus, AboutMenuWithoutEighteenItemsFailsWithoutTouchingTheBar) {
  MenuItem bar("mnuMain");
  MenuItem& about = bar.Add(std::make_unique<MenuItem>("mnuAbout", "About"));
  for (int i = 0; i < 5; ++i) about.Add(std::make_unique<MenuItem>());
  EXPECT_THROW(window::BuildAboutAndContactMenus(bar, about), platform::AppError);
  // Still only About, so the count was checked before Contact was inserted.
  EXPECT_EQ(bar.Count(), 1);
}

TEST(Links, EachHandsItsExactTextToTheShellAndIgnoresARefusal) {
  platform::RecordingDialogs dialogs;
  platform::RecordingApplication app;
  platform::RecordingShell shell;
  shell.accept = false;  // no browser or mail program: nothing is reported
  // Declared after the three recorders it is given, so it is destroyed before them.
  window::TfrmCorvane frm(dialogs, app, shell);
  frm.lblWeblink.SetCaption("www.tarnwick.example");
  frm.lblEmailLink.SetCaption("sales@tarnwick.example");

  frm.mnuEmailLink.Click();
  frm.lblWeblink.Click();
  frm.lblEmailLink.Click();
  frm.lblWeblink.SetCaption("other.example");  // read at the moment of the click
  frm.lblWeblink.Click();

  // The web prefix ends in two backslashes, written as four in the literal. The last entry shows
  // the new caption, so the address is not stored when the form is built.
  EXPECT_EQ(shell.opened, (std::vector<std::string>{
                              "mailto:author@tarnwick.example", "http:\\\\www.tarnwick.example",
                              "mailto:sales@tarnwick.example", "http:\\\\other.example"}));
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
