/*
 * Keeps the check's choices as named strings under a key per user and hooks a callback behind the
 * change handlers of the window's boxes. Loading and saving both walk one table of names and
 * member pointers, so a text added there is stored and read back. A marker value separates a saved
 * set from an absent one, and loading takes no choice unless the marker is "1".
 */
#include "check/CheckSettings.h"

#include <memory>

#include "platform/model/AppError.h"

namespace check {

namespace {

struct StoredText {
  const char* name;
  std::string CheckInputs::*text;
};
constexpr StoredText kTexts[] = {
    {"gas", &CheckInputs::gas},
    {"molarMass", &CheckInputs::molarMass},
    {"gamma", &CheckInputs::gamma},
    {"tcKelvin", &CheckInputs::tcKelvin},
    {"pcBar", &CheckInputs::pcBar},
    {"acentric", &CheckInputs::acentric},
    {"style", &CheckInputs::style},
    {"xt", &CheckInputs::xt},
    {"z", &CheckInputs::z},
    {"valveMm", &CheckInputs::valveMm},
    {"pipeInMm", &CheckInputs::pipeInMm},
    {"pipeOutMm", &CheckInputs::pipeOutMm},
};
constexpr const char* kZChoice = "zChoice";
constexpr const char* kStored = "stored";  // "1" once the choices were saved

}  // namespace

std::string CheckKeyPath(const std::string& userName) {
  return "IecCheck\\" + userName;
}

CheckInputs LoadCheckInputs(platform::RegistryFactory& store, const std::string& userName) {
  CheckInputs in;
  std::unique_ptr<platform::Registry> r = store.Create();
  if (!r->OpenKey(CheckKeyPath(userName), false)) return in;
  try {
    if (r->ReadString(kStored) == "1") {
      for (const StoredText& t : kTexts) in.*t.text = r->ReadString(t.name);
      in.zChoice = r->ReadString(kZChoice) == "typed" ? ZChoice::Typed : ZChoice::PengRobinson;
    }
  } catch (const platform::AppError&) {
    in = CheckInputs{};  // a value of another type: the defaults, as for a key never written
  }
  r->CloseKey();
  return in;
}

void SaveCheckInputs(platform::RegistryFactory& store, const std::string& userName,
                     const CheckInputs& in) {
  std::unique_ptr<platform::Registry> r = store.Create();
  r->OpenKey(CheckKeyPath(userName), true);
  for (const StoredText& t : kTexts) r->WriteString(t.name, in.*t.text);
  r->WriteString(kZChoice, in.zChoice == ZChoice::Typed ? "typed" : "pengRobinson");
  // Comes after the other values, so a first save that throws partway leaves no marker and the
  // next load gives the defaults.
  r->WriteString(kStored, "1");
  r->CloseKey();
}

WindowFollower::WindowFollower(engine::CalcFields& fields, std::function<void()> changed)
    : fields_(fields) {
  for (platform::EntryField* f : fields_.All()) {
    saved_.push_back(f->OnChange);
    f->OnChange = [own = f->OnChange, changed](platform::Component& sender) {
      if (own) own(sender);
      changed();
    };
  }
}

WindowFollower::~WindowFollower() {
  // Handlers go back by position, so All() must list the same boxes in the same order as it did in
  // the constructor.
  size_t i = 0;
  for (platform::EntryField* f : fields_.All()) f->OnChange = saved_[i++];
}

}  // namespace check
