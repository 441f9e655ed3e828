#include "platform/os/QtRegistry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/model/AppError.h"
#include "platform/os/UserDatabase.h"

namespace platform {
namespace {

QString FromText(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToText(const QString& text) {
  return text.toLatin1().toStdString();
}

// A key path or value name as one level of QSettings: the separators '/' and '\' and the escape
// character '%' are percent-encoded. QSettings escapes every other special character of the INI
// syntax itself, reversibly.
QString EncodeLevel(const std::string& name) {
  std::string encoded;
  encoded.reserve(name.size());
  for (char c : name) {
    switch (c) {
      case '%':
        encoded += "%25";
        break;
      case '/':
        encoded += "%2F";
        break;
      case '\\':
        encoded += "%5C";
        break;
      default:
        encoded += c;
    }
  }
  // QSettings writes a group called "general" in any case as the section [%General], which reads
  // back as "General"; escaping the first letter keeps such a key its own.
  if (QString::fromLatin1("general").compare(FromText(encoded), Qt::CaseInsensitive) == 0) {
    encoded = (encoded[0] == 'g' ? "%67" : "%47") + encoded.substr(1);
  }
  return FromText(encoded);
}

// How long a save waits for another copy's lock on the store before it gives up: a copy that
// is saving holds it for milliseconds, so this is only reached when the lock cannot be taken at
// all (a directory or a file that cannot be read in its place). A lock file left by a process
// that has died is taken over at once (QLockFile's stale-lock detection).
constexpr int kLockWaitMs = 3000;

// A lock file gets its owner's name right after it is made; one still empty after this long was
// left by a process that died in between.
constexpr time_t kEmptyLockStaleSeconds = 2;

// At most this many symbolic links are followed from the store's path to its file.
constexpr int kMaxLinks = 40;

// The file the store's bytes live in: the store's path itself, or, when that is a symbolic link,
// the file at the end of the links (which need not exist yet). Empty when the links do not end.
QString StoreTarget(const QString& storePath) {
  QFileInfo info(storePath);
  for (int links = 0; info.isSymLink(); ++links) {
    if (links == kMaxLinks) return {};
    info.setFile(info.symLinkTarget());
  }
  return info.absoluteFilePath();
}

// The store can be read and replaced: its directory exists (created when missing) and takes new
// files (the lock file and the temporary copy are made beside the store's file), and the file,
// when there is one, is a regular file of the user's own that the user can read and write. A
// store reached through symbolic links is checked, and later replaced, where the links lead;
// only the directory of the path itself is created, none along a link.
QString UsableStoreFile(const QString& storePath) {
  if (storePath.isEmpty()) return {};
  const QString ownDirectory = QFileInfo(storePath).absolutePath();
  if (!QFileInfo(ownDirectory).isDir() && !QDir().mkpath(ownDirectory)) return {};
  const QString target = StoreTarget(storePath);
  if (target.isEmpty()) return {};
  const QFileInfo dir(QFileInfo(target).absolutePath());
  if (!dir.isDir() || !dir.isWritable() || !dir.isExecutable()) return {};
  // lstat, not QFileInfo: a fifo or a device must not even be opened, and the owner counts
  // because replacing the file makes the one who saves its owner.
  struct stat st {};
  if (lstat(QFile::encodeName(target).constData(), &st) != 0) {
    return errno == ENOENT ? target : QString();
  }
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) return {};
  const QFileInfo file(target);
  if (!file.isReadable() || !file.isWritable()) return {};
  return target;
}

// A temporary copy that a save killed between writing it and renaming it over the store leaves
// beside the store: the store's name, a dot and six random letters. A name such as
// "registry.ini.backup" is the user's own: the letters of a temporary copy are drawn from both
// cases, and a name counts only with at least two of each (most copies have that; one without
// is left, which does no harm).
bool IsLeftoverCopyName(const QString& name, const QString& storeName) {
  if (name.size() != storeName.size() + 7 || !name.startsWith(storeName + QLatin1Char('.'))) {
    return false;
  }
  int upper = 0, lower = 0;
  for (QChar c : name.mid(storeName.size() + 1)) {
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
      ++upper;
    } else if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
      ++lower;
    } else {
      return false;
    }
  }
  return upper >= 2 && lower >= 2;
}

// The copy a save writes the new store into, beside the store, before it renames it over the
// store: "<store>.saving-<process>-<count>". A new name for every save: QSettings keeps files it
// has read in a cache of its own and could take a copy of the same name and size made in the
// same millisecond for the one it read before.
constexpr const char* kCopyInfix = ".saving-";

QString NewCopyName(const QString& target) {
  static int count = 0;
  return target + QLatin1String(kCopyInfix) + QString::number(getpid()) + QLatin1Char('-') +
         QString::number(++count);
}

// Removes what saves that were killed left beside the store's file. Runs while the store's lock
// is held, so no save in progress can own any of it.
void RemoveLeftovers(const QString& target) {
  const QFileInfo store(target);
  QDir dir = store.absoluteDir();
  const QString storeName = store.fileName();
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    // A copy, with what QSettings made beside it while writing it (its lock, its own temporary
    // copy), or a temporary copy of the store itself that a save of an earlier version left.
    const bool copy = name.startsWith(storeName + QLatin1String(kCopyInfix));
    if (!copy && !IsLeftoverCopyName(name, storeName)) continue;
    struct stat st {};
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    if (lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
      unlink(path.constData());
    }
  }
  // QLockFile's own lock for removing a stale lock file: left when a save died while doing
  // that, and removed only when it is stale (taking it over and letting it go removes it). Its
  // name, "<lock>.rmlock", is QLockFile's own convention (Qt 6.4), not a documented one: the
  // test of what killed saves leave beside the store would show a change.
  QLockFile removalLock(target + QStringLiteral(".lock.rmlock"));
  if (QFileInfo::exists(removalLock.fileName()) && removalLock.tryLock(0)) removalLock.unlock();
}

// A lock file that is empty a while after it was made: its process died between making it and
// writing its name into it, so QLockFile cannot tell that it is stale until it is 30 seconds
// old. It is removed under the same removal lock that QLockFile uses, and only when it is still
// that same empty file.
void RemoveEmptyStaleLock(const QString& lockPath) {
  const QByteArray path = QFile::encodeName(lockPath);
  auto emptyAndOld = [&](struct stat& st) {
    if (lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) return false;
    const time_t now = time(nullptr);
    return st.st_mtime <= now && now - st.st_mtime >= kEmptyLockStaleSeconds;
  };
  struct stat first {};
  if (!emptyAndOld(first)) return;
  QLockFile removalLock(lockPath + QStringLiteral(".rmlock"));
  if (!removalLock.tryLock(0)) return;
  struct stat again {};
  if (emptyAndOld(again) && again.st_ino == first.st_ino && again.st_dev == first.st_dev) {
    unlink(path.constData());
  }
}

// Copies the store's file, as it is on disk, to a new file `copy` with the same permissions,
// flushed to the disk; no copy is made when there is no store yet. False when that fails.
bool CopyStore(const QString& target, const QString& copy) {
  QFile source(target);
  if (!source.exists()) return true;
  if (!source.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = source.readAll();
  if (source.error() != QFileDevice::NoError) return false;
  QFile destination(copy);
  if (!destination.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  if (!destination.setPermissions(source.permissions())) return false;
  if (destination.write(bytes) != bytes.size() || !destination.flush()) return false;
  return fsync(destination.handle()) == 0;
}

// Takes the store's lock, waiting kLockWaitMs at most.
bool TakeStoreLock(QLockFile& lock) {
  QDeadlineTimer deadline(kLockWaitMs);
  for (;;) {
    if (lock.tryLock(100)) return true;
    // Another error than a lock file in the way: the lock file cannot be made at all.
    if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired()) return false;
    RemoveEmptyStaleLock(lock.fileName());
  }
}

class QtRegistry : public Registry {
 public:
  explicit QtRegistry(QString storePath) : storePath_(std::move(storePath)) {}
  // Freeing the wrapper closes the key; a failure to store is reported only by an explicit
  // CloseKey, because a destructor runs also while another failure is on its way.
  ~QtRegistry() override {
    try {
      CloseKey();
    } catch (const AppError&) {
    }
  }

  bool OpenKey(const std::string& path, bool createMissing) override {
    CloseKey();
    const QString storeFile = UsableStoreFile(storePath_);
    if (storeFile.isEmpty()) return false;
    auto settings = std::make_unique<QSettings>(storeFile, QSettings::IniFormat);
    // Sections are parsed when first used; parse them all now, so that a malformed file is
    // refused here rather than overwritten with what could be made of it.
    const QStringList allKeys = settings->allKeys();
    if (settings->status() != QSettings::NoError) return false;
    const QString group = path.empty() ? QString() : EncodeLevel(path);
    if (!createMissing && !group.isEmpty()) {
      const QString prefix = group + QLatin1Char('/');
      bool exists = false;
      for (const QString& key : allKeys) exists = exists || key.startsWith(prefix);
      if (!exists) return false;
    }
    // An empty key is not kept in the file: it exists once it holds a value, and reads as empty
    // until then.
    settings_ = std::move(settings);
    group_ = group;
    return true;
  }

  // A value needs a name: an unnamed one would be the key itself in QSettings.
  std::string ReadString(const std::string& name) override {
    if (!settings_ || name.empty()) return {};
    for (const auto& [writtenName, text] : written_) {
      if (writtenName == name) return ToText(text);
    }
    const QString key = KeyOf(name);
    if (!settings_->contains(key)) return {};
    const QVariant value = settings_->value(key);
    if (value.typeId() != QMetaType::QString) {
      throw AppError("Invalid data type for '" + name + "'");
    }
    return ToText(value.toString());
  }

  // Kept in memory until the key is closed, then stored in one atomic replacement of the file:
  // each save of the file takes a lock, a re-read and a flush to disk, too slow to repeat for
  // every value of a save at exit.
  void WriteString(const std::string& name, const std::string& text) override {
    if (!settings_ || name.empty()) throw AppError("Failed to set data for '" + name + "'");
    const QString value = FromText(text);
    const QVariant current = settings_->value(KeyOf(name));
    if (current.typeId() != QMetaType::QString || current.toString() != value) changed_ = true;
    for (auto& [writtenName, writtenText] : written_) {
      if (writtenName == name) {
        writtenText = value;
        return;
      }
    }
    written_.emplace_back(name, value);
  }

  // Stores every value written since the key was opened, all of them, when any differs from
  // what the file held at the opening: QSettings merges only the values it is given into the
  // file as it is on disk, so a copy that wrote only its changes would leave a mixture with the
  // values another copy saved meanwhile. A save that changes nothing leaves the file alone.
  // When storing fails, the failure names the first value written.
  void CloseKey() override {
    std::unique_ptr<QSettings> settings = std::move(settings_);
    const std::vector<std::pair<std::string, QString>> written = std::move(written_);
    const bool changed = changed_;
    written_.clear();
    changed_ = false;
    const QString group = std::move(group_);
    group_.clear();
    if (!settings || written.empty() || !changed) return;
    const AppError failure("Failed to set data for '" + written.front().first + "'");
    // The store's lock is held from before the file is read until the new file is in its place,
    // and it is waited for kLockWaitMs at most: QSettings would take it again itself, without
    // end, for its write, so QSettings writes a copy of the store instead, under a lock of the
    // copy's own that no other process waits for, and the copy is then renamed over the store.
    const QString target = settings->fileName();
    QLockFile lock(target + QStringLiteral(".lock"));
    if (!TakeStoreLock(lock)) throw failure;
    RemoveLeftovers(target);
    const QString copy = NewCopyName(target);
    // The copy, and what QSettings made beside it ("<copy>.lock", "<copy>.XXXXXX").
    auto cleanUp = [&] {
      const QDir dir = QFileInfo(target).absoluteDir();
      const QString copyName = QFileInfo(copy).fileName();
      for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name == copyName || name.startsWith(copyName + QLatin1Char('.'))) {
          QFile::remove(dir.filePath(name));
        }
      }
    };
    if (!CopyStore(target, copy)) {
      cleanUp();
      throw failure;
    }
    {
      QSettings writer(copy, QSettings::IniFormat);
      for (const auto& [name, text] : written) writer.setValue(KeyIn(group, name), text);
      writer.sync();
      if (writer.status() != QSettings::NoError) {
        cleanUp();
        throw failure;
      }
    }
    if (rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0) {
      cleanUp();
      throw failure;
    }
  }

 private:
  static QString KeyIn(const QString& group, const std::string& name) {
    return group.isEmpty() ? EncodeLevel(name) : group + QLatin1Char('/') + EncodeLevel(name);
  }
  QString KeyOf(const std::string& name) const { return KeyIn(group_, name); }

  QString storePath_;
  std::unique_ptr<QSettings> settings_;
  QString group_;
  // The values written since the key was opened, in the order first written.
  std::vector<std::pair<std::string, QString>> written_;
  bool changed_ = false;  // one of them differs from what the file held
};

// Only an absolute directory counts: a relative one would move the store with the working
// directory.
std::string AbsoluteDirectory(const char* path) {
  if (path == nullptr || path[0] != '/') return {};
  return path;
}

// $XDG_CONFIG_HOME, or ~/.config with the home directory from $HOME or else from the user
// database.
std::string UserConfigDirectory() {
  std::string config = AbsoluteDirectory(std::getenv("XDG_CONFIG_HOME"));
  if (!config.empty()) return config;
  std::string home = AbsoluteDirectory(std::getenv("HOME"));
  if (home.empty()) {
    if (const std::optional<UserEntry> user = EffectiveUserEntry()) {
      home = AbsoluteDirectory(user->home.c_str());
    }
  }
  if (home.empty()) return {};
  if (home.back() == '/') home.pop_back();
  return home + "/.config";
}

}  // namespace

QtRegistryFactory::QtRegistryFactory() : QtRegistryFactory(DefaultStorePath()) {}

QtRegistryFactory::QtRegistryFactory(std::string storePath) : storePath_(std::move(storePath)) {}

std::string QtRegistryFactory::DefaultStorePath() {
  const std::string config = UserConfigDirectory();
  if (config.empty()) return {};
  return config + "/brevanto/registry.ini";
}

std::unique_ptr<Registry> QtRegistryFactory::Create() {
  return std::make_unique<QtRegistry>(QFile::decodeName(QByteArray::fromStdString(storePath_)));
}

}  // namespace platform
