#include "platform/os/QtRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <cstdlib>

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

// The store can be read and replaced: its directory exists (created when missing) and takes new
// files (the lock file and the temporary copy are made beside the store), and the file, when
// there is one, is a readable and writable regular file.
bool StoreUsable(const QString& storePath) {
  if (storePath.isEmpty()) return false;
  const QFileInfo store(storePath);
  const QString directory = store.absolutePath();
  if (!QFileInfo(directory).isDir() && !QDir().mkpath(directory)) return false;
  const QFileInfo dir(directory);
  if (!dir.isDir() || !dir.isWritable() || !dir.isExecutable()) return false;
  const QFileInfo file(store.absoluteFilePath());
  if (!file.exists()) return true;
  return file.isFile() && file.isReadable() && file.isWritable();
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
    if (!StoreUsable(storePath_)) return false;
    auto settings = std::make_unique<QSettings>(storePath_, QSettings::IniFormat);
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
    const QString key = KeyOf(name);
    const QString value = FromText(text);
    // A value the file already holds is not written again, so a save that changes nothing
    // leaves the file alone.
    const QVariant current = settings_->value(key);
    if (current.typeId() == QMetaType::QString && current.toString() == value) return;
    settings_->setValue(key, value);
    if (unsaved_.empty()) unsaved_ = name;
  }

  // Stores what was written since the key was opened; when that fails, the failure names the
  // first value that could not be stored.
  void CloseKey() override {
    std::unique_ptr<QSettings> settings = std::move(settings_);
    const std::string unsaved = std::move(unsaved_);
    unsaved_.clear();
    group_.clear();
    if (!settings || unsaved.empty()) return;
    settings->sync();
    if (settings->status() != QSettings::NoError) {
      throw AppError("Failed to set data for '" + unsaved + "'");
    }
  }

 private:
  QString KeyOf(const std::string& name) const {
    return group_.isEmpty() ? EncodeLevel(name) : group_ + QLatin1Char('/') + EncodeLevel(name);
  }

  QString storePath_;
  std::unique_ptr<QSettings> settings_;
  QString group_;
  std::string unsaved_;  // the first value written since the last store, or empty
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
