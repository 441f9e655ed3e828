#include "platform/os/LoginName.h"

#include "platform/os/UserDatabase.h"

namespace platform {

std::string PosixLoginName::LoginName() {
  const std::optional<UserEntry> user = EffectiveUserEntry();
  if (!user) return {};
  // Room for 255 characters, as the settings key was always built from such a buffer.
  if (user->name.size() > 255) return {};
  return user->name;
}

}  // namespace platform
