// The built component tree against the window's layout: names, kinds, containers, bounds,
// captions and tab orders in creation order, the fonts and looks, the edit boxes, the menus.
#include "window/CorvaneLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/model/Controls.h"
#include "window/Contact.h"
#include "window/support/CorvaneFixture.h"

namespace window::test {
namespace {

using platform::Bounds;
using platform::Component;
using K = platform::ComponentKind;

// What one component must look like. The place is relative to the parent: txtSg at 8, 39 lies
// inside pnlSg, which itself sits at 10, 322.
struct Row {
  const char* name;
  K kind;
  const char* parent;
  Bounds at;
  const char* caption;  // of captioned controls; "" otherwise
  // Counted anew in each container, so pnlSelect and the rbFlow inside it are both 0. It need not
  // follow creation order: txtLpm is created before txtM3min but comes after it when tabbing.
  int tab;              // -1: not a tab stop
};

// The window's components in creation order, each container's children right after it.
const std::vector<Row> kTree = {
    {"bvlTop", K::Bevel, "frmCorvane", {0, 0, 448, 1}, "", -1},
    {"pnlMain", K::Panel, "frmCorvane", {0, 1, 448, 405}, "", 0},
    {"Bevel1", K::Bevel, "pnlMain", {192, 10, 246, 86}, "", -1},
    {"lblEmailLink",
     K::Label,
     "pnlMain",
     {302, 75, 126, 16},
     window::ContactSettings::MakerEmailAddress,
     -1},
    {"lblWeblink",
     K::Label,
     "pnlMain",
     {304, 41, 124, 16},
     window::ContactSettings::MakerWebAddress,
     -1},
    {"Image1", K::Image, "pnlMain", {198, 30, 60, 60}, "", -1},
    {"lblMorInfo", K::Label, "pnlMain", {286, 62, 143, 16}, "To Learn more about us:", -1},
    {"lblContactUs", K::Label, "pnlMain", {347, 29, 82, 16}, "To contact us:", -1},
    {"lblMorInfo2", K::Label, "pnlMain", {194, 12, 242, 16}, "Tarnwick", -1},
    {"pnlSelect", K::Panel, "pnlMain", {11, 10, 167, 121}, "", 0},
    {"lblSelect", K::Label, "pnlSelect", {12, 6, 115, 16}, "What to calculate", -1},
    {"rbFlow", K::RadioButton, "pnlSelect", {12, 28, 148, 17}, "Valve flow", 0},
    {"rbCV", K::RadioButton, "pnlSelect", {12, 60, 148, 17}, "Valve CV", 1},
    {"rbPd", K::RadioButton, "pnlSelect", {12, 92, 148, 17}, "Valve Pressure drop", 2},
    {"btnCalc", K::Button, "pnlMain", {192, 107, 73, 25}, "Calculate", 7},
    {"btnExit", K::Button, "pnlMain", {366, 107, 73, 25}, "Exit", 9},
    {"btnClear", K::Button, "pnlMain", {279, 107, 73, 25}, "Clear", 8},
    {"pnlSg", K::Panel, "pnlMain", {10, 322, 99, 74}, "", 4},
    {"lblSg", K::Label, "pnlSg", {11, 22, 69, 16}, "SG (air = 1)", -1},
    {"lblDensity", K::Label, "pnlSg", {10, 4, 49, 16}, "Density", -1},
    {"txtSg", K::Edit, "pnlSg", {8, 39, 81, 24}, "", 0},
    {"pnlTemp", K::Panel, "pnlMain", {121, 322, 200, 74}, "", 5},
    {"lblF", K::Label, "pnlTemp", {11, 22, 33, 16}, "Deg F", -1},
    {"lblC", K::Label, "pnlTemp", {105, 22, 34, 16}, "Deg C", -1},
    {"lblTemp", K::Label, "pnlTemp", {10, 4, 84, 16}, "Temperature", -1},
    {"txtF", K::Edit, "pnlTemp", {8, 39, 89, 24}, "", 1},
    {"txtC", K::Edit, "pnlTemp", {102, 39, 89, 24}, "", 0},
    {"pnlFlow", K::Panel, "pnlMain", {10, 146, 429, 74}, "", 1},
    {"lblM3m", K::Label, "pnlFlow", {114, 23, 40, 16}, "M /min", -1},
    {"lblScfm", K::Label, "pnlFlow", {11, 23, 33, 16}, "SCFM", -1},
    {"lblSuperScript3", K::Label, "pnlFlow", {125, 21, 5, 11}, "3", -1},
    {"lblLpm", K::Label, "pnlFlow", {221, 23, 23, 16}, "LPM", -1},
    {"lblLps", K::Label, "pnlFlow", {325, 23, 21, 16}, "LPS", -1},
    {"lblFlow", K::Label, "pnlFlow", {12, 4, 65, 17}, "Flow", -1},
    {"txtScfm", K::Edit, "pnlFlow", {8, 40, 97, 24}, "", 0},
    {"txtLpm", K::Edit, "pnlFlow", {218, 40, 97, 24}, "", 2},
    {"txtLps", K::Edit, "pnlFlow", {323, 40, 97, 24}, "", 3},
    {"txtM3min", K::Edit, "pnlFlow", {113, 40, 97, 24}, "", 1},
    {"pnlCv", K::Panel, "pnlMain", {10, 234, 99, 74}, "", 2},
    {"lblCv", K::Label, "pnlCv", {11, 22, 16, 16}, "CV", -1},
    {"lblCoefficient", K::Label, "pnlCv", {11, 4, 69, 16}, "Coefficient", -1},
    {"txtCv", K::Edit, "pnlCv", {8, 39, 81, 24}, "", 0},
    {"pnlInlet", K::Panel, "pnlMain", {121, 234, 200, 74}, "", 3},
    {"lblPsi", K::Label, "pnlInlet", {11, 22, 19, 16}, "PSI", -1},
    {"lblKpa", K::Label, "pnlInlet", {105, 22, 21, 16}, "KPa", -1},
    {"lblInlet", K::Label, "pnlInlet", {10, 4, 148, 16}, "Inlet pressure (gauge)", -1},
    {"txtPsi", K::Edit, "pnlInlet", {8, 39, 89, 24}, "", 1},
    {"txtKpa", K::Edit, "pnlInlet", {102, 39, 89, 24}, "", 0},
    {"pnlPd", K::Panel, "pnlMain", {332, 234, 107, 163}, "", 6},
    {"lblPdPsi", K::Label, "pnlPd", {11, 23, 19, 16}, "PSI", -1},
    {"lblPd", K::Label, "pnlPd", {8, 4, 98, 21}, "Pressure drop", -1},
    {"lblPdKpa", K::Label, "pnlPd", {11, 66, 21, 16}, "KPa", -1},
    {"lblPercent", K::Label, "pnlPd", {2, 114, 102, 13}, "% of Inlet (Absolute)", -1},
    {"txtPdPsi", K::Edit, "pnlPd", {8, 39, 89, 24}, "", 1},
    {"txtPdKpa", K::Edit, "pnlPd", {8, 82, 89, 24}, "", 0},
    {"txtPercent", K::Edit, "pnlPd", {8, 128, 89, 24}, "", 2},
};

// Walks the tree depth first and adds each child before its own children, which gives the order of
// the table: pnlSelect, its label and buttons, then btnCalc. The component passed in is not added,
// so the form has no row.
void Flatten(const Component& c, std::vector<const Component*>& out) {
  for (const Component* child : c.Children()) {
    out.push_back(child);
    Flatten(*child, out);
  }
}

// The cast gives null for a component that has no caption, and the result is then "". A captioned
// control with an empty caption gives the same, so the table cannot tell these two apart.
std::string CaptionOf(const Component& c) {
  if (auto* captioned = dynamic_cast<const platform::CaptionedControl*>(&c)) {
    return captioned->Caption();
  }
  return "";
}

using LayoutTest = CorvaneTest;

TEST_F(LayoutTest, TreeHoldsEveryComponentInCreationOrderWithItsPlaceCaptionAndTabOrder) {
  std::vector<const Component*> built;
  Flatten(frm, built);
  // Asserted because the loop uses one index for both lists; with a shorter tree it would read
  // past the end.
  ASSERT_EQ(built.size(), kTree.size());
  for (size_t i = 0; i < kTree.size(); ++i) {
    const Row& want = kTree[i];
    const Component& got = *built[i];
    // Adds the expected name to each failure in this round, since the checks themselves show only
    // values.
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.Name(), want.name);
    EXPECT_EQ(got.Kind(), want.kind);
    // Asserted because the next line reads the parent's name through this pointer.
    ASSERT_NE(got.Parent(), nullptr);
    EXPECT_EQ(got.Parent()->Name(), want.parent);
    EXPECT_EQ(got.bounds, want.at);
    EXPECT_EQ(CaptionOf(got), want.caption);
    EXPECT_EQ(got.tabOrder, want.tab);
  }
}

TEST_F(LayoutTest, WindowIsFixedCentredAndNamed) {
  EXPECT_EQ(frm.Name(), "frmCorvane");
  EXPECT_EQ(frm.Caption(), "Brevanto");
  EXPECT_EQ(frm.clientWidth, 448);
  // Matches the two children that fill the client area: the bevel of height 1 and the main panel
  // of height 405 below it.
  EXPECT_EQ(frm.clientHeight, 406);
  EXPECT_EQ(frm.borderStyle, platform::BorderStyle::Single);
  EXPECT_FALSE(frm.maximizeButton);
  EXPECT_TRUE(frm.centerOnDesktop);
  EXPECT_EQ(frm.color, platform::clBtnFace);
  EXPECT_EQ(frm.font, (platform::Font{"Tahoma", 13, platform::clWindowText, false, false}));
  EXPECT_EQ(frm.icon, ":/brevanto/icon.bmp");
  EXPECT_EQ(frm.bvlTop.align, platform::Align::Top);
  EXPECT_EQ(frm.bvlTop.shape, platform::BevelShape::BottomLine);
  EXPECT_EQ(frm.bvlTop.style, platform::BevelCut::Raised);
  EXPECT_EQ(frm.pnlMain.align, platform::Align::Client);
  EXPECT_EQ(frm.pnlMain.bevelOuter, platform::BevelCut::None);
  EXPECT_EQ(frm.Bevel1.style, platform::BevelCut::Raised);
  // The seven group panels look sunken, while the main panel that holds them draws no outer bevel.
  for (const platform::Panel* p : {&frm.pnlSelect, &frm.pnlSg, &frm.pnlTemp, &frm.pnlFlow,
                                   &frm.pnlCv, &frm.pnlInlet, &frm.pnlPd}) {
    EXPECT_EQ(p->bevelOuter, platform::BevelCut::Lowered) << p->Name();
  }
  EXPECT_EQ(frm.Image1.resource, ":/brevanto/logo.bmp");
  EXPECT_TRUE(frm.Image1.stretch);
}

TEST_F(LayoutTest, FontsAndLooksOfTheLabels) {
  using platform::Font;
  // The four looks that recur below. The colour sets navy apart from window, the first flag is on
  // only in bold, and link has another typeface, blue text and the second flag on.
  const Font window{"Tahoma", 13, platform::clWindowText, false, false};
  const Font navy{"Tahoma", 13, platform::clNavy, false, false};
  const Font bold{"Tahoma", 13, platform::clWindowText, true, false};
  const Font link{"Arial", 13, platform::clBlue, false, true};
  struct Look {
    const Component* c;
    Font font;
  };
  // A selection of components, not all of them. Those that fit none of the four looks spell out
  // their font, such as the small superscript at 9 and the percent label at 11.
  const Look looks[] = {
      {&frm.lblEmailLink, link},
      {&frm.lblWeblink, link},
      {&frm.lblMorInfo, window},
      {&frm.lblContactUs, window},
      {&frm.lblMorInfo2, {"Tahoma", 13, platform::clBlack, true, false}},
      {&frm.lblSelect, bold},
      {&frm.rbFlow, navy},
      {&frm.rbCV, navy},
      {&frm.rbPd, navy},
      {&frm.btnCalc, window},
      {&frm.lblSg, navy},
      {&frm.lblDensity, bold},
      {&frm.lblTemp, bold},
      {&frm.lblM3m, navy},
      {&frm.lblSuperScript3, {"Tahoma", 9, platform::clNavy, false, false}},
      {&frm.lblFlow, bold},
      {&frm.lblInlet, bold},
      {&frm.lblPd, bold},
      {&frm.lblPercent, {"Tahoma", 11, platform::clNavy, false, false}},
  };
  // Compares the whole font, so a wrong flag or colour fails just like a wrong size.
  for (const Look& l : looks) EXPECT_EQ(l.c->font, l.font) << l.c->Name();

  // The hand cursor marks the two labels that act as links; an ordinary label keeps the default
  // one.
  EXPECT_EQ(frm.lblWeblink.cursor, platform::Cursor::Hand);
  EXPECT_EQ(frm.lblEmailLink.cursor, platform::Cursor::Hand);
  EXPECT_EQ(frm.lblWeblink.color, platform::clBtnFace);
  EXPECT_EQ(frm.lblMorInfo.cursor, platform::Cursor::Default);
  EXPECT_EQ(frm.lblMorInfo2.alignment, platform::Alignment::Center);
  EXPECT_EQ(frm.lblMorInfo.alignment, platform::Alignment::Left);
  // This "3" lies over lblM3m: it covers 125 to 130 across and 21 to 32 down, and the label below
  // starts at 114, 23 with a gap in "M /min" for it. An opaque background would paint over part of
  // that label.
  EXPECT_TRUE(frm.lblSuperScript3.transparent);
  EXPECT_FALSE(frm.lblM3m.transparent);
  // Construction chooses no mode; a button becomes checked only later, at start-up or by a click.
  for (const platform::RadioButton* rb : {&frm.rbFlow, &frm.rbCV, &frm.rbPd}) {
    EXPECT_FALSE(rb->Checked()) << rb->Name();
  }
}

TEST_F(LayoutTest, EditBoxesStartEmptyEditableOnTheWindowBackgroundWithTheirHandlers) {
  const platform::Font window{"Tahoma", 13, platform::clWindowText, false, false};
  // The form is only constructed here, so these are the values before start-up fills in defaults
  // or styles a result frame.
  for (platform::EntryField* f : frm.All()) {
    SCOPED_TRACE(f->Name());
    EXPECT_EQ(f->GetText(), "");
    EXPECT_FALSE(f->ReadOnly());
    EXPECT_EQ(f->Background(), platform::clWindow);
    EXPECT_EQ(f->FontColor(), platform::clWindowText);
    EXPECT_EQ(f->bounds.height, 24);
    const platform::Font percent{"Tahoma", 12, platform::clWindowText, false, false};
    // The percent box alone has a slightly smaller font, 12 instead of 13; its height is the same
    // 24.
    EXPECT_EQ(f->font, f == &frm.txtPercent ? percent : window);
    // Both handlers must be attached by the constructor; which handler belongs to which box is
    // checked in the next test.
    EXPECT_TRUE(f->OnChange);
    EXPECT_TRUE(f->OnKeyPress);
  }
}

TEST_F(LayoutTest, EveryBoxIsBoundToItsOwnChangeHandlerAndToTheFilter) {
  // With the window started, a letter typed into any box is refused by the shared filter, and
  // each box's own handler converts into its own frame.
  StartUp(frm.rbCV);
  for (platform::EntryField* f : frm.All()) {
    // The result frame is read-only in this mode, so a refusal there would say nothing about the
    // filter.
    if (f->ReadOnly()) continue;
    // Compared with the text from before rather than with an empty one, so boxes that start with a
    // default are covered too.
    const std::string before = f->GetText();
    f->SetCaretPosition(0);
    f->TypeChar('x');
    EXPECT_EQ(f->GetText(), before) << f->Name();
  }
  // A box to type in and another of the same frame that must then receive the converted value. A
  // box bound to the handler of another frame would leave its sibling empty.
  struct Bound {
    FieldOf typed;
    FieldOf sibling;
  };
  // Ten of the thirteen boxes. txtScfm serves as the sibling for the other three flow boxes and
  // has txtLps as its own. txtCv, txtSg and txtPercent are not paired here.
  const Bound bound[] = {{&engine::CalcFields::txtScfm, &engine::CalcFields::txtLps},
                         {&engine::CalcFields::txtM3min, &engine::CalcFields::txtScfm},
                         {&engine::CalcFields::txtLpm, &engine::CalcFields::txtScfm},
                         {&engine::CalcFields::txtLps, &engine::CalcFields::txtScfm},
                         {&engine::CalcFields::txtPsi, &engine::CalcFields::txtKpa},
                         {&engine::CalcFields::txtKpa, &engine::CalcFields::txtPsi},
                         {&engine::CalcFields::txtPdPsi, &engine::CalcFields::txtPdKpa},
                         {&engine::CalcFields::txtPdKpa, &engine::CalcFields::txtPdPsi},
                         {&engine::CalcFields::txtF, &engine::CalcFields::txtC},
                         {&engine::CalcFields::txtC, &engine::CalcFields::txtF}};
  for (const Bound& b : bound) {
    (frm.*b.sibling).SetText("");
    (frm.*b.typed).SetText("");
    // Both boxes were emptied just before, so text in the sibling can only come from this typing.
    // The check asks for some text, not for a particular value.
    Type(frm.*b.typed, "3");
    EXPECT_FALSE((frm.*b.sibling).GetText().empty()) << (frm.*b.typed).Name();
  }
}

// The design's menus, and after its two Help items the program's own "About Brevanto".
TEST_F(LayoutTest, MenuBarHoldsAboutWithEighteenItemsAndHelpWithTwoThenAboutBrevanto) {
  // Asserted because the menu is looked at through this pointer and its counts guard the item
  // indexes further down.
  ASSERT_NE(frm.Menu(), nullptr);
  EXPECT_EQ(frm.Menu(), &frm.mnuMain);
  EXPECT_EQ(frm.mnuMain.Name(), "mnuMain");
  // Only two entries: Contact is not part of the constructed form but is inserted by
  // BuildAboutAndContactMenus.
  ASSERT_EQ(frm.mnuMain.Count(), 2);
  // Address comparisons here and below make sure that the form's members are the very items in the
  // menu, so a change made through a member shows in the bar.
  EXPECT_EQ(&frm.mnuMain.Item(0), &frm.mnuAbout);
  EXPECT_EQ(&frm.mnuMain.Item(1), &frm.mnuHelp);
  EXPECT_EQ(frm.mnuAbout.Name(), "mnuAbout");
  EXPECT_EQ(frm.mnuAbout.Caption(), "About");
  ASSERT_EQ(frm.mnuAbout.Count(), 18);
  // The first seventeen items are blank places without a name, text or action. The count of
  // eighteen matters, since the function that writes the About lines refuses a shorter menu.
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(frm.mnuAbout.Item(i).Name(), "") << i;
    EXPECT_EQ(frm.mnuAbout.Item(i).Caption(), "") << i;
    EXPECT_FALSE(frm.mnuAbout.Item(i).OnClick) << i;
  }
  // The e-mail item is last and, unlike the plain lines, has a name; its caption is blank until
  // the About lines are written.
  EXPECT_EQ(&frm.mnuAbout.Item(17), &frm.mnuEmailLink);
  EXPECT_EQ(frm.mnuEmailLink.Name(), "mnuEmailLink");
  EXPECT_EQ(frm.mnuEmailLink.Caption(), "");

  EXPECT_EQ(frm.mnuHelp.Name(), "mnuHelp");
  EXPECT_EQ(frm.mnuHelp.Caption(), "Help");
  // The program's own item comes third, after the two of the design, so their indexes 0 and 1 stay
  // the same.
  ASSERT_EQ(frm.mnuHelp.Count(), 3);
  EXPECT_EQ(&frm.mnuHelp.Item(0), &frm.mnuUseCalcHlp);
  EXPECT_EQ(frm.mnuUseCalcHlp.Name(), "mnuUseCalcHlp");
  EXPECT_EQ(frm.mnuUseCalcHlp.Caption(), "Using the calculator");
  EXPECT_EQ(frm.mnuUseCalcHlp.shortcut, "F1");
  EXPECT_EQ(&frm.mnuHelp.Item(1), &frm.mnuGlossary);
  EXPECT_EQ(frm.mnuGlossary.Name(), "mnuGlossary");
  EXPECT_EQ(frm.mnuGlossary.Caption(), "Glossary of terms");
  EXPECT_EQ(frm.mnuGlossary.shortcut, "");
  EXPECT_EQ(&frm.mnuHelp.Item(2), &frm.mnuAboutProgram);
  EXPECT_EQ(frm.mnuAboutProgram.Name(), "mnuAboutProgram");
  EXPECT_EQ(frm.mnuAboutProgram.Caption(), "About Brevanto");
}

TEST_F(LayoutTest, ViewerItemsRunTheirHooksAndLinksGoToTheShell) {
  std::vector<std::string> ran;
  // The hooks write a word each into one shared list, so the test sees both which hook ran and in
  // what order.
  frm.mnuUseCalcHlpHook = [&] { ran.push_back("help"); };
  frm.mnuGlossaryHook = [&] { ran.push_back("glossary"); };
  frm.mnuAboutProgramHook = [&] { ran.push_back("about"); };
  // Made-up captions show that the label links follow their caption; the menu's e-mail link below
  // has a fixed address instead.
  frm.lblWeblink.SetCaption("www.maker.example");
  frm.lblEmailLink.SetCaption("sales@maker.example");
  frm.mnuUseCalcHlp.Click();
  frm.mnuGlossary.Click();
  frm.mnuAboutProgram.Click();
  frm.mnuEmailLink.Click();
  frm.lblWeblink.Click();
  frm.lblEmailLink.Click();
  frm.mnuAbout.Item(3).Click();  // a plain About line does nothing
  // Checked before the call below, so an unset hook ends the test here.
  ASSERT_TRUE(frm.OnHelpKey);
  frm.OnHelpKey();
  // The second "help" comes from the help key, which runs the same hook as the menu item. The link
  // clicks and the plain About line add nothing to this list.
  EXPECT_EQ(ran, (std::vector<std::string>{"help", "glossary", "about", "help"}));
  EXPECT_EQ(shell.opened,
            (std::vector<std::string>{"mailto:author@tarnwick.example",
                                      "http:\\\\www.maker.example", "mailto:sales@maker.example"}));
}

// Here no hook is assigned, so the three viewer and program items must skip the call instead of
// making it. The links need no hook and go to the shell, and none of the six clicks may bring up a
// dialog.
TEST_F(LayoutTest, ItemsWithoutAHookDoNothing) {
  EXPECT_NO_THROW(frm.mnuUseCalcHlp.Click());
  EXPECT_NO_THROW(frm.mnuGlossary.Click());
  EXPECT_NO_THROW(frm.mnuAboutProgram.Click());
  EXPECT_NO_THROW(frm.mnuEmailLink.Click());
  EXPECT_NO_THROW(frm.lblWeblink.Click());
  EXPECT_NO_THROW(frm.lblEmailLink.Click());
  EXPECT_TRUE(dialogs.shown.empty());
}

// Tests the table that the form is built from, rather than the finished tree: a component can only
// be placed in a container that was handled before it.
TEST(CorvaneLayoutTable, NamesEachComponentOnceAndPlacesItAfterItsContainer) {
  platform::RecordingDialogs dialogs;
  platform::RecordingApplication app;
  platform::RecordingShell shell;
  TfrmCorvane frm(dialogs, app, shell);
  // Starts with the form itself, because it is the container of the outermost components and is
  // not an entry of its own.
  std::vector<const Component*> seen{&frm};
  for (const LayoutEntry& e : CorvaneLayout()) {
    const Component* c = &e.component(frm);
    const Component* in = &e.container(frm);
    // Zero earlier hits means that the component was not listed before.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0) << c->Name() << " listed twice";
    // One earlier hit means that the container is already in place. The component is added only
    // after both checks, so an entry naming itself as its container would fail here.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), in), 1) << c->Name() << " before its container";
    seen.push_back(c);
  }
  // One more than the expected rows, for the form put in at the start; this catches an entry
  // missing from either table.
  EXPECT_EQ(seen.size(), kTree.size() + 1);
}

}  // namespace
}  // namespace window::test
