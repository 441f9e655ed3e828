#include "settings/Settings.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/UnitMath.h"
#include "platform/model/AppError.h"

namespace settings {
namespace {

// A stored field value: its name in the key, its field, and the text an empty value loads as.
struct StoredField {
  const char* name;
  platform::EntryField engine::CalcFields::*field;
  const char* whenEmpty;
};

// Loaded and saved in this order.
constexpr std::array<StoredField, 6> kStoredFields{{
    {"scfm", &engine::CalcFields::txtScfm, ""},
    {"cv", &engine::CalcFields::txtCv, ""},
    {"sg", &engine::CalcFields::txtSg, "1.00"},
    {"psi", &engine::CalcFields::txtPsi, ""},
    {"degf", &engine::CalcFields::txtF, "70.00"},
    {"pdpsi", &engine::CalcFields::txtPdPsi, ""},
}};

constexpr const char* kCalcTypeValue = "calcType";

// The user's key, open for as long as the guard lives. The key is closed and the wrapper freed
// however the operation ends, also when a read, a conversion or a write fails.
class OpenSettingsKey {
 public:
  explicit OpenSettingsKey(platform::RegistryFactory& store) : registry_(store.Create()) {
    // Whether the key opened is not checked: a store that cannot be opened reads as empty, and
    // writing into it fails with its own message.
    registry_->OpenKey(SettingsKeyPath(engine::State.UserName), true);
  }
  // On the way out after another failure; that failure is the one the user sees.
  ~OpenSettingsKey() {
    if (closed_) return;
    try {
      registry_->CloseKey();
    } catch (const platform::AppError&) {
    }
  }
  // Closing stores what was written, and reports when it could not.
  void Close() {
    closed_ = true;
    registry_->CloseKey();
  }
  OpenSettingsKey(const OpenSettingsKey&) = delete;
  OpenSettingsKey& operator=(const OpenSettingsKey&) = delete;

  platform::Registry& operator*() const { return *registry_; }
  platform::Registry* operator->() const { return registry_.get(); }

 private:
  std::unique_ptr<platform::Registry> registry_;
  bool closed_ = false;
};

// Numbers are stored with the point. Earlier versions stored them with the locale's separator,
// so a store written under a decimal-comma locale may hold "1,00": a text with one comma and no
// point reads with the comma as the point. Any other text is read as it stands.
std::string WithPoint(std::string text) {
  if (text.find('.') == std::string::npos && std::count(text.begin(), text.end(), ',') == 1) {
    std::replace(text.begin(), text.end(), ',', '.');
  }
  return text;
}

platform::RadioButton& ButtonOf(const SettingsTarget& target, engine::CalcType type) {
  switch (type) {
    case engine::CalcType::ctFlow:
      return target.rbFlow;
    case engine::CalcType::ctPd:
      return target.rbPd;
    case engine::CalcType::ctCV:
      break;
  }
  return target.rbCV;
}

}  // namespace

std::string SettingsKeyPath(const std::string& userName) {
  return "Corvane\\" + userName;
}

std::string CalcTypeWord(engine::CalcType type) {
  switch (type) {
    case engine::CalcType::ctFlow:
      return "flow";
    case engine::CalcType::ctPd:
      return "pd";
    case engine::CalcType::ctCV:
      break;
  }
  return "cv";
}

engine::CalcType CalcTypeFromWord(const std::string& word) {
  if (word == "flow") return engine::CalcType::ctFlow;
  if (word == "pd") return engine::CalcType::ctPd;
  return engine::CalcType::ctCV;
}

void LoadSettings(const SettingsTarget& target, platform::RegistryFactory& store) {
  OpenSettingsKey key(store);
  engine::State.calcType = CalcTypeFromWord(key->ReadString(kCalcTypeValue));
  // No button is checked yet, so this runs the window's mode switch.
  ButtonOf(target, engine::State.calcType).SetChecked(true);
  for (const StoredField& stored : kStoredFields) {
    std::string text = WithPoint(key->ReadString(stored.name));
    if (text.empty()) text = stored.whenEmpty;
    // Setting the text runs the field's change handler, which converts it into the other units
    // of its frame.
    (target.fields.*stored.field).SetText(engine::FormatDecimalsText(text));
  }
}

void SaveSettings(const SettingsTarget& target, platform::RegistryFactory& store) {
  OpenSettingsKey key(store);
  key->WriteString(kCalcTypeValue, CalcTypeWord(engine::State.calcType));
  for (const StoredField& stored : kStoredFields) {
    key->WriteString(stored.name, (target.fields.*stored.field).GetText());
  }
  key.Close();
}

}  // namespace settings
