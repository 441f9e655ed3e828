#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// Every failure the program reports carries the exact text the user is shown.
class AppError : public std::runtime_error {
 public:
  explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
