/*
 * Empties one frame's boxes at a time; Calculate clears the result's own frame this way just
 * before writing the new figure.
 */
#include "engine/CalcFields.h"

namespace engine {

void ClearFlowFields(CalcFields& f) {
  f.txtScfm.Clear();
  f.txtM3min.Clear();
  f.txtLpm.Clear();
  f.txtLps.Clear();
}

void ClearDropFields(CalcFields& f) {
  f.txtPdKpa.Clear();
  f.txtPdPsi.Clear();
  f.txtPercent.Clear();
}

void ClearCvField(CalcFields& f) {
  f.txtCv.Clear();
}

void ClearInletFields(CalcFields& f) {
  f.txtPsi.Clear();
  f.txtKpa.Clear();
}

}  // namespace engine
