// A whole run of the program without a display: the window is created with its start-up
// sequence over a settings store, used, and destroyed (saving); the next run starts from there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/commonUnit.h"
#include "fakes/Fakes.h"
#include "platform/model/AppError.h"
#include "settings/Settings.h"
#include "window/Corvane.h"
#include "window/Startup.h"

namespace {

using platform::clBlack;
using platform::clBlue;
using platform::clGreen;
using platform::clWindowText;

// The escaped literal holds a single backslash. The name after it has to match ProgramRun's
// default user, because the tests look up under this key what those runs saved.
const std::string kKey = "Corvane\\alice";

// One run: the window, its services, and the start-up sequence run in the constructor.
struct ProgramRun {
  // The window is built from dialogs, app and shell, so they are declared before frm: members are
  // destroyed in reverse order, and the window goes first.
  platform::RecordingDialogs dialogs;
  platform::RecordingApplication app;
  platform::RecordingShell shell;
  platform::FixedLoginName login;
  // Only a reference: the test owns the store, so it outlives a run and can hand one run's saved
  // values to the next.
  platform::MemoryRegistryFactory& store;
  std::unique_ptr<window::TfrmCorvane> frm;
  std::string createError;

  ProgramRun(platform::MemoryRegistryFactory& s, std::string user = "alice")
      : login(std::move(user)), store(s) {
    // engine::State is shared by all runs in the process, so it is reset before the window exists;
    // otherwise a second run could start with the first one's state.
    engine::ResetState();
    frm = std::make_unique<window::TfrmCorvane>(dialogs, app, shell);
    frm->SetVisible(true);
    // An AppError is kept as text instead of leaving the constructor, so a test can still use the
    // window after a failed load. Other exceptions pass through.
    try {
      window::FormCreate(*frm, login, [this] { settings::LoadSettings(Target(), store); });
    } catch (const platform::AppError& e) {
      createError = e.what();
    }
  }
  settings::SettingsTarget Target() { return {*frm, frm->rbFlow, frm->rbCV, frm->rbPd}; }
  // The click only requests termination, which the fake application counts, so the save is made
  // here by hand. A run destroyed without Exit saves nothing, and an AppError from the save
  // reaches the caller.
  void Exit() {
    frm->btnExitClick(frm->btnExit);
    window::FormDestroy([this] { settings::SaveSettings(Target(), store); });
  }
  void Type(platform::EntryField& f, const std::string& keys) {
    f.SetFocus();
    // With the caret at the end, the keys are added to what the box already holds; the tests type
    // into empty boxes.
    f.SetCaretPosition(static_cast<int>(f.GetText().size()));
    for (char k : keys) f.TypeChar(k);
  }
};

TEST(Lifecycle, FirstStartOpensInCvModeWithDefaultsAndNoDialog) {
  platform::MemoryRegistryFactory store;
  ProgramRun run(store);
  auto& f = *run.frm;

  EXPECT_EQ(run.createError, "");
  EXPECT_TRUE(run.dialogs.shown.empty());
  EXPECT_EQ(run.app.Title(), "Brevanto - Air & Gas valve sizing calculator");
  EXPECT_EQ(f.Caption(), " Brevanto - Air & Gas valve sizing calculator");
  EXPECT_TRUE(f.rbCV.Checked());
  EXPECT_EQ(engine::State.calcType, engine::CalcType::ctCV);
  EXPECT_EQ(engine::State.UserName, "alice");
  EXPECT_EQ(engine::State.Decimals, 2);
  EXPECT_FALSE(engine::State.Silent);
  EXPECT_EQ(engine::State.SavedPercentColor, clBlack);
  EXPECT_TRUE(store.keys.count(kKey));  // the key exists from the first start on, still empty
  EXPECT_TRUE(store.keys[kKey].empty());

  EXPECT_EQ(f.txtSg.GetText(), "1.00");
  EXPECT_EQ(f.txtF.GetText(), "70.00");
  // The same temperature in Celsius: (70 - 32) * 5 / 9 = 21.11.
  EXPECT_EQ(f.txtC.GetText(), "21.11");
  for (platform::EntryField* box : f.All()) {
    if (box == &f.txtSg || box == &f.txtF || box == &f.txtC) continue;
    EXPECT_EQ(box->GetText(), "") << box->Name();
  }
  // The silent start changes no font colour of the always-input frames.
  EXPECT_EQ(f.txtF.FontColor(), clWindowText);
  EXPECT_EQ(f.txtC.FontColor(), clWindowText);
  EXPECT_EQ(f.txtCv.FontColor(), clBlue);
  EXPECT_TRUE(f.txtCv.ReadOnly());
  EXPECT_EQ(f.mnuMain.Item(1).Caption(), "Contact");
}

TEST(Lifecycle, ACalculationSurvivesExitAndIsRecalculatedSilentlyAtTheNextStart) {
  platform::MemoryRegistryFactory store;
  {
    ProgramRun run(store);
    auto& f = *run.frm;
    run.Type(f.txtPsi, "100");
    run.Type(f.txtScfm, "20");
    run.Type(f.txtPdPsi, "10");
    f.btnCalcClick(f.btnCalc);
    EXPECT_EQ(f.txtCv.GetText(), "0.61");
    run.Exit();
    EXPECT_EQ(run.app.terminateRequests, 1);
  }
  // The comparison covers the whole key, so an extra or missing value fails too. Typed texts are
  // stored as typed ("100"), while untouched defaults keep their two decimals ("70.00").
  const platform::MemoryRegistryFactory::Key expected = {
      {"calcType", {"cv", true}}, {"scfm", {"20", true}}, {"cv", {"0.61", true}},
      {"sg", {"1.00", true}},     {"psi", {"100", true}}, {"degf", {"70.00", true}},
      {"pdpsi", {"10", true}}};
  EXPECT_EQ(store.keys[kKey], expected);
  EXPECT_EQ(store.liveWrappers, 0);

  ProgramRun second(store);
  auto& f = *second.frm;
  EXPECT_TRUE(second.dialogs.shown.empty());
  // Loading formats the stored "20" with two decimals and fills the paired units: 20 * 28.32 =
  // 566.40 and 100 * 6.89 = 689.00.
  EXPECT_EQ(f.txtScfm.GetText(), "20.00");
  EXPECT_EQ(f.txtLpm.GetText(), "566.40");
  EXPECT_EQ(f.txtPsi.GetText(), "100.00");
  EXPECT_EQ(f.txtKpa.GetText(), "689.00");
  EXPECT_EQ(f.txtPdPsi.GetText(), "10.00");
  // The pressure drop as a share of the absolute inlet pressure: 10 / (100 + 14.7) = 8.72 %.
  EXPECT_EQ(f.txtPercent.GetText(), "8.72");
  EXPECT_EQ(f.txtCv.GetText(), "0.61");
}

TEST(Lifecycle, ChokedStoredInputsFillTheResultWithoutCautionOrRed) {
  platform::MemoryRegistryFactory store;
  store.keys[kKey] = {{"calcType", {"flow", true}},
                      {"cv", {"1", true}},
                      {"psi", {"100", true}},
                      {"pdpsi", {"60", true}},
                      {"scfm", {"100.00", true}}};
  ProgramRun run(store);
  auto& f = *run.frm;
  EXPECT_TRUE(run.dialogs.shown.empty());
  // 60 / (100 + 14.7) = 52.31 %, high enough to be choked, yet the silent load shows no dialog and
  // no red.
  EXPECT_EQ(f.txtPercent.GetText(), "52.31");
  EXPECT_NE(f.txtPercent.FontColor(), platform::clRed);
  EXPECT_EQ(f.txtScfm.GetText(), "68.92");  // the stored 100.00 did not survive the load
  EXPECT_EQ(f.txtScfm.FontColor(), clBlue);
}

TEST(Lifecycle, AStoredTextThatIsNotANumberStopsTheStartButTheWindowWorksAndTheNextExitRepairs) {
  platform::MemoryRegistryFactory store;
  store.keys[kKey] = {{"calcType", {"pd", true}},
                      {"scfm", {"10", true}},
                      {"degf", {"-", true}},
                      {"pdpsi", {"5", true}},
                      {"psi", {"50", true}}};
  ProgramRun run(store);
  auto& f = *run.frm;
  EXPECT_EQ(run.createError, "'-' is not a valid floating point value");
  EXPECT_FALSE(engine::State.Silent) << "start-up never leaves the window mute";
  // The load stops at degf: psi was already filled in and the mode already set, but the bad text
  // never reaches its box.
  EXPECT_EQ(f.txtF.GetText(), "");
  EXPECT_EQ(f.txtPdPsi.GetText(), "");
  EXPECT_EQ(f.txtPsi.GetText(), "50.00");
  EXPECT_TRUE(f.rbPd.Checked());

  // The window goes on: a check now reports as usual.
  f.btnCalcClick(f.btnCalc);
  // An ASSERT, since the next line indexes the list. The count of one also shows that the failed
  // start opened no dialog itself.
  ASSERT_EQ(run.dialogs.shown.size(), 1u);
  EXPECT_EQ(run.dialogs.shown[0].text, "A Temperature value is required for this calculation.");

  run.Type(f.txtF, "-40");
  run.Exit();
  EXPECT_EQ(store.keys[kKey]["degf"].text, "-40");
}

TEST(Lifecycle, AnUnopenableStoreStartsWithDefaultsAndFailsOnlyWhenSaving) {
  platform::MemoryRegistryFactory store;
  store.openable = false;
  ProgramRun run(store, "");
  EXPECT_EQ(run.createError, "");
  EXPECT_EQ(engine::State.UserName, "default");
  EXPECT_TRUE(run.frm->rbCV.Checked());
  EXPECT_EQ(run.frm->txtSg.GetText(), "1.00");
  try {
    run.Exit();
    ADD_FAILURE() << "saving into an unopenable store must fail";
  } catch (const platform::AppError& e) {
    // calcType is the first value written, so the save fails on it and goes no further.
    EXPECT_STREQ(e.what(), "Failed to set data for 'calcType'");
  }
  EXPECT_TRUE(store.keys.empty());
  // The wrapper is released even though an exception ended the save.
  EXPECT_EQ(store.liveWrappers, 0);
}

}  // namespace
