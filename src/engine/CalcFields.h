#pragma once
// The thirteen entry fields of the calculator in their six frames, and the operations that
// empty a frame. The main window owns one CalcFields and places its boxes in its panels; the
// sizing engine works on it without knowing the window.
#include <array>

#include "platform/model/EntryField.h"

namespace engine {

struct CalcFields {
  // flow frame
  platform::EntryField txtScfm{"txtScfm"};
  platform::EntryField txtM3min{"txtM3min"};
  platform::EntryField txtLpm{"txtLpm"};
  platform::EntryField txtLps{"txtLps"};
  // CV frame
  platform::EntryField txtCv{"txtCv"};
  // density frame
  platform::EntryField txtSg{"txtSg"};
  // inlet-pressure frame (gauge)
  platform::EntryField txtPsi{"txtPsi"};
  platform::EntryField txtKpa{"txtKpa"};
  // pressure-drop frame
  platform::EntryField txtPdPsi{"txtPdPsi"};
  platform::EntryField txtPdKpa{"txtPdKpa"};
  platform::EntryField txtPercent{"txtPercent"};
  // temperature frame
  platform::EntryField txtF{"txtF"};
  platform::EntryField txtC{"txtC"};

  std::array<platform::EntryField*, 13> All() {
    return {&txtScfm, &txtM3min, &txtLpm,   &txtLps,     &txtCv, &txtSg, &txtPsi,
            &txtKpa,  &txtPdPsi, &txtPdKpa, &txtPercent, &txtF,  &txtC};
  }
};

// Each clears its frame's boxes in this order, every Clear raising that box's OnChange.
void ClearFlowFields(CalcFields& f);   // txtScfm, txtM3min, txtLpm, txtLps
void ClearDropFields(CalcFields& f);   // txtPdKpa, txtPdPsi, txtPercent
void ClearCvField(CalcFields& f);      // txtCv
void ClearInletFields(CalcFields& f);  // txtPsi, txtKpa

}  // namespace engine
