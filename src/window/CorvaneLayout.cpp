/*
 * Describes the window as one constant table and applies it to a live TfrmCorvane. An entry names
 * its component and container through small functions that take the window, so the table holds no
 * object addresses and works with whichever window is passed in. BuildLayout walks the entries in
 * table order, sets what all components share, then branches on the concrete control type for the
 * rest and binds the event handlers to the window. FontOf turns an entry's font role into a full
 * font, and CorvaneLayout hands out the same table read-only, so a view reading it sees the values
 * BuildLayout applied.
 */
#include "window/CorvaneLayout.h"

#include <array>

#include "window/Contact.h"
#include "window/Corvane.h"

namespace window {

using platform::Align;
using platform::Alignment;
using platform::BevelCut;
using platform::BevelShape;
using platform::clBtnFace;
using platform::clWindow;
using F = TfrmCorvane;
using LF = LayoutFont;

namespace {

// Each member pointer produces its own plain function, which is what lets controls of different
// types share the single pointer type ComponentOf. The parameter is auto because the pointer types
// differ: the flow boxes, for instance, belong to the base engine::CalcFields, so &F::txtScfm is a
// pointer to a member of that base and not of TfrmCorvane.
template <auto Member>
platform::Component& MemberOf(TfrmCorvane& f) {
  // Applying a base-class member pointer to the derived window is allowed, and the control then
  // converts implicitly to Component&. A member whose type does not derive from Component fails to
  // compile here instead of misbehaving at run time.
  return f.*Member;
}
// The component a member pointer names, as a table entry.
template <auto Member>
inline constexpr ComponentOf Of = &MemberOf<Member>;

// Stands where Of<> cannot: the window is the container of bvlTop and pnlMain but is no member of
// itself. The signature has to match ComponentOf exactly, since its address goes straight into the
// table.
platform::Component& Window(TfrmCorvane& f) {
  return f;
}

// clang-format off
const std::array kLayout = {
    // window
    LayoutEntry{.component = Of<&F::bvlTop>, .container = Window, .at = {0, 0, 448, 1},
                .cut = BevelCut::Raised, .shape = BevelShape::BottomLine, .align = Align::Top},
    LayoutEntry{.component = Of<&F::pnlMain>, .container = Window, .at = {0, 1, 448, 405},
                .tabOrder = 0, .cut = BevelCut::None, .align = Align::Client},

    // pnlMain
    LayoutEntry{.component = Of<&F::Bevel1>, .container = Of<&F::pnlMain>, .at = {192, 10, 246, 86},
                .cut = BevelCut::Raised},
    // The link captions are the maker's addresses, set when the window is created.
    LayoutEntry{.component = Of<&F::lblEmailLink>, .container = Of<&F::pnlMain>,
                .at = {302, 75, 126, 16}, .text = ContactSettings::MakerEmailAddress, .font = LF::Link,
                .handler = &F::lblEmailLinkClick},
    LayoutEntry{.component = Of<&F::lblWeblink>, .container = Of<&F::pnlMain>,
                .at = {304, 41, 124, 16}, .text = ContactSettings::MakerWebAddress, .font = LF::Link,
                .handler = &F::lblWeblinkClick},
    LayoutEntry{.component = Of<&F::Image1>, .container = Of<&F::pnlMain>, .at = {198, 30, 60, 60},
                .text = ":/brevanto/logo.bmp"},
    LayoutEntry{.component = Of<&F::lblMorInfo>, .container = Of<&F::pnlMain>,
                .at = {286, 62, 143, 16}, .text = "To Learn more about us:"},
    LayoutEntry{.component = Of<&F::lblContactUs>, .container = Of<&F::pnlMain>,
                .at = {347, 29, 82, 16}, .text = "To contact us:"},
    LayoutEntry{.component = Of<&F::lblMorInfo2>, .container = Of<&F::pnlMain>,
                .at = {194, 12, 242, 16}, .text = "Tarnwick", .font = LF::CompanyName,
                .alignment = Alignment::Center},
    LayoutEntry{.component = Of<&F::pnlSelect>, .container = Of<&F::pnlMain>,
                .at = {11, 10, 167, 121}, .tabOrder = 0},
    LayoutEntry{.component = Of<&F::btnCalc>, .container = Of<&F::pnlMain>, .at = {192, 107, 73, 25},
                .text = "Calculate", .tabOrder = 7, .handler = &F::btnCalcClick},
    LayoutEntry{.component = Of<&F::btnExit>, .container = Of<&F::pnlMain>, .at = {366, 107, 73, 25},
                .text = "Exit", .tabOrder = 9, .handler = &F::btnExitClick},
    LayoutEntry{.component = Of<&F::btnClear>, .container = Of<&F::pnlMain>,
                .at = {279, 107, 73, 25}, .text = "Clear", .tabOrder = 8,
                .handler = &F::btnClearClick},
    LayoutEntry{.component = Of<&F::pnlSg>, .container = Of<&F::pnlMain>, .at = {10, 322, 99, 74},
                .tabOrder = 4},
    LayoutEntry{.component = Of<&F::pnlTemp>, .container = Of<&F::pnlMain>,
                .at = {121, 322, 200, 74}, .tabOrder = 5},
    LayoutEntry{.component = Of<&F::pnlFlow>, .container = Of<&F::pnlMain>,
                .at = {10, 146, 429, 74}, .tabOrder = 1},
    LayoutEntry{.component = Of<&F::pnlCv>, .container = Of<&F::pnlMain>, .at = {10, 234, 99, 74},
                .tabOrder = 2},
    LayoutEntry{.component = Of<&F::pnlInlet>, .container = Of<&F::pnlMain>,
                .at = {121, 234, 200, 74}, .tabOrder = 3},
    LayoutEntry{.component = Of<&F::pnlPd>, .container = Of<&F::pnlMain>, .at = {332, 234, 107, 163},
                .tabOrder = 6},

    // pnlSelect
    LayoutEntry{.component = Of<&F::lblSelect>, .container = Of<&F::pnlSelect>,
                .at = {12, 6, 115, 16}, .text = "What to calculate", .font = LF::Bold},
    LayoutEntry{.component = Of<&F::rbFlow>, .container = Of<&F::pnlSelect>, .at = {12, 28, 148, 17},
                .text = "Valve flow", .font = LF::Navy, .tabOrder = 0,
                .handler = &F::rbCalcTypeChangeClick},
    LayoutEntry{.component = Of<&F::rbCV>, .container = Of<&F::pnlSelect>, .at = {12, 60, 148, 17},
                .text = "Valve CV", .font = LF::Navy, .tabOrder = 1,
                .handler = &F::rbCalcTypeChangeClick},
    LayoutEntry{.component = Of<&F::rbPd>, .container = Of<&F::pnlSelect>, .at = {12, 92, 148, 17},
                .text = "Valve Pressure drop", .font = LF::Navy, .tabOrder = 2,
                .handler = &F::rbCalcTypeChangeClick},

    // pnlSg: density frame
    LayoutEntry{.component = Of<&F::lblSg>, .container = Of<&F::pnlSg>, .at = {11, 22, 69, 16},
                .text = "SG (air = 1)", .font = LF::Navy,
                .focusControl = Of<&F::txtSg>},
    LayoutEntry{.component = Of<&F::lblDensity>, .container = Of<&F::pnlSg>, .at = {10, 4, 49, 16},
                .text = "Density", .font = LF::Bold},
    LayoutEntry{.component = Of<&F::txtSg>, .container = Of<&F::pnlSg>, .at = {8, 39, 81, 24},
                .color = clWindow, .tabOrder = 0, .handler = &F::txtSgChange,
                .accessibleName = "Density, SG (air = 1)"},

    // pnlTemp: temperature frame
    LayoutEntry{.component = Of<&F::lblF>, .container = Of<&F::pnlTemp>, .at = {11, 22, 33, 16},
                .text = "Deg F", .font = LF::Navy,
                .focusControl = Of<&F::txtF>},
    LayoutEntry{.component = Of<&F::lblC>, .container = Of<&F::pnlTemp>, .at = {105, 22, 34, 16},
                .text = "Deg C", .font = LF::Navy,
                .focusControl = Of<&F::txtC>},
    LayoutEntry{.component = Of<&F::lblTemp>, .container = Of<&F::pnlTemp>, .at = {10, 4, 84, 16},
                .text = "Temperature", .font = LF::Bold},
    LayoutEntry{.component = Of<&F::txtF>, .container = Of<&F::pnlTemp>, .at = {8, 39, 89, 24},
                .color = clWindow, .tabOrder = 1, .handler = &F::txtFChange,
                .accessibleName = "Temperature, Deg F"},
    LayoutEntry{.component = Of<&F::txtC>, .container = Of<&F::pnlTemp>, .at = {102, 39, 89, 24},
                .color = clWindow, .tabOrder = 0, .handler = &F::txtCChange,
                .accessibleName = "Temperature, Deg C"},

    // pnlFlow: flow frame
    LayoutEntry{.component = Of<&F::lblM3m>, .container = Of<&F::pnlFlow>, .at = {114, 23, 40, 16},
                .text = "M /min", .font = LF::Navy,
                .accessibleName = "M³/min", .focusControl = Of<&F::txtM3min>},
    LayoutEntry{.component = Of<&F::lblScfm>, .container = Of<&F::pnlFlow>, .at = {11, 23, 33, 16},
                .text = "SCFM", .font = LF::Navy,
                .focusControl = Of<&F::txtScfm>},
    // Sits raised in the blank of "M /min".
    LayoutEntry{.component = Of<&F::lblSuperScript3>, .container = Of<&F::pnlFlow>,
                .at = {125, 21, 5, 11}, .text = "3", .font = LF::Small9, .transparent = true,
                .decorative = true},
    LayoutEntry{.component = Of<&F::lblLpm>, .container = Of<&F::pnlFlow>, .at = {221, 23, 23, 16},
                .text = "LPM", .font = LF::Navy,
                .focusControl = Of<&F::txtLpm>},
    LayoutEntry{.component = Of<&F::lblLps>, .container = Of<&F::pnlFlow>, .at = {325, 23, 21, 16},
                .text = "LPS", .font = LF::Navy,
                .focusControl = Of<&F::txtLps>},
    LayoutEntry{.component = Of<&F::lblFlow>, .container = Of<&F::pnlFlow>, .at = {12, 4, 65, 17},
                .text = "Flow", .font = LF::Bold},
    LayoutEntry{.component = Of<&F::txtScfm>, .container = Of<&F::pnlFlow>, .at = {8, 40, 97, 24},
                .color = clWindow, .tabOrder = 0, .handler = &F::txtScfmChange,
                .accessibleName = "Flow, SCFM"},
    LayoutEntry{.component = Of<&F::txtLpm>, .container = Of<&F::pnlFlow>, .at = {218, 40, 97, 24},
                .color = clWindow, .tabOrder = 2, .handler = &F::txtLpmChange,
                .accessibleName = "Flow, LPM"},
    LayoutEntry{.component = Of<&F::txtLps>, .container = Of<&F::pnlFlow>, .at = {323, 40, 97, 24},
                .color = clWindow, .tabOrder = 3, .handler = &F::txtLpsChange,
                .accessibleName = "Flow, LPS"},
    LayoutEntry{.component = Of<&F::txtM3min>, .container = Of<&F::pnlFlow>,
                .at = {113, 40, 97, 24}, .color = clWindow, .tabOrder = 1,
                .handler = &F::txtM3minChange,
                .accessibleName = "Flow, M³/min"},

    // pnlCv: CV frame
    LayoutEntry{.component = Of<&F::lblCv>, .container = Of<&F::pnlCv>, .at = {11, 22, 16, 16},
                .text = "CV", .font = LF::Navy,
                .focusControl = Of<&F::txtCv>},
    LayoutEntry{.component = Of<&F::lblCoefficient>, .container = Of<&F::pnlCv>,
                .at = {11, 4, 69, 16}, .text = "Coefficient", .font = LF::Bold},
    LayoutEntry{.component = Of<&F::txtCv>, .container = Of<&F::pnlCv>, .at = {8, 39, 81, 24},
                .color = clWindow, .tabOrder = 0, .handler = &F::txtCvChange,
                .accessibleName = "Coefficient, CV"},

    // pnlInlet: inlet-pressure frame
    LayoutEntry{.component = Of<&F::lblPsi>, .container = Of<&F::pnlInlet>, .at = {11, 22, 19, 16},
                .text = "PSI", .font = LF::Navy,
                .focusControl = Of<&F::txtPsi>},
    LayoutEntry{.component = Of<&F::lblKpa>, .container = Of<&F::pnlInlet>, .at = {105, 22, 21, 16},
                .text = "KPa", .font = LF::Navy,
                .focusControl = Of<&F::txtKpa>},
    LayoutEntry{.component = Of<&F::lblInlet>, .container = Of<&F::pnlInlet>,
                .at = {10, 4, 148, 16}, .text = "Inlet pressure (gauge)", .font = LF::Bold},
    LayoutEntry{.component = Of<&F::txtPsi>, .container = Of<&F::pnlInlet>, .at = {8, 39, 89, 24},
                .color = clWindow, .tabOrder = 1, .handler = &F::txtPsiChange,
                .accessibleName = "Inlet pressure (gauge), PSI"},
    LayoutEntry{.component = Of<&F::txtKpa>, .container = Of<&F::pnlInlet>,
                .at = {102, 39, 89, 24}, .color = clWindow, .tabOrder = 0,
                .handler = &F::txtKpaChange,
                .accessibleName = "Inlet pressure (gauge), KPa"},

    // pnlPd: pressure-drop frame
    LayoutEntry{.component = Of<&F::lblPdPsi>, .container = Of<&F::pnlPd>, .at = {11, 23, 19, 16},
                .text = "PSI", .font = LF::Navy,
                .focusControl = Of<&F::txtPdPsi>},
    LayoutEntry{.component = Of<&F::lblPd>, .container = Of<&F::pnlPd>, .at = {8, 4, 98, 21},
                .text = "Pressure drop", .font = LF::Bold},
    LayoutEntry{.component = Of<&F::lblPdKpa>, .container = Of<&F::pnlPd>, .at = {11, 66, 21, 16},
                .text = "KPa", .font = LF::Navy,
                .focusControl = Of<&F::txtPdKpa>},
    LayoutEntry{.component = Of<&F::lblPercent>, .container = Of<&F::pnlPd>,
                .at = {2, 114, 102, 13}, .text = "% of Inlet (Absolute)", .font = LF::Small11,
                .focusControl = Of<&F::txtPercent>},
    LayoutEntry{.component = Of<&F::txtPdPsi>, .container = Of<&F::pnlPd>, .at = {8, 39, 89, 24},
                .color = clWindow, .tabOrder = 1, .handler = &F::txtPdPsiChange,
                .accessibleName = "Pressure drop, PSI"},
    LayoutEntry{.component = Of<&F::txtPdKpa>, .container = Of<&F::pnlPd>, .at = {8, 82, 89, 24},
                .color = clWindow, .tabOrder = 0, .handler = &F::txtPdKpaChange,
                .accessibleName = "Pressure drop, KPa"},
    LayoutEntry{.component = Of<&F::txtPercent>, .container = Of<&F::pnlPd>,
                .at = {8, 128, 89, 24}, .font = LF::Percent12, .color = clWindow, .tabOrder = 2,
                .handler = &F::txtPercentChange,
                .accessibleName = "Pressure drop, % of inlet (absolute)"},
};
// clang-format on

}  // namespace

// Each case names just the attributes that differ from a default Font, so a change to the defaults
// of platform::Font reaches every role that leaves that attribute out. The result is a fresh
// value; changing one component's font later affects no other.
platform::Font FontOf(LayoutFont font) {
  using platform::Font;
  // There is no default label, so a compiler that checks enum switches can report a newly added
  // LayoutFont that has no case.
  switch (font) {
    case LayoutFont::Window:
      return Font{};
    case LayoutFont::Navy:
      return Font{.color = platform::clNavy};
    case LayoutFont::Bold:
      return Font{.bold = true};
    // Differs from Bold only in naming black outright, where Bold keeps the default text colour.
    case LayoutFont::CompanyName:
      return Font{.color = platform::clBlack, .bold = true};
    // The one role that replaces the typeface as well. BuildLayout also reads this role to choose
    // a label's pointer shape, so it means more than a look.
    case LayoutFont::Link:
      return Font{.name = "Arial", .color = platform::clBlue, .underline = true};
    case LayoutFont::Small9:
      return Font{.pixelHeight = 9, .color = platform::clNavy};
    // The smaller height goes with a tight fit: lblPercent starts at 2 and is 102 wide, so it ends
    // at 104 inside pnlPd, which is 107 wide.
    case LayoutFont::Small11:
      return Font{.pixelHeight = 11, .color = platform::clNavy};
    // Keeps the default colour, unlike the two small roles above, because it dresses an edit box
    // and not a navy unit caption.
    case LayoutFont::Percent12:
      return Font{.pixelHeight = 12};
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer; it gets the
  // window's own font.
  return Font{};
}

// The span does not own the entries; it points into the table, which has static storage, so
// callers may keep it. Its length comes from the array, whose size is deduced from the
// initialiser, so adding an entry needs no count to be updated.
std::span<const LayoutEntry> CorvaneLayout() {
  return kLayout;
}

// Components are members of the window and exist before this runs, so an entry may refer to one
// whose own entry comes later. Attributes an entry omits are still written, with the defaults of
// LayoutEntry, except focusControl, which is left alone when null. The checked state of the radio
// buttons and the texts of the edit boxes are not set here.
void TfrmCorvane::BuildLayout() {
  using namespace platform;
  for (const LayoutEntry& e : CorvaneLayout()) {
    // component and container are called without a null test, so every entry must supply both;
    // only handler and focusControl may be null.
    Component& c = e.component(*this);
    c.SetParent(&e.container(*this));
    // Positions count from the container's corner. By the table, txtSg at 8, 39 in pnlSg at 10,
    // 322 in pnlMain at 0, 1 stands at 18, 362 in the window.
    c.bounds = e.at;
    // For an edit box the colour is only a starting point: the change handlers recolour boxes as
    // entered, converted or result values, and InvalidateResult reads the percentage's colour back
    // to decide what to restore.
    c.font = FontOf(e.font);
    c.color = e.color;
    // Numbers restart in each container and are independent of table order. In pnlTemp, txtF is
    // listed before txtC, yet txtC has 0 and txtF has 1, so the Celsius box comes first.
    c.tabOrder = e.tabOrder;
    c.align = e.align;
    c.accessibleName = e.accessibleName;
    c.decorative = e.decorative;
    // Stays empty for an entry without a handler, and the branches below assign it anyway. Panels,
    // bevels and images never take it, so a handler given in such an entry would have no effect.
    NotifyEvent bound;
    if (e.handler != nullptr) {
      // The member pointer is copied into the closure, but the window is held by raw pointer. The
      // binding therefore fits only this object at this address; a window copied or moved
      // elsewhere would need its own bindings.
      bound = [this, handler = e.handler](Component& sender) { (this->*handler)(sender); };
    }
    // Kept apart from the chain below because a captioned control also needs the settings of its
    // own type. An entry without text sets an empty caption.
    if (auto* captioned = dynamic_cast<CaptionedControl*>(&c)) captioned->SetCaption(e.text);
    if (auto* label = dynamic_cast<Label*>(&c)) {
      label->alignment = e.alignment;
      // Needed where labels overlap: lblSuperScript3 covers x 125 to 130 within lblM3m, which runs
      // from 114 to 154, and an opaque background would paint over part of that caption.
      label->transparent = e.transparent;
      // The pointer follows the font role, not the presence of a handler, so a clickable label in
      // another font would keep the default pointer.
      label->cursor = e.font == LayoutFont::Link ? Cursor::Hand : Cursor::Default;
      label->OnClick = bound;
      // Ties a unit caption to its box, as lblSg to txtSg, whose entry comes two places later. The
      // address is that of a window member and stays valid as long as the window does.
      if (e.focusControl != nullptr) label->focusControl = &e.focusControl(*this);
    } else if (auto* button = dynamic_cast<Button*>(&c)) {
      button->OnClick = bound;
    } else if (auto* radio = dynamic_cast<RadioButton*>(&c)) {
      radio->OnClick = bound;
    } else if (auto* panel = dynamic_cast<Panel*>(&c)) {
      panel->bevelOuter = e.cut;
    } else if (auto* bevel = dynamic_cast<Bevel*>(&c)) {
      bevel->style = e.cut;
      bevel->shape = e.shape;
    } else if (auto* image = dynamic_cast<Image*>(&c)) {
      // For an image the text field carries the resource path, not a caption.
      image->resource = e.text;
      image->stretch = true;
    } else if (auto* edit = dynamic_cast<EntryField*>(&c)) {
      edit->SetReadOnly(false);
      // This binding starts both the clearing of a stale result and the unit conversion. It also
      // fires for siblings written by a handler: typing in txtF sets txtC, whose txtCChange then
      // returns at once because TempFrameIdle is cleared.
      edit->OnChange = bound;
      // Every edit box gets the same filter, so it is not a table column. The key travels by
      // reference, since txtKeyPress refuses a character by overwriting it with '\0'; passing it
      // by value would let everything through. The decimal key is read from the window at each
      // press, so SetDecimalKey works before or after this binding.
      edit->OnKeyPress = [this](Component& sender, char& key) { txtKeyPress(sender, key); };
    }
  }
}

}  // namespace window
