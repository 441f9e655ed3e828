/*
 * Puts the shared engine::State and the main window into a known starting condition before the
 * first calculation, and runs the caller's save step at the end. Either callback may be empty, and
 * its step is then skipped.
 */
#include "window/Startup.h"

#include "engine/Sizing.h"
#include "engine/commonUnit.h"
#include "util/Vutils.h"
#include "window/Contact.h"

namespace window {

void FormCreate(TfrmCorvane& frm, platform::LoginNameService& login,
                const std::function<void()>& loadSettings) {
  engine::CalculatorState& s = engine::State;
  engine::ScopedFlag silent(s.Silent, true);  // until FormCreate returns
  frm.Application().SetTitle(kApplicationTitle);
  frm.SetCaption(kMainCaption);
  BuildAboutAndContactMenus(frm.mnuMain, frm.mnuAbout);

  s.TempFrameIdle = true;
  s.DropFrameIdle = true;
  s.InletFrameIdle = true;
  s.FlowFrameIdle = true;
  s.Calculating = false;
  s.ClearingResults = false;

  s.UserName = util::GetLoginName(login);
  if (util::IsEmptyText(s.UserName)) s.UserName = "default";
  s.Decimals = 2;

  // Comes after the defaults, so a value it puts into State is the one Calculate works with.
  if (loadSettings) loadSettings();
  engine::Calculate(frm, frm.Dialogs());
}

void FormDestroy(const std::function<void()>& saveSettings) {
  if (saveSettings) saveSettings();
}

}  // namespace window
