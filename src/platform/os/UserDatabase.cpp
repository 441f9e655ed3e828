/*
 * Looks up the effective user with getpwuid_r and copies name and home out of the local buffer
 * before it is freed.
 */
#include "platform/os/UserDatabase.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

std::optional<UserEntry> EffectiveUserEntry() {
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it has no limit to give; 16384 bytes serve then.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    return std::nullopt;
  }
  return UserEntry{found->pw_name != nullptr ? found->pw_name : "",
                   found->pw_dir != nullptr ? found->pw_dir : ""};
}

}  // namespace platform
