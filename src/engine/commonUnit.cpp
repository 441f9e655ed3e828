/*
 * Three setters each pass a fixed colour to one helper that reads State.Silent at every call; a
 * colour skipped while it is set is not applied later.
 */
#include "engine/commonUnit.h"

namespace engine {

namespace {
void SetColorUnlessSilent(platform::EntryField& field, platform::Color color) {
  if (State.Silent) return;
  field.SetFontColor(color);
}
}  // namespace

void SetEnteredColor(platform::EntryField& field) {
  SetColorUnlessSilent(field, platform::clBlack);
}
void SetConvertedColor(platform::EntryField& field) {
  SetColorUnlessSilent(field, platform::clGreen);
}
void SetResultColor(platform::EntryField& field) {
  SetColorUnlessSilent(field, platform::clBlue);
}

}  // namespace engine
