#pragma once
// The main window of the calculator.
//
//   TfrmCorvane     the window: its components (placed by the layout table of
//                   CorvaneLayout.cpp), the choice of what to calculate with the restyling of
//                   the result and input frames, Calculate / Clear / Exit, the Help items
//                   (Corvane.cpp); the change handlers that keep the units of a frame in step
//                   and empty the stale result (LinkedFields.cpp); the key filter shared by the
//                   thirteen edit boxes (EntryFilter.cpp).
//   LayoutEntry     one row of the layout table: a component with its container, bounds,
//                   caption, font, colours and tab order, in creation (= stacking) order.
//   Contact         the About and Contact menu lines and the link handlers (Contact.h).
//
// The window is its own set of calculator fields (engine::CalcFields), so the sizing engine
// works on it directly: engine::Calculate(frm, dialogs).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/CalcFields.h"
#include "engine/commonUnit.h"
#include "platform/model/Controls.h"
#include "platform/model/EntryField.h"
#include "platform/model/Form.h"
#include "platform/model/MenuItem.h"
#include "platform/model/Services.h"

namespace window {

class TfrmCorvane : public platform::Form, public engine::CalcFields {
 public:
  TfrmCorvane(platform::DialogService& dialogs, platform::ApplicationService& application,
              platform::ShellService& shell);
  ~TfrmCorvane() override;

  platform::DialogService& Dialogs() const { return dialogs_; }
  platform::ApplicationService& Application() const { return application_; }

  // --- Components. The thirteen edit boxes come from engine::CalcFields. ---
  // window
  platform::Bevel bvlTop{"bvlTop"};
  platform::Panel pnlMain{"pnlMain"};
  // pnlMain: the maker's box, the mode box, the buttons and the six frames
  platform::Bevel Bevel1{"Bevel1"};
  platform::Label lblEmailLink{"lblEmailLink"};
  platform::Label lblWeblink{"lblWeblink"};
  platform::Image Image1{"Image1"};
  platform::Label lblMorInfo{"lblMorInfo"};
  platform::Label lblContactUs{"lblContactUs"};
  platform::Label lblMorInfo2{"lblMorInfo2"};
  platform::Panel pnlSelect{"pnlSelect"};
  platform::Button btnCalc{"btnCalc"};
  platform::Button btnExit{"btnExit"};
  platform::Button btnClear{"btnClear"};
  platform::Panel pnlSg{"pnlSg"};
  platform::Panel pnlTemp{"pnlTemp"};
  platform::Panel pnlFlow{"pnlFlow"};
  platform::Panel pnlCv{"pnlCv"};
  platform::Panel pnlInlet{"pnlInlet"};
  platform::Panel pnlPd{"pnlPd"};
  // pnlSelect
  platform::Label lblSelect{"lblSelect"};
  platform::RadioButton rbFlow{"rbFlow"};
  platform::RadioButton rbCV{"rbCV"};
  platform::RadioButton rbPd{"rbPd"};
  // pnlSg
  platform::Label lblSg{"lblSg"};
  platform::Label lblDensity{"lblDensity"};
  // pnlTemp
  platform::Label lblF{"lblF"};
  platform::Label lblC{"lblC"};
  platform::Label lblTemp{"lblTemp"};
  // pnlFlow
  platform::Label lblM3m{"lblM3m"};
  platform::Label lblScfm{"lblScfm"};
  platform::Label lblSuperScript3{"lblSuperScript3"};
  platform::Label lblLpm{"lblLpm"};
  platform::Label lblLps{"lblLps"};
  platform::Label lblFlow{"lblFlow"};
  // pnlCv
  platform::Label lblCv{"lblCv"};
  platform::Label lblCoefficient{"lblCoefficient"};
  // pnlInlet
  platform::Label lblPsi{"lblPsi"};
  platform::Label lblKpa{"lblKpa"};
  platform::Label lblInlet{"lblInlet"};
  // pnlPd
  platform::Label lblPdPsi{"lblPdPsi"};
  platform::Label lblPd{"lblPd"};
  platform::Label lblPdKpa{"lblPdKpa"};
  platform::Label lblPercent{"lblPercent"};

  // Menu bar. The items belong to their menus; these name them. The About menu holds eighteen
  // items: seventeen without name or caption, then mnuEmailLink. Their captions, and the
  // Contact menu between About and Help, are filled while the window is created.
  platform::MenuItem& mnuMain;
  platform::MenuItem& mnuAbout;
  platform::MenuItem& mnuEmailLink;
  platform::MenuItem& mnuHelp;
  platform::MenuItem& mnuUseCalcHlp;
  platform::MenuItem& mnuGlossary;
  // The last item of the Help menu, after the design's two: "About Brevanto", the program's
  // version, licence and links in the desktop's usual about box.
  platform::MenuItem& mnuAboutProgram;

  // The viewers belong to the application; these are the window's only requests to it. The
  // mail and web links go to the shell directly (Contact.cpp).
  std::function<void()> mnuUseCalcHlpHook;
  std::function<void()> mnuGlossaryHook;
  std::function<void()> mnuAboutProgramHook;

  // --- Calculation modes and buttons ---
  // Tests rbFlow, then rbPd, and falls back to CV (checking rbCV); empties the new result
  // frame, then restyles the frames.
  void rbCalcTypeChangeClick(platform::Component& Sender);
  void btnCalcClick(platform::Component& Sender);
  void btnClearClick(platform::Component& Sender);
  void btnExitClick(platform::Component& Sender);
  void mnuUseCalcHlpClick(platform::Component& Sender);
  void mnuGlossaryClick(platform::Component& Sender);
  void mnuEmailLinkClick(platform::Component& Sender);
  void lblWeblinkClick(platform::Component& Sender);
  void lblEmailLinkClick(platform::Component& Sender);

  // Frame styles: background, read-only flag and font colour, set directly (not held back by
  // Silent). Result: button face, read-only, blue; input: window background, editable, black.
  void SetFlowFrameResult();
  void SetFlowFrameInput();
  void SetDropFrameResult();
  void SetDropFrameInput();
  void SetCvFrameResult();
  void SetCvFrameInput();

  // --- Linked unit fields ---
  // Empties the result frame of the checked mode and gives a red txtPercent its colour back;
  // does nothing while Calculating is set.
  void InvalidateResult();
  void txtFChange(platform::Component& Sender);
  void txtCChange(platform::Component& Sender);
  void txtPsiChange(platform::Component& Sender);
  void txtKpaChange(platform::Component& Sender);
  void txtPdPsiChange(platform::Component& Sender);
  void txtPdKpaChange(platform::Component& Sender);
  void txtPercentChange(platform::Component& Sender);
  void txtScfmChange(platform::Component& Sender);
  void txtM3minChange(platform::Component& Sender);
  void txtLpmChange(platform::Component& Sender);
  void txtLpsChange(platform::Component& Sender);
  void txtCvChange(platform::Component& Sender);
  void txtSgChange(platform::Component& Sender);

  // --- Numeric entry filter, the OnKeyPress of all thirteen edit boxes ---
  // Lets through backspace, digits, one point with at most Decimals digits behind it, and a
  // leading minus in txtF and txtC; sets Key to '\0' to refuse it. The user's decimal key
  // (SetDecimalKey) types the point.
  void txtKeyPress(platform::Component& Sender, char& Key);

  // The character the user's locale writes between the whole number and its fraction, given by
  // the desktop. Numbers are typed, shown and stored with the point in every locale; where the
  // locale's separator is another character, typing it types the point, so a user's habit
  // never silently drops the separator ("20,5" gives 20.5, never 205). Where it is the point,
  // the comma stays refused: it groups thousands there. A digit, the minus or the null
  // character is no separator and leaves only the point.
  void SetDecimalKey(char separator);
  char DecimalKey() const { return decimalKey_; }

 private:
  struct Conversion;
  void BuildLayout();
  void ApplyStyle(std::initializer_list<platform::EntryField*> fields, bool result);
  // The procedure shared by the eleven converting handlers.
  void ConvertFrame(const Conversion& c);
  // The four flow handlers: `typed` is the box's place in the flow frame (SCFM, m3/min, LPM, LPS).
  void ConvertFlow(std::size_t typed);

  platform::DialogService& dialogs_;
  platform::ApplicationService& application_;
  char decimalKey_ = '.';
  platform::ShellService& shell_;
};

}  // namespace window
