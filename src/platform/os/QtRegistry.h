#pragma once
// The current user's settings store: one INI file in the user's configuration directory, read and
// written through QSettings (QtCore only).
//
// Every key path is one group of the file, directly under its root: "Corvane\alice" is the
// group of that exact name. Within a key path and a value name the characters that QSettings
// would take as a separator ('/', '\') are percent-encoded, as is '%' itself, so the mapping is
// reversible and no user name can reach another key. Values are written as strings; the 8-bit
// texts of the program map one to one onto the characters U+0000..U+00FF.
//
// Written values are stored when the key is closed, all of them together when any of them
// changed: the save takes the lock file "<store>.lock" and holds it throughout, merges them into
// a copy of the file as it is on disk (QSettings) and renames the copy over the file, so the
// file on disk is always a whole one, writers of other keys do not lose each other's values, and
// of two copies saving the same key the one that saves last leaves its whole set. The lock is
// waited for a few seconds at most, once; a save that cannot take it fails. Leftovers of saves
// that were killed (a stale lock, a copy) are removed by the next save.
//
// A store path that is a symbolic link is followed: the file it leads to is read and replaced,
// and the link stays as it is.
#include <memory>
#include <string>

#include "platform/model/Services.h"

namespace platform {

class QtRegistryFactory : public RegistryFactory {
 public:
  // The store of the user running the program: DefaultStorePath().
  QtRegistryFactory();
  // A store in the given file; its directory is created when a key is first opened.
  explicit QtRegistryFactory(std::string storePath);

  // "<config>/brevanto/registry.ini", <config> being $XDG_CONFIG_HOME when that is an absolute
  // path, otherwise ~/.config. Empty when neither can be found.
  static std::string DefaultStorePath();

  const std::string& StorePath() const { return storePath_; }

  // Opening a key fails (no key open, reads give empty texts, writes fail) when the store cannot
  // be used: its directory cannot be created or written, the file (where links lead) is not a
  // regular file of the user's own that the user can read and write, or it is not in the store's
  // format. The file is then left as it is.
  std::unique_ptr<Registry> Create() override;

 private:
  std::string storePath_;
};

}  // namespace platform
