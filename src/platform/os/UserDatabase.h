#pragma once
#include <optional>
#include <string>

namespace platform {

// The effective user's entry in the system's user database.
struct UserEntry {
  std::string name;
  std::string home;
};

// Empty when the user has no entry.
std::optional<UserEntry> EffectiveUserEntry();

}  // namespace platform
