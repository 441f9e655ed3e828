/*
 * Implements a registry held in memory. Each wrapper from Create works on the factory's own map
 * through a reference, so what one wrapper writes another can read, and the factory must outlive
 * them all. OpenKey has to succeed before a write, which otherwise throws, while a read without an
 * open key gives an empty string.
 */
#include "fakes/Fakes.h"

#include "platform/model/AppError.h"

namespace platform {
namespace {

class MemoryRegistry : public Registry {
 public:
  explicit MemoryRegistry(MemoryRegistryFactory& store) : store_(store) { ++store_.liveWrappers; }
  ~MemoryRegistry() override {
    CloseKey();
    --store_.liveWrappers;
  }

  bool OpenKey(const std::string& path, bool createMissing) override {
    // Cleared first, so a failed open does not leave the previous key in use.
    key_ = nullptr;
    if (!store_.openable) return false;
    auto it = store_.keys.find(path);
    if (it == store_.keys.end()) {
      if (!createMissing) return false;
      it = store_.keys.emplace(path, MemoryRegistryFactory::Key{}).first;
    }
    // A std::map does not move its elements, so this pointer survives the adding of other keys.
    key_ = &it->second;
    return true;
  }

  std::string ReadString(const std::string& name) override {
    if (key_ == nullptr) return {};
    auto it = key_->find(name);
    if (it == key_->end()) return {};
    if (!it->second.isString) throw AppError("Invalid data type for '" + name + "'");
    return it->second.text;
  }

  void WriteString(const std::string& name, const std::string& text) override {
    if (key_ == nullptr) throw AppError("Failed to set data for '" + name + "'");
    (*key_)[name] = {text, true};
  }

  void CloseKey() override { key_ = nullptr; }

 private:
  MemoryRegistryFactory& store_;
  MemoryRegistryFactory::Key* key_ = nullptr;
};

}  // namespace

std::unique_ptr<Registry> MemoryRegistryFactory::Create() {
  return std::make_unique<MemoryRegistry>(*this);
}

}  // namespace platform
