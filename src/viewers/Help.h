#pragma once
// The help viewer: the help text's line table and the window that shows it.
#include "platform/model/Component.h"
#include "platform/model/EntryField.h"
#include "platform/model/Form.h"
#include "platform/model/RichEdit.h"
#include "viewers/DisplayText.h"

namespace viewers {

// The help text by line index. Every entry is empty until FillHelpLines assigns the text lines
// (HelpText.cpp); the table lives as long as the program.
extern LineTable HelpLines;
// Assigns the 57 help lines at their indices, in ascending order; other entries are left alone.
void FillHelpLines();

inline constexpr const char* kHelpCaption = "Brevanto - Air & Gas valve sizing calculator - Help";
inline constexpr int kHelpHeadingGrowth = 5;  // height units added to a heading's reported height

// Created hidden. Going from hidden to visible (Show) rebuilds the text in FormShow; showing it
// while visible only raises it; Close hides it.
class TfrmHelp : public platform::Form {
 public:
  TfrmHelp();

  // Created before rtfHelp, so the rich-text box lies above it and covers it. It only takes the
  // focus at the end of a show so that the rich-text box does not hold it.
  platform::EntryField txtFocus;
  platform::RichEdit rtfHelp;

  // The show event: fills rtfHelp from HelpLines and marks the headings blue and larger.
  void FormShow(platform::Component& sender);
};

}  // namespace viewers
