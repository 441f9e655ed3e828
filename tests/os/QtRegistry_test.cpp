#include "platform/os/QtRegistry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/model/AppError.h"

// No QCoreApplication is created: QSettings on an explicit file, QLockFile and QSaveFile work
// without one, as they must for the store to be usable before the application object exists.

using platform::AppError;
using platform::QtRegistryFactory;
using platform::Registry;

namespace {

const char* const kValueNames[] = {"calcType", "scfm", "cv", "sg", "psi", "degf", "pdpsi"};

QByteArray FileBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void WriteFileBytes(const std::string& path, const QByteArray& bytes) {
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class QtRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp.isValid()); }

  std::string PathOf(const std::string& relative) const {
    return (temp.path() + QLatin1Char('/')).toStdString() + relative;
  }

  // QSettings keeps what it parsed of a file in a cache shared by the process and reuses it while
  // the file's size and time stamp are unchanged. Moving the time stamp makes the next reader
  // parse the file on disk, so a test sees what was really stored.
  static void ForceReparse(const std::string& path) {
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  // One value read through a fresh wrapper of a fresh factory.
  static std::string ReadBack(const std::string& store, const std::string& key,
                              const std::string& name) {
    QtRegistryFactory factory(store);
    auto registry = factory.Create();
    EXPECT_TRUE(registry->OpenKey(key, false)) << key;
    return registry->ReadString(name);
  }

  static std::string WriteFailure(Registry& registry, const std::string& name) {
    try {
      registry.WriteString(name, "1.00");
    } catch (const AppError& e) {
      return e.what();
    }
    return "(no failure)";
  }

  QTemporaryDir temp;
};

// --- texts and names -------------------------------------------------------------------------

TEST_F(QtRegistryTest, TextsComeBackFromTheFileByteForByte) {
  const std::string texts[] = {
      "",      "12.50",  "-",   "a, b", "a,b",        "@Variant(\\0)", "@x",
      " lead", "trail ", "x;y", "k=v",  "\"quoted\"", "back\\slash",   "line\nbreak",
      "\r\n",  "\t",     "%2F", "\x01", "\xe9\xff",   "[section]"};
  const std::string store = PathOf("registry.ini");
  {
    QtRegistryFactory factory(store);
    auto registry = factory.Create();
    ASSERT_TRUE(registry->OpenKey("Corvane\\alice", true));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      registry->WriteString(std::string("v").append(std::to_string(i)), texts[i]);
    }
  }
  ForceReparse(store);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE("text #" + std::to_string(i));
    EXPECT_EQ(ReadBack(store, "Corvane\\alice", std::string("v").append(std::to_string(i))),
              texts[i]);
  }
  // The store is a plain INI file with one section for the key.
  EXPECT_TRUE(FileBytes(store).startsWith("[Corvane%255Calice]\n"));
}

TEST_F(QtRegistryTest, MissingValueAndMissingKeyReadAsEmpty) {
  QtRegistryFactory factory(PathOf("registry.ini"));
  auto registry = factory.Create();
  EXPECT_FALSE(registry->OpenKey("Corvane\\alice", false));
  EXPECT_EQ(registry->ReadString("calcType"), "");
  ASSERT_TRUE(registry->OpenKey("Corvane\\alice", true));
  EXPECT_EQ(registry->ReadString("calcType"), "");
  registry->WriteString("calcType", "flow");
  EXPECT_EQ(registry->ReadString("scfm"), "");
  registry->CloseKey();
  EXPECT_EQ(registry->ReadString("calcType"), "");
  EXPECT_TRUE(registry->OpenKey("Corvane\\alice", false));
  EXPECT_EQ(registry->ReadString("calcType"), "flow");
}

// A user name with separators or escapes addresses its own key and nothing else: every name gets
// its own section of the one store file, and no file is made outside it.
TEST_F(QtRegistryTest, EveryUserNameIsOneKeyOfItsOwn) {
  const std::string users[] = {"alice", "a",   "a/b", "a\\b", "a%2Fb",   "a%5Cb",   "../x", "..\\x",
                               "/",     "\\",  "%",   "%2F",  "%252F",   "..",      "x y",  "a]b",
                               "[x",    "a=b", ";c",  "\xe9", "general", "General", "ALICE"};
  const std::string store = PathOf("store/registry.ini");
  {
    QtRegistryFactory factory(store);
    for (const std::string& user : users) {
      auto registry = factory.Create();
      ASSERT_TRUE(registry->OpenKey("Corvane\\" + user, true)) << user;
      registry->WriteString("calcType", "word of " + user);
    }
    // A deeper path under a user's key is yet another key.
    auto registry = factory.Create();
    ASSERT_TRUE(registry->OpenKey("Corvane\\a\\b\\c", true));
    registry->WriteString("calcType", "deeper");
  }
  ForceReparse(store);
  for (const std::string& user : users) {
    EXPECT_EQ(ReadBack(store, "Corvane\\" + user, "calcType"), "word of " + user) << user;
  }
  EXPECT_EQ(ReadBack(store, "Corvane\\a\\b\\c", "calcType"), "deeper");

  QSettings raw(QString::fromStdString(store), QSettings::IniFormat);
  EXPECT_EQ(raw.childGroups().size(), static_cast<qsizetype>(std::size(users) + 1));
  EXPECT_EQ(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"store"});
  EXPECT_EQ(QDir(temp.path() + "/store").entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"registry.ini"});
}

TEST_F(QtRegistryTest, ValueNamesAndTopLevelKeysStayApart) {
  const std::string store = PathOf("registry.ini");
  const std::string keys[] = {"", "general", "General", "GENERAL", "Corvane"};
  const std::string names[] = {"calcType", "a/b", "a\\b", "a%2Fb", "general", "x/../calcType"};
  {
    QtRegistryFactory factory(store);
    for (const std::string& key : keys) {
      auto registry = factory.Create();
      ASSERT_TRUE(registry->OpenKey(key, true)) << key;
      for (const std::string& name : names) registry->WriteString(name, key + "|" + name);
    }
  }
  ForceReparse(store);
  for (const std::string& key : keys) {
    for (const std::string& name : names) {
      EXPECT_EQ(ReadBack(store, key, name), key + "|" + name) << key << " " << name;
    }
  }
}

// --- values of another type ------------------------------------------------------------------

TEST_F(QtRegistryTest, ValueEditedIntoAnotherTypeIsRefusedByName) {
  const std::string store = PathOf("registry.ini");
  WriteFileBytes(store,
                 "[Corvane%255Calice]\n"
                 "sg=1.00\n"
                 "quoted=\"a, b\"\n"
                 "named=@String(12)\n"
                 "empty=\n"
                 "list=a, b\n"
                 "number=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
                 "bytes=@ByteArray(12)\n"
                 "invalid=@Invalid()\n"
                 "rect=@Rect(1 2 3 4)\n");
  QtRegistryFactory factory(store);
  auto registry = factory.Create();
  ASSERT_TRUE(registry->OpenKey("Corvane\\alice", false));
  EXPECT_EQ(registry->ReadString("sg"), "1.00");
  EXPECT_EQ(registry->ReadString("quoted"), "a, b");
  EXPECT_EQ(registry->ReadString("named"), "12");
  EXPECT_EQ(registry->ReadString("empty"), "");
  for (const char* name : {"list", "number", "bytes", "invalid", "rect"}) {
    try {
      registry->ReadString(name);
      ADD_FAILURE() << name << " read as a string";
    } catch (const AppError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Invalid data type for '") + name + "'");
    }
  }
  // Writing replaces such a value with a string.
  registry->WriteString("list", "3.00");
  EXPECT_EQ(registry->ReadString("list"), "3.00");
}

// --- a store that cannot be used -------------------------------------------------------------

struct UnusableCase {
  const char* label;
  const char* storePath;  // relative to the temporary directory
  std::function<void(const std::string& dir)> prepare;
  friend void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.label; }
};

class UnusableStore : public QtRegistryTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableStore, OpensNoKeyReadsEmptyAndRefusesEveryWriteLeavingTheFileAlone) {
  const UnusableCase& c = GetParam();
  const std::string dir = PathOf("");
  c.prepare(dir);
  const std::string store = PathOf(c.storePath);
  const QByteArray before = FileBytes(store);

  QtRegistryFactory factory(store);
  auto registry = factory.Create();
  EXPECT_FALSE(registry->OpenKey("Corvane\\alice", true));
  EXPECT_EQ(registry->ReadString("calcType"), "");
  EXPECT_EQ(WriteFailure(*registry, "calcType"), "Failed to set data for 'calcType'");
  EXPECT_EQ(WriteFailure(*registry, "scfm"), "Failed to set data for 'scfm'");
  registry.reset();
  EXPECT_EQ(FileBytes(store), before);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, UnusableStore,
    ::testing::Values(
        UnusableCase{"DirectoryIsAFile", "blocked/registry.ini",
                     [](const std::string& dir) { WriteFileBytes(dir + "blocked", "x"); }},
        UnusableCase{"ParentOfDirectoryIsAFile", "blocked/brevanto/registry.ini",
                     [](const std::string& dir) { WriteFileBytes(dir + "blocked", "x"); }},
        UnusableCase{"StoreIsADirectory", "registry.ini",
                     [](const std::string& dir) {
                       ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir + "registry.ini")));
                     }},
        UnusableCase{"SectionWithoutItsBracket", "registry.ini",
                     [](const std::string& dir) {
                       WriteFileBytes(dir + "registry.ini",
                                      "[Corvane%255Calice\ncalcType=flow\nscfm=20.00\n");
                     }},
        UnusableCase{"LineWithoutEqualsSign", "registry.ini",
                     [](const std::string& dir) {
                       WriteFileBytes(dir + "registry.ini",
                                      "[Corvane%255Cbob]\ncalcType=pd\nhalf a line\n"
                                      "[Corvane%255Calice]\ncalcType=flow\n");
                     }},
        UnusableCase{"EmptyPath", "", [](const std::string&) {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Permissions do not hold back the superuser, so these run only for an ordinary user.
TEST_F(QtRegistryTest, UnreadableOrUnwritableFileOrDirectoryIsUnusable) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads and writes any file";
  const std::string store = PathOf("registry.ini");
  WriteFileBytes(store, "[Corvane%255Calice]\ncalcType=flow\n");
  const std::pair<std::string, mode_t> cases[] = {{store, 0200}, {store, 0400}, {PathOf(""), 0500}};
  for (const auto& [path, mode] : cases) {
    SCOPED_TRACE(path + " mode " + std::to_string(mode));
    struct stat original {};
    ASSERT_EQ(stat(path.c_str(), &original), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    QtRegistryFactory factory(store);
    auto registry = factory.Create();
    EXPECT_FALSE(registry->OpenKey("Corvane\\alice", true));
    EXPECT_EQ(registry->ReadString("calcType"), "");
    EXPECT_EQ(WriteFailure(*registry, "calcType"), "Failed to set data for 'calcType'");
    ASSERT_EQ(chmod(path.c_str(), original.st_mode & 07777), 0);
  }
  EXPECT_EQ(FileBytes(store), "[Corvane%255Calice]\ncalcType=flow\n");
}

// Values are stored when the key is closed; a store that went away meanwhile makes the close
// fail, naming the first value that was not stored.
TEST_F(QtRegistryTest, ClosingFailsNamingTheFirstUnstoredValueWhenTheStoreGoesAwayAfterOpening) {
  const std::string dir = PathOf("config/brevanto");
  QtRegistryFactory factory(dir + "/registry.ini");
  auto registry = factory.Create();
  ASSERT_TRUE(registry->OpenKey("Corvane\\alice", true));
  registry->WriteString("calcType", "cv");
  registry->WriteString("scfm", "1.00");
  ASSERT_TRUE(QDir(QString::fromStdString(dir)).removeRecursively());
  WriteFileBytes(dir, "not a directory");
  try {
    registry->CloseKey();
    ADD_FAILURE() << "closing must report the values it could not store";
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'calcType'");
  }
  EXPECT_NO_THROW(registry->CloseKey());  // nothing is left to store
}

TEST_F(QtRegistryTest, WrittenValuesReachTheFileWhenTheKeyIsClosedOrTheWrapperFreed) {
  const std::string store = PathOf("registry.ini");
  QtRegistryFactory factory(store);
  {
    auto registry = factory.Create();
    ASSERT_TRUE(registry->OpenKey("Corvane\\alice", true));
    registry->WriteString("calcType", "pd");
    registry->CloseKey();
    EXPECT_EQ(factory.Create()->OpenKey("Corvane\\alice", false), true);
    registry->OpenKey("Corvane\\alice", true);
    registry->WriteString("scfm", "2.00");
  }
  auto reader = factory.Create();
  ASSERT_TRUE(reader->OpenKey("Corvane\\alice", false));
  EXPECT_EQ(reader->ReadString("calcType"), "pd");
  EXPECT_EQ(reader->ReadString("scfm"), "2.00");
}

TEST_F(QtRegistryTest, OpeningAKeyCreatesTheStoreDirectory) {
  const std::string store = PathOf("a/b/c/registry.ini");
  QtRegistryFactory factory(store);
  auto registry = factory.Create();
  ASSERT_TRUE(registry->OpenKey("Corvane\\alice", true));
  EXPECT_TRUE(QDir(temp.path() + "/a/b/c").exists());
  registry->WriteString("calcType", "pd");
  registry.reset();
  ForceReparse(store);
  EXPECT_EQ(ReadBack(store, "Corvane\\alice", "calcType"), "pd");
}

// --- where the store lives -------------------------------------------------------------------

class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(std::vector<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  ~EnvironmentGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(QtRegistryTest, DefaultStoreIsInTheUsersConfigurationDirectory) {
  EnvironmentGuard guard({"XDG_CONFIG_HOME", "HOME"});
  const std::string home = PathOf("home");
  setenv("HOME", home.c_str(), 1);

  setenv("XDG_CONFIG_HOME", PathOf("xdg").c_str(), 1);
  EXPECT_EQ(QtRegistryFactory::DefaultStorePath(), PathOf("xdg/brevanto/registry.ini"));
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(QtRegistryFactory::DefaultStorePath(), home + "/.config/brevanto/registry.ini");
  // A relative directory would move the store with the working directory: it is not used.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(QtRegistryFactory::DefaultStorePath(), home + "/.config/brevanto/registry.ini");
  setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(QtRegistryFactory::DefaultStorePath(), home + "/.config/brevanto/registry.ini");

  setenv("XDG_CONFIG_HOME", PathOf("xdg").c_str(), 1);
  QtRegistryFactory factory;
  EXPECT_EQ(factory.StorePath(), PathOf("xdg/brevanto/registry.ini"));
  auto registry = factory.Create();
  ASSERT_TRUE(registry->OpenKey("Corvane\\alice", true));
  registry->WriteString("calcType", "flow");
  registry->CloseKey();
  EXPECT_TRUE(QFile::exists(temp.path() + "/xdg/brevanto/registry.ini"));
}

TEST_F(QtRegistryTest, ASaveThatChangesNothingLeavesTheFileAlone) {
  const std::string store = PathOf("registry.ini");
  QtRegistryFactory factory(store);
  auto save = [&](const std::string& scfm) {
    auto registry = factory.Create();
    ASSERT_TRUE(registry->OpenKey("Corvane\\alice", true));
    registry->WriteString("calcType", "cv");
    registry->WriteString("scfm", scfm);
    registry->CloseKey();
  };
  // Every store replaces the file with a new one, so its inode tells whether it was written.
  auto inode = [&] {
    struct stat st {};
    EXPECT_EQ(stat(store.c_str(), &st), 0);
    return st.st_ino;
  };
  save("20.00");
  const auto first = inode();
  save("20.00");
  EXPECT_EQ(inode(), first);
  save("");
  EXPECT_NE(inode(), first);
  auto reader = factory.Create();
  ASSERT_TRUE(reader->OpenKey("Corvane\\alice", false));
  EXPECT_EQ(reader->ReadString("scfm"), "");
  EXPECT_EQ(reader->ReadString("calcType"), "cv");
}

// --- several writers -------------------------------------------------------------------------

TEST_F(QtRegistryTest, TwoStoresOnOneFileWritingInTurnKeepEveryValue) {
  const std::string store = PathOf("registry.ini");
  QtRegistryFactory first(store), second(store);
  auto alice = first.Create();
  auto bob = second.Create();
  ASSERT_TRUE(alice->OpenKey("Corvane\\alice", true));
  ASSERT_TRUE(bob->OpenKey("Corvane\\bob", true));
  for (const char* name : kValueNames) {
    alice->WriteString(name, std::string("alice ") + name);
    bob->WriteString(name, std::string("bob ") + name);
  }
  alice.reset();
  bob.reset();
  ForceReparse(store);
  QSettings raw(QString::fromStdString(store), QSettings::IniFormat);
  EXPECT_EQ(raw.status(), QSettings::NoError);
  for (const char* name : kValueNames) {
    EXPECT_EQ(ReadBack(store, "Corvane\\alice", name), std::string("alice ") + name);
    EXPECT_EQ(ReadBack(store, "Corvane\\bob", name), std::string("bob ") + name);
  }
}

// The value written in round i: "i:" and i x's, so that a cut-off value shows.
std::string RoundValue(int round) {
  return std::to_string(round) + ":" + std::string(round, 'x');
}

bool IsRoundValue(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  const int round = std::atoi(text.substr(0, colon).c_str());
  return text.substr(colon + 1) == std::string(round, 'x');
}

// Saves the seven values `rounds` times, as the program does at exit.
bool SaveRounds(const std::string& store, const std::string& user, int rounds) {
  QtRegistryFactory factory(store);
  for (int round = 1; round <= rounds; ++round) {
    auto registry = factory.Create();
    if (!registry->OpenKey("Corvane\\" + user, true)) return false;
    for (const char* name : kValueNames) registry->WriteString(name, RoundValue(round));
  }
  return true;
}

// Runs the saves in a child process, as another copy of the program.
pid_t SaveRoundsInChild(const std::string& store, const std::string& user, int rounds) {
  const pid_t pid = fork();
  if (pid == 0) {
    bool ok = false;
    try {
      ok = SaveRounds(store, user, rounds);
    } catch (...) {
    }
    _exit(ok ? 0 : 1);
  }
  return pid;
}

int ExitCodeOf(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// What a reader finds in the file while another process saves: either no file yet or a whole
// one, never a cut-off or empty file.
std::string CheckWholeFile(const QByteArray& bytes) {
  if (bytes.isEmpty()) return "empty file";
  if (!bytes.endsWith('\n')) return "file cut off: " + bytes.toStdString();
  std::set<std::string> seen;
  bool first = true;
  for (const QByteArray& line : bytes.split('\n')) {
    if (line.isEmpty()) continue;
    if (first) {
      if (line != "[Corvane%255Calice]") return "unexpected first line " + line.toStdString();
      first = false;
      continue;
    }
    const auto equals = line.indexOf('=');
    if (equals < 0) return "line without value: " + line.toStdString();
    const std::string name = line.left(equals).toStdString();
    if (!seen.insert(name).second) return "value twice: " + name;
    if (!IsRoundValue(line.mid(equals + 1).toStdString()))
      return "cut-off value: " + line.toStdString();
  }
  return {};
}

TEST_F(QtRegistryTest, ReaderNeverSeesAHalfWrittenFileWhileAnotherProcessSaves) {
  const std::string store = PathOf("registry.ini");
  const int rounds = 25;
  const pid_t writer = SaveRoundsInChild(store, "alice", rounds);
  ASSERT_GT(writer, 0);
  int filesSeen = 0;
  std::string fault;
  int status = 0;
  while (waitpid(writer, &status, WNOHANG) == 0) {
    if (!QFile::exists(QString::fromStdString(store))) continue;
    const QByteArray bytes = FileBytes(store);
    if (bytes.isEmpty() && !QFile::exists(QString::fromStdString(store))) continue;
    ++filesSeen;
    if (fault.empty()) fault = CheckWholeFile(bytes);
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(fault, "");
  EXPECT_GT(filesSeen, 0);
  EXPECT_EQ(CheckWholeFile(FileBytes(store)), "");
  for (const char* name : kValueNames) {
    EXPECT_EQ(ReadBack(store, "Corvane\\alice", name), RoundValue(rounds));
  }
}

// Two copies of the program saving at the same time each keep their own key whole. Every save
// makes the file longer (the values grow each round), which lets QSettings, which notices
// another writer's file by its size and time stamp, always see it.
TEST_F(QtRegistryTest, TwoProcessesSavingAtOnceLoseNoValues) {
  const std::string store = PathOf("registry.ini");
  const int rounds = 12;
  const pid_t alice = SaveRoundsInChild(store, "alice", rounds);
  const pid_t bob = SaveRoundsInChild(store, "bob", rounds);
  ASSERT_GT(alice, 0);
  ASSERT_GT(bob, 0);
  EXPECT_EQ(ExitCodeOf(alice), 0);
  EXPECT_EQ(ExitCodeOf(bob), 0);

  QSettings raw(QString::fromStdString(store), QSettings::IniFormat);
  EXPECT_EQ(raw.status(), QSettings::NoError);
  for (const char* user : {"alice", "bob"}) {
    for (const char* name : kValueNames) {
      EXPECT_EQ(ReadBack(store, std::string("Corvane\\") + user, name), RoundValue(rounds))
          << user << " " << name;
    }
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(store + ".lock")));
}

}  // namespace
