/*
 * Builds a small form by hand: parents first, then bounds and looks, then handlers, then the menu.
 * The handlers write texts to events, and a key goes through the filter before the box changes and
 * the linked conversion runs. They capture this and the members by reference, so the form has to
 * stay where it was built.
 */
#include "support/TestForm.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace platform;

namespace {

std::string TwoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

}  // namespace

TestForm::TestForm() {
  form.SetCaption("Test window");
  form.clientWidth = 300;
  form.clientHeight = 220;
  form.borderStyle = BorderStyle::Single;
  form.maximizeButton = false;
  form.icon = ":/brevanto/icon.bmp";

  Component* parents[][2] = {
      {&bvlTop, &form},       {&pnlMain, &form},      {&lblTitle, &pnlMain},  {&lblLink, &pnlMain},
      {&lblSup, &pnlMain},    {&pnlValues, &pnlMain}, {&txtInch, &pnlValues}, {&txtMm, &pnlValues},
      {&pnlSelect, &pnlMain}, {&rbA, &pnlSelect},     {&rbB, &pnlSelect},     {&rbC, &pnlSelect},
      {&btnGo, &pnlMain},     {&imgLogo, &pnlMain},   {&rtfNotes, &pnlMain},
  };
  for (auto& [child, parent] : parents) child->SetParent(parent);

  bvlTop.bounds = {0, 0, 300, 1};
  bvlTop.shape = BevelShape::BottomLine;
  pnlMain.bounds = {0, 1, 300, 219};
  pnlMain.bevelOuter = BevelCut::None;
  pnlMain.tabOrder = 0;

  lblTitle.bounds = {10, 4, 120, 16};
  lblTitle.font.bold = true;
  lblTitle.alignment = Alignment::Center;
  lblLink.bounds = {150, 4, 120, 16};
  lblLink.font = Font{"Arial", 13, clBlue, false, true};
  lblLink.cursor = Cursor::Hand;
  lblSup.bounds = {140, 2, 5, 11};
  lblSup.font.pixelHeight = 9;
  lblSup.transparent = true;

  pnlValues.bounds = {120, 30, 170, 74};
  pnlValues.bevelOuter = BevelCut::Lowered;
  pnlValues.tabOrder = 1;
  txtInch.bounds = {8, 39, 70, 24};
  // txtMm is declared after txtInch but comes first in the tab order, so the two orders can be
  // told apart.
  txtInch.tabOrder = 1;
  txtMm.bounds = {88, 39, 70, 24};
  txtMm.tabOrder = 0;

  pnlSelect.bounds = {10, 30, 100, 90};
  pnlSelect.bevelOuter = BevelCut::Lowered;
  pnlSelect.tabOrder = 0;
  RadioButton* radios[] = {&rbA, &rbB, &rbC};
  for (int i = 0; i < 3; ++i) {
    radios[i]->bounds = {8, 6 + 26 * i, 85, 17};
    radios[i]->tabOrder = i;
    radios[i]->font.color = clNavy;
    radios[i]->OnClick = [this](Component& c) { events.push_back("click " + c.Name()); };
  }

  btnGo.bounds = {120, 112, 73, 25};
  btnGo.tabOrder = 2;
  btnGo.OnClick = [this](Component&) { events.push_back("click btnGo"); };
  lblLink.OnClick = [this](Component&) { events.push_back("click lblLink"); };

  imgLogo.bounds = {230, 100, 60, 40};
  rtfNotes.bounds = {10, 145, 280, 70};
  rtfNotes.cursor = Cursor::Arrow;

  // Digits only, with a point that becomes "0." in an empty box; backspace passes.
  auto filter = [this](Component& sender, char& key) {
    auto& box = static_cast<EntryField&>(sender);
    // Logged before the decision, so refused keys appear in events too.
    events.push_back(std::string("key ") + sender.Name() + " " +
                     (key == EntryField::kBackspace ? std::string("BS") : std::string(1, key)));
    if (key == EntryField::kBackspace || (key >= '0' && key <= '9')) return;
    if (key == '.' && box.GetText().empty()) {
      // The box is given the whole text here, so the key is cleared below; otherwise a second
      // point would follow.
      box.SetText("0.");
      box.SetCaretPosition(2);
    } else if (key == '.' && box.GetText().find('.') == std::string::npos) {
      // A first point after other text is kept, so 12 can become 12., while a second one falls
      // through and is cleared.
      return;
    }
    key = '\0';
  };
  txtInch.OnKeyPress = filter;
  txtMm.OnKeyPress = filter;

  // Each box converts its value into the other; `converting` stops the way back.
  auto link = [this](EntryField& from, EntryField& to, double factor) {
    from.OnChange = [this, &from, &to, factor](Component&) {
      // Logged ahead of the guard, so one edit gives two entries. Setting txtInch to 0.5 logs that
      // change and then txtMm 12.70, whose own handler stops at the guard instead of rewriting
      // txtInch as 0.50.
      events.push_back("change " + from.Name() + " " + from.GetText());
      if (converting) return;
      converting = true;
      if (from.GetText().empty()) {
        to.Clear();
      } else {
        to.SetText(TwoDecimals(std::atof(from.GetText().c_str()) * factor));
      }
      converting = false;
    };
  };
  link(txtInch, txtMm, 25.4);
  link(txtMm, txtInch, 1 / 25.4);

  MenuItem& bar = form.CreateMenu("mnuMain");
  // The menu takes ownership of its items through the unique_ptr; mnuFile and mnuQuit merely point
  // into it and must not be deleted.
  mnuFile = &bar.Add(std::make_unique<MenuItem>("mnuFile", "File"));
  mnuFile->Add(std::make_unique<MenuItem>("mnuOpen", "Open"));
  mnuFile->Add(std::make_unique<MenuItem>());
  mnuFile->Add(std::make_unique<MenuItem>());
  mnuQuit = &mnuFile->Add(std::make_unique<MenuItem>("mnuQuit", "Quit"));
  mnuQuit->OnClick = [this](Component&) { events.push_back("click mnuQuit"); };
  MenuItem& help = bar.Add(std::make_unique<MenuItem>("mnuHelp", "Help"));
  help.Add(std::make_unique<MenuItem>("mnuAboutIt", "About"));
}

int TestForm::Count(const std::string& prefix) const {
  int n = 0;
  // rfind with position 0 matches at the start of the text alone, so "click rb" counts clicks on
  // the three radio buttons and an empty prefix counts everything.
  for (const std::string& e : events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}
