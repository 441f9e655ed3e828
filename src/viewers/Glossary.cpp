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

  rtfGloss.SetParent(this);
  rtfGloss.align = platform::Align::Client;
  rtfGloss.bounds = {0, 16, 346, 415};
  rtfGloss.readOnly = true;
  rtfGloss.scrollBars = true;
  rtfGloss.cursor = platform::Cursor::Default;
  rtfGloss.wordWrap = true;
  rtfGloss.tabOrder = 0;
  rtfGloss.font = font;

  OnShow = [this](platform::Component& sender) { FormShow(sender); };
}

void TfrmGloss::FormShow(platform::Component& /*sender*/) {
  SetCaption(kGlossaryCaption);
  rtfGloss.Clear();
  // A negative height is the character height in pixels: -13 for the window's 13-pixel font.
  rtfGloss.SetDefHeight(-font.pixelHeight);
  rtfGloss.AssignDefToSelection();
  FillGlossaryLines();
  // The display line list lives in `display` and is freed with it, also when an error passes.
  const DisplayText display = BuildDisplayText(GlossaryLines);
  rtfGloss.SetText(display.text);
  for (const TextRange& heading : display.headings) {
    rtfGloss.SetSelStart(heading.start);
    rtfGloss.SetSelLength(heading.length);
    rtfGloss.SetSelColor(platform::clGreen);  // glossary headings keep the body's height
  }
  // Leaves a caret at the start of the last heading, nothing selected.
  rtfGloss.SetSelLength(0);
  txtFocus.SetFocus();
}

}  // namespace viewers
