#pragma once
#include "platform/model/Services.h"

namespace platform {

// The login name of the effective user from the system's user database (never from an
// environment variable, which anyone can set). Empty when the user has no entry.
class PosixLoginName : public LoginNameService {
 public:
  std::string LoginName() override;
};

}  // namespace platform
