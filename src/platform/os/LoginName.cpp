#include "platform/os/LoginName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

std::string PosixLoginName::LoginName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_name == nullptr) {
    return {};
  }
  // Room for 255 characters, as the settings key was always built from such a buffer.
  std::string name(found->pw_name);
  if (name.size() > 255) return {};
  return name;
}

}  // namespace platform
