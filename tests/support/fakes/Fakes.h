#pragma once
// In-memory and recording services for tests and for running the logic without a desktop.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/model/Services.h"

namespace platform {

class RecordingDialogs : public DialogService {
 public:
  struct Shown {
    std::string text;
    DialogKind kind;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  void ShowMessageDialog(const std::string& text, DialogKind kind) override {
    shown.push_back({text, kind});
    if (onShow) onShow(shown.back());
  }
  std::vector<Shown> shown;
  std::function<void(const Shown&)> onShow;  // runs while the "dialog" is open
};

class RecordingShell : public ShellService {
 public:
  bool Open(const std::string& target) override {
    opened.push_back(target);
    return accept;
  }
  std::vector<std::string> opened;
  bool accept = true;
};

class FixedLoginName : public LoginNameService {
 public:
  explicit FixedLoginName(std::string name) : name_(std::move(name)) {}
  std::string LoginName() override { return name_; }

 private:
  std::string name_;
};

// A store held in memory. A value is either a string or some other type (which reading refuses).
class MemoryRegistryFactory : public RegistryFactory {
 public:
  struct Value {
    std::string text;
    bool isString = true;
    friend bool operator==(const Value&, const Value&) = default;
  };
  using Key = std::map<std::string, Value>;

  std::unique_ptr<Registry> Create() override;

  std::map<std::string, Key> keys;  // by full path
  bool openable = true;             // false: no key can be opened or created
  int liveWrappers = 0;             // wrappers created and not yet freed
};

class RecordingApplication : public ApplicationService {
 public:
  void SetTitle(const std::string& title) override { title_ = title; }
  std::string Title() const override { return title_; }
  void Terminate() override { ++terminateRequests; }
  int terminateRequests = 0;

 private:
  std::string title_;
};

}  // namespace platform
