#pragma once
// The check's choices, kept per user in the store under a key of their own ("IecCheck\<user>"),
// apart from the main window's key: the main window's values and its whole-set save are never
// touched, and the check's key is written and closed on its own.
//
// The main window follows through its boxes' change events: WindowFollower adds a listener
// behind each box's own handler while it lives and gives the boxes their handlers back when it
// ends.
#include <functional>
#include <string>
#include <vector>

#include "check/IecCheck.h"
#include "engine/CalcFields.h"
#include "platform/model/Services.h"

namespace check {

// "IecCheck\" followed by the user name.
std::string CheckKeyPath(const std::string& userName);

// The stored choices; a missing or unusable value keeps the default of CheckInputs. Reads
// nothing but the check's key; a store that cannot be opened gives the defaults.
CheckInputs LoadCheckInputs(platform::RegistryFactory& store, const std::string& userName);
// Writes the choices into the check's key and closes it. Failures propagate
// (AppError "Failed to set data for '<name>'").
void SaveCheckInputs(platform::RegistryFactory& store, const std::string& userName,
                     const CheckInputs& in);

class WindowFollower {
 public:
  // `changed` runs after a box's own handler, each time any of the thirteen boxes changes.
  WindowFollower(engine::CalcFields& fields, std::function<void()> changed);
  ~WindowFollower();
  WindowFollower(const WindowFollower&) = delete;
  WindowFollower& operator=(const WindowFollower&) = delete;

 private:
  engine::CalcFields& fields_;
  std::vector<platform::Component::NotifyEvent> saved_;
};

}  // namespace check
