/*
 * Lays out the help window once in the constructor and rebuilds its text through the OnShow
 * handler set there. FormShow passes ShowLineTable both the fill function and the table, and the
 * two must belong together.
 */
#include "viewers/Help.h"

namespace viewers {

TfrmHelp::TfrmHelp() : Form("frmHelp"), txtFocus("txtFocus"), rtfHelp("rtfHelp") {
  SetCaption("frmHelp");  // replaced at every show
  bounds = {260, 179, 696, 480};
  outerWidth = 696;
  outerHeight = 480;
  clientWidth = 688;
  clientHeight = 453;
  borderStyle = platform::BorderStyle::Sizeable;
  centerOnDesktop = true;
  closeOnEscape = true;  // Escape closes it, as the close box does
  color = platform::clBtnFace;
  font = platform::Font{};  // Tahoma, 13-pixel characters, window-text colour

  txtFocus.SetParent(this);
  txtFocus.bounds = {512, 64, 25, 24};
  txtFocus.tabOrder = 1;
  txtFocus.SetText("txtFocus");
  txtFocus.focusCoveredBy = &rtfHelp;

  rtfHelp.SetParent(this);
  rtfHelp.align = platform::Align::Client;
  // Takes the whole client area of 688 by 453, so it also covers txtFocus, which spans 512 to 537
  // across and 64 to 88 down.
  rtfHelp.bounds = {0, 0, 688, 453};
  rtfHelp.readOnly = true;
  rtfHelp.scrollBars = true;
  rtfHelp.cursor = platform::Cursor::Arrow;
  rtfHelp.wordWrap = true;
  rtfHelp.tabOrder = 0;
  rtfHelp.font = font;

  OnShow = [this](platform::Component& sender) { FormShow(sender); };
}

void TfrmHelp::FormShow(platform::Component& /*sender*/) {
  SetCaption(kHelpCaption);
  // Passing a growth here makes the headings larger as well as blue.
  ShowLineTable(rtfHelp, font.pixelHeight, FillHelpLines, HelpLines, platform::clBlue,
                kHelpHeadingGrowth);
  txtFocus.SetFocus();
}

}  // namespace viewers
