// The check's choices in the store: under their own key, back as they were saved, the defaults
// where nothing usable is stored, and the key closed however the load ends.
#include "check/CheckSettings.h"

#include <gtest/gtest.h>

#include "fakes/Fakes.h"
#include "platform/model/AppError.h"

namespace {

TEST(CheckSettings, RoundTripUnderItsOwnKey) {
  platform::MemoryRegistryFactory store;
  // A value under the main window's key for the same user, there to show that saving the check's
  // inputs neither replaces nor adds to it.
  store.keys["Corvane\\bob"]["scfm"] = {"20.00"};
  check::CheckInputs in;
  in.gas = check::kTypedGas;
  // The inputs are kept as text: "44.10" must come back with its last zero, which a trip through a
  // number would lose.
  in.molarMass = "44.10";
  in.tcKelvin = "369.8";
  in.pcBar = "42.48";
  in.acentric = "-0.152";
  in.style = check::kTypedXt;
  in.xt = "0.35";
  in.zChoice = check::ZChoice::Typed;
  in.z = "0.95";
  in.valveMm = "80";
  in.pipeInMm = "150";
  in.pipeOutMm = "100";
  check::SaveCheckInputs(store, "bob", in);
  EXPECT_EQ(store.keys.size(), 2u);
  EXPECT_EQ(store.keys["Corvane\\bob"].size(), 1u);  // the main window's key as it was

  const check::CheckInputs back = check::LoadCheckInputs(store, "bob");
  EXPECT_EQ(back.gas, in.gas);
  EXPECT_EQ(back.molarMass, in.molarMass);
  EXPECT_EQ(back.acentric, in.acentric);
  EXPECT_EQ(back.style, in.style);
  EXPECT_EQ(back.xt, in.xt);
  EXPECT_EQ(back.zChoice, check::ZChoice::Typed);
  EXPECT_EQ(back.z, in.z);
  EXPECT_EQ(back.valveMm, in.valveMm);
  EXPECT_EQ(back.pipeInMm, in.pipeInMm);
  EXPECT_EQ(back.pipeOutMm, in.pipeOutMm);
  // Save and load used the same store, so a key left open by either one would show here.
  EXPECT_EQ(store.liveWrappers, 0);
}

TEST(CheckSettings, DefaultsWhereNothingUsableIsStored) {
  // The expected values come from a default-constructed CheckInputs, so the test follows a change
  // of the defaults.
  const check::CheckInputs defaults;
  struct Row {
    const char* what;
    bool openable;
    bool stringValue;
  };
  for (const Row& r : {Row{"no store", false, true}, Row{"never saved", true, true},
                       Row{"a value of another type", true, false}}) {
    platform::MemoryRegistryFactory store;
    store.openable = r.openable;
    if (!r.stringValue) {
      store.keys["IecCheck\\bob"]["stored"] = {"1"};
      // Here gas is present but marked as not being a string, unlike the row before, where the
      // store opens with no keys at all.
      store.keys["IecCheck\\bob"]["gas"] = {"", false};
    }
    const check::CheckInputs in = check::LoadCheckInputs(store, "bob");
    EXPECT_EQ(in.gas, defaults.gas) << r.what;
    EXPECT_EQ(in.style, defaults.style) << r.what;
    EXPECT_EQ(in.zChoice, defaults.zChoice) << r.what;
    EXPECT_EQ(store.liveWrappers, 0) << r.what;
  }
}

// A store that cannot be opened is treated differently by the two directions: loading falls back
// to the defaults without throwing, while saving throws AppError, so the caller learns that
// nothing was kept.
TEST(CheckSettings, SaveFailureIsReported) {
  platform::MemoryRegistryFactory store;
  store.openable = false;
  EXPECT_THROW(check::SaveCheckInputs(store, "bob", check::CheckInputs{}), platform::AppError);
}

}  // namespace
