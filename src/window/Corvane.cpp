#include "window/Corvane.h"

#include <memory>

#include "engine/Sizing.h"
#include "window/CorvaneLayout.h"

namespace window {

using engine::State;

namespace {

platform::MenuItem& AddItem(platform::MenuItem& menu, std::string name, std::string caption) {
  return menu.Add(std::make_unique<platform::MenuItem>(std::move(name), std::move(caption)));
}

// Seventeen text-less lines, then the line that mails the author; their captions are set when
// the window is created.
platform::MenuItem& AddAboutItems(platform::MenuItem& mnuAbout) {
  for (int i = 0; i < 17; ++i) AddItem(mnuAbout, "", "");
  return AddItem(mnuAbout, "mnuEmailLink", "");
}

void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

TfrmCorvane::TfrmCorvane(platform::DialogService& dialogs,
                         platform::ApplicationService& application, platform::ShellService& shell)
    : platform::Form("frmCorvane"),
      mnuMain(CreateMenu("mnuMain")),
      mnuAbout(AddItem(mnuMain, "mnuAbout", "About")),
      mnuEmailLink(AddAboutItems(mnuAbout)),
      mnuHelp(AddItem(mnuMain, "mnuHelp", "Help")),
      mnuUseCalcHlp(AddItem(mnuHelp, "mnuUseCalcHlp", "Using the calculator")),
      mnuGlossary(AddItem(mnuHelp, "mnuGlossary", "Glossary of terms")),
      mnuAboutProgram(AddItem(mnuHelp, "mnuAboutProgram", "About Brevanto")),
      dialogs_(dialogs),
      application_(application),
      shell_(shell) {
  // The caption is replaced while the window is created.
  SetCaption("Brevanto");
  clientWidth = 448;
  clientHeight = 406;
  borderStyle = platform::BorderStyle::Single;
  maximizeButton = false;
  centerOnDesktop = true;
  color = platform::clBtnFace;
  font = FontOf(LayoutFont::Window);
  icon = ":/brevanto/icon.bmp";

  BuildLayout();

  mnuEmailLink.OnClick = [this](platform::Component& s) { mnuEmailLinkClick(s); };
  mnuUseCalcHlp.OnClick = [this](platform::Component& s) { mnuUseCalcHlpClick(s); };
  mnuGlossary.OnClick = [this](platform::Component& s) { mnuGlossaryClick(s); };
  mnuAboutProgram.OnClick = [this](platform::Component&) { Run(mnuAboutProgramHook); };

  // From the keyboard: Return or Enter in a box calculates, F1 opens the help (and the help
  // item shows it), Ctrl+Q ends the program as Exit does.
  defaultButton = &btnCalc;
  OnHelpKey = [this] { mnuUseCalcHlpClick(mnuUseCalcHlp); };
  mnuUseCalcHlp.shortcut = "F1";
  mnuUseCalcHlp.shortcutShownOnly = true;  // the window answers F1 itself
  OnQuitKey = [this] { btnExitClick(btnExit); };
}

TfrmCorvane::~TfrmCorvane() {
  // Handlers must not run while the components go away.
  for (platform::EntryField* field : All()) {
    field->OnChange = nullptr;
    field->OnKeyPress = nullptr;
  }
}

// --- Calculation modes ---------------------------------------------------------------------

void TfrmCorvane::rbCalcTypeChangeClick(platform::Component&) {
  if (rbFlow.Checked()) {
    State.calcType = engine::CalcType::ctFlow;
    engine::ClearFlowFields(*this);
    SetFlowFrameResult();
    SetCvFrameInput();
    SetDropFrameInput();
    return;
  }
  if (rbPd.Checked()) {
    State.calcType = engine::CalcType::ctPd;
    engine::ClearDropFields(*this);
    SetDropFrameResult();
    SetFlowFrameInput();
    SetCvFrameInput();
    return;
  }
  // CV, also when no button is checked yet. Checking rbCV when it was unchecked runs this
  // handler once more, nested, with the same outcome.
  State.calcType = engine::CalcType::ctCV;
  rbCV.SetChecked(true);
  engine::ClearCvField(*this);
  SetCvFrameResult();
  SetFlowFrameInput();
  SetDropFrameInput();
}

void TfrmCorvane::ApplyStyle(std::initializer_list<platform::EntryField*> fields, bool result) {
  for (platform::EntryField* field : fields) {
    field->SetBackground(result ? platform::clBtnFace : platform::clWindow);
    field->SetReadOnly(result);
    field->SetFontColor(result ? platform::clBlue : platform::clBlack);
    // A screen reader says which boxes show the result; their colour alone cannot tell it.
    field->SetAccessibleDescription(result ? "result" : "");
  }
}

void TfrmCorvane::SetFlowFrameResult() {
  ApplyStyle({&txtScfm, &txtM3min, &txtLpm, &txtLps}, true);
}
void TfrmCorvane::SetFlowFrameInput() {
  ApplyStyle({&txtScfm, &txtM3min, &txtLpm, &txtLps}, false);
}
void TfrmCorvane::SetDropFrameResult() {
  ApplyStyle({&txtPdKpa, &txtPdPsi, &txtPercent}, true);
}
void TfrmCorvane::SetDropFrameInput() {
  ApplyStyle({&txtPdKpa, &txtPdPsi, &txtPercent}, false);
}
void TfrmCorvane::SetCvFrameResult() {
  ApplyStyle({&txtCv}, true);
}
void TfrmCorvane::SetCvFrameInput() {
  ApplyStyle({&txtCv}, false);
}

// --- Buttons and menus -----------------------------------------------------------------------

void TfrmCorvane::btnCalcClick(platform::Component&) {
  engine::Calculate(*this, dialogs_);
  // A screen-reader user hears the result without looking for it: the box that Calculate
  // writes announces its name and value. A failed calculation leaves it empty; its warning
  // dialog has said why.
  platform::EntryField& written = State.calcType == engine::CalcType::ctFlow ? txtScfm
                                  : State.calcType == engine::CalcType::ctPd ? txtPdPsi
                                                                             : txtCv;
  if (!written.GetText().empty()) {
    written.Announce("result: " + written.accessibleName + " " + written.GetText());
  }
}

void TfrmCorvane::btnClearClick(platform::Component&) {
  // The refills below still convert within their frames, but empty no result and change no
  // colour while Calculating is set.
  engine::ScopedFlag calculating(State.Calculating, true);
  engine::ClearFlowFields(*this);
  engine::ClearDropFields(*this);
  engine::ClearCvField(*this);
  engine::ClearInletFields(*this);
  txtSg.SetText("1.00");
  txtF.SetText("70.00");
}

void TfrmCorvane::btnExitClick(platform::Component&) {
  application_.Terminate();
}

void TfrmCorvane::mnuUseCalcHlpClick(platform::Component&) {
  Run(mnuUseCalcHlpHook);
}
void TfrmCorvane::mnuGlossaryClick(platform::Component&) {
  Run(mnuGlossaryHook);
}

}  // namespace window
