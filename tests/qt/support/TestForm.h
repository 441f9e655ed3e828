#pragma once
// A small form in the component model, laid out like a real window: a panel holding radio
// buttons, two linked edit boxes (inches and millimetres) with a digits-only key filter, a
// link label, a button, a menu bar and a rich-text box. Counters record every event.
#include <string>
#include <vector>

#include "platform/model/Controls.h"
#include "platform/model/EntryField.h"
#include "platform/model/Form.h"
#include "platform/model/RichEdit.h"

struct TestForm {
  TestForm();

  platform::Form form{"frmTest"};
  platform::Bevel bvlTop{"bvlTop"};
  platform::Panel pnlMain{"pnlMain"};
  platform::Label lblTitle{"lblTitle", "Converter"};
  platform::Label lblLink{"lblLink", "www.example.test"};
  platform::Label lblSup{"lblSup", "2"};
  platform::Panel pnlValues{"pnlValues"};  // created before pnlSelect, visited after it
  platform::EntryField txtInch{"txtInch"};
  platform::EntryField txtMm{"txtMm"};
  platform::Panel pnlSelect{"pnlSelect"};
  platform::RadioButton rbA{"rbA", "First"};
  platform::RadioButton rbB{"rbB", "Second"};
  platform::RadioButton rbC{"rbC", "Third"};
  platform::Button btnGo{"btnGo", "Go"};
  platform::Image imgLogo{"imgLogo", ":/brevanto/logo.bmp"};
  platform::RichEdit rtfNotes{"rtfNotes"};
  platform::MenuItem* mnuFile = nullptr;
  platform::MenuItem* mnuQuit = nullptr;

  // Events as they happened, e.g. "key txtInch 5", "change txtMm 12.70", "click rbB".
  std::vector<std::string> events;
  int Count(const std::string& prefix) const;
  bool converting = false;  // a conversion is writing the other box
};
