#pragma once
// Seams to the desktop: each has a real implementation in the Qt / OS layer and a recording or
// in-memory one (tests/support/fakes/Fakes.h) that tests program and inspect.
#include <memory>
#include <string>

namespace platform {

enum class DialogKind { Warning, Error };

// A modal dialog centred on the screen with the text and one "OK" button; caption "Warning" or
// "Error" with the matching icon. Returns when the user closes it.
class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual void ShowMessageDialog(const std::string& text, DialogKind kind) = 0;
};

// Hands a target to the desktop's "open" verb. True when the desktop accepted the request.
class ShellService {
 public:
  virtual ~ShellService() = default;
  virtual bool Open(const std::string& target) = 0;
};

// The login name of the user running the program.
class LoginNameService {
 public:
  virtual ~LoginNameService() = default;
  virtual std::string LoginName() = 0;
};

// The per-user settings store, one wrapper per operation. Paths are relative to the root of the
// current user's store; "\" separates key levels.
class Registry {
 public:
  // Freeing the wrapper closes the open key.
  virtual ~Registry() = default;
  // Opens the key for full access, creating missing keys when asked. After a failure no key is
  // open.
  virtual bool OpenKey(const std::string& path, bool createMissing) = 0;
  // The text of a string value; empty when the value is missing or no key is open.
  // Throws AppError("Invalid data type for '<name>'") for a value that is not a string.
  virtual std::string ReadString(const std::string& name) = 0;
  // Creates or replaces a string value.
  // Throws AppError("Failed to set data for '<name>'") when it cannot, as when no key is open.
  virtual void WriteString(const std::string& name, const std::string& text) = 0;
  // Closes the open key. A store may keep written values until then: when they cannot be
  // stored, throws AppError("Failed to set data for '<name>'") naming the first of them.
  virtual void CloseKey() = 0;
};

class RegistryFactory {
 public:
  virtual ~RegistryFactory() = default;
  // A wrapper rooted at the current user's store, with no key open.
  virtual std::unique_ptr<Registry> Create() = 0;
};

// The application object: its title and the request to end the event loop.
class ApplicationService {
 public:
  virtual ~ApplicationService() = default;
  virtual void SetTitle(const std::string& title) = 0;
  virtual std::string Title() const = 0;
  // Ends the event loop after the current event.
  virtual void Terminate() = 0;
};

}  // namespace platform
