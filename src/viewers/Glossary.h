#pragma once
// The glossary viewer: the glossary's line table and the window that shows it.
#include "platform/model/Component.h"
#include "platform/model/Controls.h"
#include "platform/model/EntryField.h"
#include "platform/model/Form.h"
#include "platform/model/RichEdit.h"
#include "viewers/DisplayText.h"

namespace viewers {

// The glossary by line index. Every entry is empty until FillGlossaryLines assigns the text
// lines (GlossaryText.cpp); the table lives as long as the program.
extern LineTable GlossaryLines;
// Assigns the 50 glossary lines at their indices, in ascending order; other entries are left
// alone.
void FillGlossaryLines();

inline constexpr const char* kGlossaryCaption = "Glossary of terms used";
inline constexpr const char* kGlossaryNote = " Terms are shown in the order that they appear.";

// Created hidden. Going from hidden to visible (Show) rebuilds the text in FormShow; showing it
// while visible only raises it; Close hides it.
class TfrmGloss : public platform::Form {
 public:
  TfrmGloss();

  platform::Label lblGloss;
  // Created before rtfGloss, so the rich-text box lies above it and covers it. It only takes the
  // focus at the end of a show so that the rich-text box does not hold it.
  platform::EntryField txtFocus;
  platform::RichEdit rtfGloss;

  // The show event: fills rtfGloss from GlossaryLines and marks the headings green.
  void FormShow(platform::Component& sender);
};

}  // namespace viewers
