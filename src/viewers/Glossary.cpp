/*
 * Lays out the glossary window once in the constructor and refills it through the OnShow handler
 * set there. FormShow replaces the caption, lets ShowLineTable fill and display GlossaryLines, and
 * moves the focus last.
 */
#include "viewers/Glossary.h"

namespace viewers {

TfrmGloss::TfrmGloss()
    : Form("frmGloss"),
      lblGloss("lblGloss", kGlossaryNote),
      txtFocus("txtFocus"),
      rtfGloss("rtfGloss") {
  SetCaption("Glossary of terms");  // replaced at every show
  bounds = {312, 165, 354, 458};
  outerWidth = 354;
  outerHeight = 458;
  clientWidth = 346;
  clientHeight = 431;
  borderStyle = platform::BorderStyle::Sizeable;
  centerOnDesktop = true;
  closeOnEscape = true;  // Escape closes it, as the close box does
  color = platform::clBtnFace;
  font = platform::Font{};  // Tahoma, 13-pixel characters, window-text colour

  lblGloss.SetParent(this);
  lblGloss.align = platform::Align::Top;
  lblGloss.bounds = {0, 0, 346, 16};
  lblGloss.font = platform::Font{};
  lblGloss.font.color = platform::clNavy;

  txtFocus.SetParent(this);
  txtFocus.bounds = {136, 80, 33, 24};
  txtFocus.tabOrder = 1;
  txtFocus.SetText("txtFocus");
  txtFocus.focusCoveredBy = &rtfGloss;

  rtfGloss.SetParent(this);
  rtfGloss.align = platform::Align::Client;
  // Starts below the note, which is 16 high: 16 + 415 gives the client height of 431.
  rtfGloss.bounds = {0, 16, 346, 415};
  rtfGloss.readOnly = true;
  rtfGloss.scrollBars = true;
  rtfGloss.cursor = platform::Cursor::Default;
  rtfGloss.wordWrap = true;
  rtfGloss.tabOrder = 0;
  // Has to follow the assignment of the window's own font above, because it takes the value held
  // at this point.
  rtfGloss.font = font;

  OnShow = [this](platform::Component& sender) { FormShow(sender); };
}

void TfrmGloss::FormShow(platform::Component& /*sender*/) {
  SetCaption(kGlossaryCaption);
  // Glossary headings keep the body's height.
  ShowLineTable(rtfGloss, font.pixelHeight, FillGlossaryLines, GlossaryLines, platform::clGreen,
                std::nullopt);
  // Comes after the text is set and coloured, so the rich-text box does not keep the focus.
  txtFocus.SetFocus();
}

}  // namespace viewers
