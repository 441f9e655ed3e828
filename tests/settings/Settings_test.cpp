/*
 * Checks the load and save of the mode word and six field texts under the user's key, against
 * stores held in memory. SettingsFixture supplies the controls, resets the shared engine state
 * around a test and records mode switches and field changes. Tests of values look into the store's
 * key maps directly, while tests of the order of operations use LoggingRegistryFactory and compare
 * its log. Several tests provoke an error and then expect liveWrappers to be 0, which shows that
 * the registry object was freed although the call threw.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/commonUnit.h"
#include "fakes/Fakes.h"
#include "platform/model/AppError.h"

using engine::CalcType;
using platform::MemoryRegistryFactory;

namespace {

// Logs every wrapper operation in order on top of the in-memory store, and can make one write
// fail, so that tests see the protocol: create, open, reads or writes, close, free.
class LoggingRegistryFactory : public platform::RegistryFactory {
 public:
  // The returned wrapper keeps a reference to this factory, so the factory must outlive it.
  std::unique_ptr<platform::Registry> Create() override {
    log.push_back("create");
    return std::make_unique<Wrapper>(*this, memory.Create());
  }

  MemoryRegistryFactory memory;
  std::vector<std::string> log;
  std::string failWriteOf;  // a value name whose write fails
  bool failClose = false;   // the store cannot keep what was written when the key closes

 private:
  // Logs an operation before forwarding it, so one that throws still appears in the log as
  // something that was tried.
  class Wrapper : public platform::Registry {
   public:
    Wrapper(LoggingRegistryFactory& owner, std::unique_ptr<platform::Registry> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    // The body runs before inner_ is destroyed, so "free" is logged while the wrapped object still
    // exists.
    ~Wrapper() override { owner_.log.push_back("free"); }
    bool OpenKey(const std::string& path, bool createMissing) override {
      owner_.log.push_back("open " + path + (createMissing ? " create" : ""));
      return inner_->OpenKey(path, createMissing);
    }
    std::string ReadString(const std::string& name) override {
      owner_.log.push_back("read " + name);
      return inner_->ReadString(name);
    }
    void WriteString(const std::string& name, const std::string& text) override {
      owner_.log.push_back("write " + name + "=" + text);
      // The refused write is already in the log but does not reach the inner store, so a test can
      // tell an attempt from a stored value.
      if (name == owner_.failWriteOf)
        throw platform::AppError("Failed to set data for '" + name + "'");
      inner_->WriteString(name, text);
    }
    void CloseKey() override {
      owner_.log.push_back("close");
      // The inner key is closed first, so the in-memory store sees an orderly end even when the
      // close then reports an error.
      inner_->CloseKey();
      if (owner_.failClose) throw platform::AppError("Failed to set data for 'calcType'");
    }

   private:
    LoggingRegistryFactory& owner_;
    std::unique_ptr<platform::Registry> inner_;
  };
};

// The parts of the window the settings touch: the fields, and the three mode buttons grouped in
// one panel. The buttons' click stands in for the window's mode switch and only records itself.
class SettingsFixture : public ::testing::Test {
 protected:
  // The user name and the decimals are set after the reset, so they hold whatever the reset
  // leaves. The key is then Corvane\alice, and two decimals match the expected texts such as 1.00.
  SettingsFixture() {
    engine::ResetState();
    engine::State.UserName = "alice";
    engine::State.Decimals = 2;
    for (platform::RadioButton* rb : {&rbFlow, &rbCV, &rbPd}) {
      rb->SetParent(&pnlSelect);
      rb->OnClick = [this](platform::Component& sender) { modeSwitches.push_back(sender.Name()); };
    }
    for (platform::EntryField* field : fields.All()) {
      field->OnChange = [this](platform::Component& sender) { changes.push_back(sender.Name()); };
    }
  }
  // The engine state is global to the process, so a mode or user name set by one test would
  // otherwise carry over to whatever runs next.
  ~SettingsFixture() override { engine::ResetState(); }

  settings::SettingsTarget Target() { return {fields, rbFlow, rbCV, rbPd}; }

  // Indexing the map creates the key when it is absent, so this cannot show whether a key exists.
  // Tests that need to know count the path or check that the map is empty.
  MemoryRegistryFactory::Key& AliceKey() { return store.keys["Corvane\\alice"]; }
  void Store(const std::string& name, const std::string& text) { AliceKey()[name] = {text, true}; }

  // The six stored fields' texts, in the order they are stored.
  std::vector<std::string> StoredFieldTexts() {
    return {fields.txtScfm.GetText(), fields.txtCv.GetText(), fields.txtSg.GetText(),
            fields.txtPsi.GetText(),  fields.txtF.GetText(),  fields.txtPdPsi.GetText()};
  }

  MemoryRegistryFactory store;
  engine::CalcFields fields;
  platform::Panel pnlSelect{"pnlSelect"};
  platform::RadioButton rbFlow{"rbFlow"};
  platform::RadioButton rbCV{"rbCV"};
  platform::RadioButton rbPd{"rbPd"};
  std::vector<std::string> modeSwitches;
  std::vector<std::string> changes;
};

// A readable test name from the texts of a case: letters and digits kept, the rest '_'.
std::string CaseName(std::size_t index, std::initializer_list<const char*> parts) {
  // The index comes first to keep names unique, since different texts can collapse to the same
  // characters. At index 7 an empty text gives 7_empty, and at index 5 "flow " gives 5_flow_
  // because the space turns into an underscore.
  std::string name = std::to_string(index);
  for (const char* part : parts) {
    name += '_';
    if (part == nullptr) {
      name += "missing";
      continue;
    }
    if (*part == '\0') name += "empty";
    // The cast matters because isalnum is undefined for negative char values.
    for (const char* c = part; *c != '\0'; ++c)
      name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
}

// --- the login-name step and the key ---------------------------------------------------------

TEST_F(SettingsFixture, KeyIsCorvaneBackslashUserNameCreatedByLoadAndSave) {
  for (const char* user : {"bob", "default"}) {
    engine::State.UserName = user;
    std::string path = std::string("Corvane\\") + user;
    LoggingRegistryFactory logged;
    settings::LoadSettings(Target(), logged);
    // Entry 0 is the create and entry 1 the open; the assertion stops the test before a short log
    // is indexed past its end.
    ASSERT_GE(logged.log.size(), 2u);
    EXPECT_EQ(logged.log[1], "open " + path + " create");
    // The first start creates the key, empty.
    ASSERT_EQ(logged.memory.keys.count(path), 1u) << path;
    EXPECT_TRUE(logged.memory.keys[path].empty());

    logged.log.clear();
    settings::SaveSettings(Target(), logged);
    ASSERT_GE(logged.log.size(), 2u);
    EXPECT_EQ(logged.log[1], "open " + path + " create");
    // Seven values: the mode word and the six field texts, empty ones included.
    EXPECT_EQ(logged.memory.keys[path].size(), 7u);
  }
}

// --- loading ---------------------------------------------------------------------------------

struct ModeCase {
  const char* stored;  // nullptr: no value at all
  CalcType mode;
  const char* button;
  friend void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "calcType " << (c.stored ? c.stored : "(missing)");
  }
};

class LoadMode : public SettingsFixture, public ::testing::WithParamInterface<ModeCase> {};

// Writes the word into the key, or leaves the value out for a null pointer, then loads. Just the
// exact words flow and pd choose their modes; Flow, PD, "flow " with a trailing space, an unknown
// word, an empty text and a missing value end in CV mode without an error.
TEST_P(LoadMode, WordIsComparedExactlyAndChecksTheButtonOfTheMode) {
  const ModeCase& c = GetParam();
  if (c.stored != nullptr) Store("calcType", c.stored);
  settings::LoadSettings(Target(), store);

  EXPECT_EQ(engine::State.calcType, c.mode);
  EXPECT_EQ(rbFlow.Checked(), std::string(c.button) == "rbFlow");
  EXPECT_EQ(rbCV.Checked(), std::string(c.button) == "rbCV");
  EXPECT_EQ(rbPd.Checked(), std::string(c.button) == "rbPd");
  // Checking the button ran the mode switch once.
  EXPECT_EQ(modeSwitches, std::vector<std::string>{c.button});
}

INSTANTIATE_TEST_SUITE_P(Words, LoadMode,
                         ::testing::Values(ModeCase{"flow", CalcType::ctFlow, "rbFlow"},
                                           ModeCase{"pd", CalcType::ctPd, "rbPd"},
                                           ModeCase{"cv", CalcType::ctCV, "rbCV"},
                                           ModeCase{"Flow", CalcType::ctCV, "rbCV"},
                                           ModeCase{"PD", CalcType::ctCV, "rbCV"},
                                           ModeCase{"flow ", CalcType::ctCV, "rbCV"},
                                           ModeCase{"pressure", CalcType::ctCV, "rbCV"},
                                           ModeCase{"", CalcType::ctCV, "rbCV"},
                                           ModeCase{nullptr, CalcType::ctCV, "rbCV"}),
                         [](const auto& info) {
                           return CaseName(info.index, {info.param.stored});
                         });

TEST_F(SettingsFixture, LoadsTheModeBeforeTheFieldsAndTheFieldsInTheirOrder) {
  LoggingRegistryFactory logged;
  logged.memory.keys["Corvane\\alice"] = {
      {"calcType", {"pd", true}}, {"scfm", {"1", true}}, {"cv", {"2", true}},   {"sg", {"3", true}},
      {"psi", {"4", true}},       {"degf", {"5", true}}, {"pdpsi", {"6", true}}};
  // Replaces the fixture's handler to look at the changes at the moment of the switch. Afterwards
  // the two lists could not tell which came first, since they are recorded apart.
  rbPd.OnClick = [this](platform::Component&) {
    modeSwitches.push_back("rbPd");
    EXPECT_TRUE(changes.empty()) << "the mode switch runs before any field is loaded";
  };
  settings::LoadSettings(Target(), logged);

  EXPECT_EQ(logged.log,
            (std::vector<std::string>{"create", "open Corvane\\alice create", "read calcType",
                                      "read scfm", "read cv", "read sg", "read psi", "read degf",
                                      "read pdpsi", "close", "free"}));
  EXPECT_EQ(modeSwitches, std::vector<std::string>{"rbPd"});
  // One change per field also shows that a text is set once, from the stored "1" straight to 1.00,
  // and not first raw and then normalised.
  EXPECT_EQ(changes,
            (std::vector<std::string>{"txtScfm", "txtCv", "txtSg", "txtPsi", "txtF", "txtPdPsi"}));
  EXPECT_EQ(StoredFieldTexts(),
            (std::vector<std::string>{"1.00", "2.00", "3.00", "4.00", "5.00", "6.00"}));
  EXPECT_EQ(logged.memory.liveWrappers, 0);
}

struct FieldCase {
  const char* name;
  const char* stored;  // nullptr: no value at all
  const char* loaded;
  friend void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name << " " << (c.stored ? c.stored : "(missing)");
  }
};

class LoadField : public SettingsFixture, public ::testing::WithParamInterface<FieldCase> {
 protected:
  std::string LoadedText(const std::string& name) {
    if (name == "scfm") return fields.txtScfm.GetText();
    if (name == "cv") return fields.txtCv.GetText();
    if (name == "sg") return fields.txtSg.GetText();
    if (name == "psi") return fields.txtPsi.GetText();
    if (name == "degf") return fields.txtF.GetText();
    if (name == "pdpsi") return fields.txtPdPsi.GetText();
    // Without this an unknown name would pass unnoticed in a case that expects an empty text.
    ADD_FAILURE() << "no field for " << name;
    return {};
  }
};

// Texts are parsed and rewritten with two decimals. An empty or missing value gives sg 1.00 and
// degf 70.00 and leaves the other fields empty, while 0 counts as a value and gives 0.00. The
// value 0.125 is exact in binary, so 0.13 pins down that a half is rounded up, where rounding to
// even would give 0.12.
TEST_P(LoadField, TextIsNormalisedToTwoDecimalsAndOnlyEmptyTakesTheDefault) {
  const FieldCase& c = GetParam();
  if (c.stored != nullptr) Store(c.name, c.stored);
  settings::LoadSettings(Target(), store);
  EXPECT_EQ(LoadedText(c.name), c.loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LoadField,
    ::testing::Values(FieldCase{"sg", nullptr, "1.00"}, FieldCase{"sg", "", "1.00"},
                      FieldCase{"sg", "0", "0.00"}, FieldCase{"sg", "1.5", "1.50"},
                      FieldCase{"degf", nullptr, "70.00"}, FieldCase{"degf", "", "70.00"},
                      FieldCase{"degf", "0", "0.00"}, FieldCase{"degf", "-40", "-40.00"},
                      FieldCase{"scfm", "12.5", "12.50"}, FieldCase{"scfm", "100.00", "100.00"},
                      FieldCase{"scfm", "", ""}, FieldCase{"scfm", nullptr, ""},
                      FieldCase{"cv", "0.125", "0.13"}, FieldCase{"cv", "", ""},
                      FieldCase{"psi", "7.004", "7.00"}, FieldCase{"psi", nullptr, ""},
                      FieldCase{"pdpsi", "10", "10.00"}, FieldCase{"pdpsi", "", ""},
                      // Stored with a decimal comma by earlier versions: read with the point.
                      FieldCase{"sg", "1,00", "1.00"}, FieldCase{"degf", "-40,5", "-40.50"},
                      FieldCase{"scfm", "20,5", "20.50"}, FieldCase{"cv", ",125", "0.13"}),
    [](const auto& info) {
      return CaseName(info.index, {info.param.name, info.param.stored});
    });

TEST_F(SettingsFixture, FirstStartGivesCvModeWithDefaultDensityAndTemperature) {
  settings::LoadSettings(Target(), store);
  EXPECT_EQ(engine::State.calcType, CalcType::ctCV);
  EXPECT_TRUE(rbCV.Checked());
  EXPECT_EQ(StoredFieldTexts(), (std::vector<std::string>{"", "", "1.00", "", "70.00", ""}));
  // The defaults go to the fields and are not written back, so the key stays without values until
  // a save.
  EXPECT_TRUE(AliceKey().empty());
  EXPECT_EQ(store.liveWrappers, 0);
}

// --- a store that cannot be opened ----------------------------------------------------------

TEST_F(SettingsFixture, UnopenableStoreLoadsDefaultsAndFailsToSaveNamingCalcType) {
  store.openable = false;
  // Loading treats a store that does not open like an empty one, whereas saving must not lose
  // values silently and throws at the first write, that of calcType.
  settings::LoadSettings(Target(), store);
  EXPECT_EQ(engine::State.calcType, CalcType::ctCV);
  EXPECT_TRUE(rbCV.Checked());
  EXPECT_EQ(StoredFieldTexts(), (std::vector<std::string>{"", "", "1.00", "", "70.00", ""}));
  EXPECT_EQ(store.liveWrappers, 0);

  fields.txtScfm.SetText("20");
  try {
    settings::SaveSettings(Target(), store);
    // FAIL returns from the test and by default throws nothing, so the handler below does not
    // swallow it.
    FAIL() << "saving into an unopenable store succeeded";
  } catch (const platform::AppError& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'calcType'");
  }
  EXPECT_TRUE(store.keys.empty());
  EXPECT_EQ(store.liveWrappers, 0);
}

// --- values that stop the load ---------------------------------------------------------------

struct StopCase {
  const char* name;  // the failing value
  bool notAString;   // otherwise it holds a lone minus sign
  const char* message;
  std::vector<std::string> loaded;  // the six field texts afterwards
  std::vector<std::string> modeSwitches;
  friend void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name << (c.notAString ? " not a string" : " holding '-'");
  }
};

class LoadStops : public SettingsFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(LoadStops, AtTheFailingValueLeavingTheLaterFieldsAsTheyWere) {
  const StopCase& c = GetParam();
  AliceKey() = {{"calcType", {"flow", true}}, {"scfm", {"1", true}}, {"cv", {"2", true}},
                {"sg", {"3", true}},          {"psi", {"4", true}},  {"degf", {"5", true}},
                {"pdpsi", {"6", true}}};
  // The text 7 would parse as a number, so it is the false flag alone that makes this value fail.
  AliceKey()[c.name] = c.notAString ? MemoryRegistryFactory::Value{"7", false}
                                    : MemoryRegistryFactory::Value{"-", true};
  try {
    settings::LoadSettings(Target(), store);
    FAIL() << "the load went through " << c.name;
  } catch (const platform::AppError& e) {
    EXPECT_STREQ(e.what(), c.message);
  }
  EXPECT_EQ(StoredFieldTexts(), c.loaded);
  EXPECT_EQ(modeSwitches, c.modeSwitches);
  EXPECT_EQ(store.liveWrappers, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LoadStops,
    ::testing::Values(
        StopCase{
            "calcType", true, "Invalid data type for 'calcType'", {"", "", "", "", "", ""}, {}},
        StopCase{
            "scfm", true, "Invalid data type for 'scfm'", {"", "", "", "", "", ""}, {"rbFlow"}},
        StopCase{
            "sg", true, "Invalid data type for 'sg'", {"1.00", "2.00", "", "", "", ""}, {"rbFlow"}},
        StopCase{"pdpsi",
                 true,
                 "Invalid data type for 'pdpsi'",
                 {"1.00", "2.00", "3.00", "4.00", "5.00", ""},
                 {"rbFlow"}},
        StopCase{"degf",
                 false,
                 "'-' is not a valid floating point value",
                 {"1.00", "2.00", "3.00", "4.00", "", ""},
                 {"rbFlow"}},
        StopCase{"scfm",
                 false,
                 "'-' is not a valid floating point value",
                 {"", "", "", "", "", ""},
                 {"rbFlow"}}),
    [](const auto& info) {
      return CaseName(info.index,
                      {info.param.name, info.param.notAString ? "notAString" : "minus"});
    });

// Only a lone comma without a point is taken for the point; grouped or doubled texts stay
// invalid, as they always were.
TEST_F(SettingsFixture, OnlyALoneCommaWithoutAPointReadsAsThePoint) {
  // The first and third texts hold both a comma and a point, the second two commas, so none has
  // the single decimal comma that is accepted, as in 20,5.
  for (const std::string text : {"1,000.50", "1,2,3", "1.5,0"}) {
    Store("scfm", text);
    try {
      settings::LoadSettings(Target(), store);
      // Unlike FAIL, this does not leave the test, so the remaining texts are still tried.
      ADD_FAILURE() << text << " loaded";
    } catch (const platform::AppError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid floating point value");
    }
    EXPECT_EQ(store.liveWrappers, 0);
  }
}

TEST_F(SettingsFixture, FailedLoadStillClosesTheKeyBeforeFreeingTheWrapper) {
  LoggingRegistryFactory logged;
  // The key holds sg alone. The missing calcType, scfm and cv load without an error, so reading sg
  // is the first step that throws.
  logged.memory.keys["Corvane\\alice"] = {{"sg", {"", false}}};
  EXPECT_THROW(settings::LoadSettings(Target(), logged), platform::AppError);
  ASSERT_GE(logged.log.size(), 2u);
  EXPECT_EQ(logged.log.back(), "free");
  EXPECT_EQ(logged.log[logged.log.size() - 2], "close");
  EXPECT_EQ(logged.log[logged.log.size() - 3], "read sg");
  EXPECT_EQ(logged.memory.liveWrappers, 0);
}

// --- saving ----------------------------------------------------------------------------------

TEST_F(SettingsFixture, SavesTheModeWordThenTheSixTextsAsShown) {
  fields.txtScfm.SetText("12.5");
  fields.txtCv.SetText("");
  fields.txtSg.SetText("1.00");
  fields.txtPsi.SetText("100");
  // A lone minus and a trailing point are texts a user can leave half typed. Saving does not parse
  // them, so they reach the store unchanged, unlike a load, which normalises.
  fields.txtF.SetText("-");
  fields.txtPdPsi.SetText("10.");
  fields.txtLpm.SetText("999");  // not stored
  LoggingRegistryFactory logged;
  // The word comes from the engine state and not from the buttons, which this test leaves alone.
  engine::State.calcType = CalcType::ctPd;
  settings::SaveSettings(Target(), logged);

  EXPECT_EQ(logged.log, (std::vector<std::string>{
                            "create", "open Corvane\\alice create", "write calcType=pd",
                            "write scfm=12.5", "write cv=", "write sg=1.00", "write psi=100",
                            "write degf=-", "write pdpsi=10.", "close", "free"}));
  MemoryRegistryFactory::Key expected{{"calcType", {"pd", true}}, {"scfm", {"12.5", true}},
                                      {"cv", {"", true}},         {"sg", {"1.00", true}},
                                      {"psi", {"100", true}},     {"degf", {"-", true}},
                                      {"pdpsi", {"10.", true}}};
  EXPECT_EQ(logged.memory.keys["Corvane\\alice"], expected);
  EXPECT_EQ(logged.memory.liveWrappers, 0);
}

TEST_F(SettingsFixture, SavesTheWordOfEachMode) {
  const std::pair<CalcType, const char*> words[] = {
      {CalcType::ctFlow, "flow"}, {CalcType::ctCV, "cv"}, {CalcType::ctPd, "pd"}};
  for (const auto& [mode, word] : words) {
    engine::State.calcType = mode;
    settings::SaveSettings(Target(), store);
    EXPECT_EQ(AliceKey()["calcType"], (MemoryRegistryFactory::Value{word, true})) << word;
  }
}

TEST_F(SettingsFixture, SaveReplacesAValueThatIsNotAString) {
  AliceKey()["degf"] = {"", false};
  fields.txtF.SetText("-");
  settings::SaveSettings(Target(), store);
  EXPECT_EQ(AliceKey()["degf"], (MemoryRegistryFactory::Value{"-", true}));
}

TEST_F(SettingsFixture, FailedWriteStopsTheSaveAndFreesTheWrapper) {
  fields.txtScfm.SetText("1");
  fields.txtPsi.SetText("4");
  LoggingRegistryFactory logged;
  logged.failWriteOf = "sg";
  try {
    settings::SaveSettings(Target(), logged);
    FAIL() << "the save went through a failing write";
  } catch (const platform::AppError& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'sg'");
  }
  const auto& log = logged.log;
  ASSERT_GE(log.size(), 3u);
  // scfm and cv are written before sg fails, and psi would come after it. The attempt is logged
  // ahead of the error, so it stands third from the end.
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"write sg=", "close", "free"}));
  EXPECT_EQ(logged.memory.keys["Corvane\\alice"].count("psi"), 0u);
  EXPECT_EQ(logged.memory.liveWrappers, 0);
}

// Here the writes succeed and the error arises at the close, so it must reach the caller rather
// than be dropped during cleanup.
TEST_F(SettingsFixture, AStoreThatCannotKeepTheValuesWhenClosingFailsTheSave) {
  LoggingRegistryFactory logged;
  logged.failClose = true;
  try {
    settings::SaveSettings(Target(), logged);
    FAIL() << "the save reported success although nothing was kept";
  } catch (const platform::AppError& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'calcType'");
  }
  EXPECT_EQ(std::vector<std::string>(logged.log.end() - 2, logged.log.end()),
            (std::vector<std::string>{"close", "free"}));
  EXPECT_EQ(logged.memory.liveWrappers, 0);
}

TEST_F(SettingsFixture, SavedTextsLoadBackNormalised) {
  fields.txtScfm.SetText("20");
  fields.txtSg.SetText("");
  fields.txtPsi.SetText("100.5");
  fields.txtF.SetText("");
  engine::State.calcType = CalcType::ctFlow;
  settings::SaveSettings(Target(), store);

  // A second set of controls, and below it a different mode in the engine state, so that what is
  // checked next can come only from the store.
  engine::CalcFields reloaded;
  platform::Panel panel("pnlSelect2");
  platform::RadioButton flow("rbFlow"), cv("rbCV"), pd("rbPd");
  for (platform::RadioButton* rb : {&flow, &cv, &pd}) rb->SetParent(&panel);
  engine::State.calcType = CalcType::ctCV;
  settings::LoadSettings({reloaded, flow, cv, pd}, store);
  EXPECT_EQ(engine::State.calcType, CalcType::ctFlow);
  EXPECT_TRUE(flow.Checked());
  EXPECT_EQ(reloaded.txtScfm.GetText(), "20.00");
  EXPECT_EQ(reloaded.txtCv.GetText(), "");
  // sg and the temperature were saved empty and come back as their defaults, so an emptied field
  // does not survive the round trip, while cv and pdpsi stay empty.
  EXPECT_EQ(reloaded.txtSg.GetText(), "1.00");
  EXPECT_EQ(reloaded.txtPsi.GetText(), "100.50");
  EXPECT_EQ(reloaded.txtF.GetText(), "70.00");
  EXPECT_EQ(reloaded.txtPdPsi.GetText(), "");
}

}  // namespace
