#include "platform/os/QtRegistry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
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

// --- two copies closing at once --------------------------------------------------------------

using ValueSet = std::map<std::string, std::string>;

// What the store holds before both copies start, and what each copy has on screen when it ends:
// copy A switched to CV and typed 1.5 over the specific gravity, copy B typed 90 over the inlet
// pressure and emptied the flow.
const ValueSet kBefore{{"calcType", "flow"}, {"scfm", "20.00"}, {"cv", ""},        {"sg", "1.00"},
                       {"psi", "100.00"},    {"degf", "70.00"}, {"pdpsi", "10.00"}};
ValueSet With(ValueSet set, const ValueSet& changes) {
  for (const auto& [name, text] : changes) set[name] = text;
  return set;
}
const ValueSet kCopyA = With(kBefore, {{"calcType", "cv"}, {"sg", "1.5"}});
const ValueSet kCopyB = With(kBefore, {{"psi", "90"}, {"scfm", ""}});

// The save at exit: the seven values in the program's order.
void SaveSet(Registry& registry, const ValueSet& set) {
  for (const char* name : kValueNames) registry.WriteString(name, set.at(name));
}

// The bytes a store holds after one save of `set` over a store holding `before`, made in a
// directory of its own so that no other store's file is touched.
QByteArray StoreBytesAfter(const std::string& dir, const std::optional<ValueSet>& before,
                           const ValueSet& set) {
  QDir().mkpath(QString::fromStdString(dir));
  const std::string store = dir + "/registry.ini";
  QtRegistryFactory factory(store);
  for (const ValueSet* s : {before ? &*before : nullptr, &set}) {
    if (s == nullptr) continue;
    auto registry = factory.Create();
    EXPECT_TRUE(registry->OpenKey("Corvane\\alice", true));
    SaveSet(*registry, *s);
    registry->CloseKey();
  }
  return FileBytes(store);
}

// A pipe used as a one-shot signal between processes: closing the writing end wakes every
// reader at once.
struct Gate {
  int fds[2] = {-1, -1};
  Gate() { EXPECT_EQ(pipe(fds), 0); }
  ~Gate() {
    CloseRead();
    Open();
  }
  void Open() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  void CloseRead() {
    if (fds[0] >= 0) close(fds[0]);
    fds[0] = -1;
  }
  void Wait() const {
    char c;
    while (read(fds[0], &c, 1) > 0) {
    }
  }
};

// One copy of the program ending: it waits for `start`, opens the user's key, optionally
// reports that it has done so through `opened` and waits for `proceed`, writes its seven values
// and closes the key. Its report, written to `report`, is the store's bytes as it finds them
// right after its own save.
pid_t CopyEndingInChild(const std::string& store, const ValueSet& set, const Gate& start,
                        Gate* opened, const Gate* proceed, const std::string& report) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Only the parent opens the gates this copy waits for.
  close(start.fds[1]);
  if (proceed != nullptr) close(proceed->fds[1]);
  bool ok = false;
  try {
    start.Wait();
    QtRegistryFactory factory(store);
    auto registry = factory.Create();
    if (registry->OpenKey("Corvane\\alice", true)) {
      if (opened != nullptr) opened->Open();
      if (proceed != nullptr) proceed->Wait();
      SaveSet(*registry, set);
      registry->CloseKey();
      QFile out(QString::fromStdString(report));
      ok = out.open(QIODevice::WriteOnly) && out.write(FileBytes(store)) >= 0;
    }
  } catch (...) {
  }
  _exit(ok ? 0 : 1);
}

class TwoCopiesEnding : public QtRegistryTest {
 protected:
  void SetUp() override {
    QtRegistryTest::SetUp();
    before = StoreBytesAfter(PathOf("ref/before"), std::nullopt, kBefore);
    afterA = StoreBytesAfter(PathOf("ref/a"), kBefore, kCopyA);
    afterB = StoreBytesAfter(PathOf("ref/b"), kBefore, kCopyB);
    ASSERT_NE(afterA, afterB);
  }
  // "A", "B", or the bytes themselves when they are neither copy's complete set.
  std::string Whose(const QByteArray& bytes) const {
    if (bytes == afterA) return "A";
    if (bytes == afterB) return "B";
    return bytes.toStdString();
  }
  QByteArray before, afterA, afterB;
};

// Both copies end at the same moment, round after round. Afterwards the store holds exactly one
// copy's seven values, and it is the copy that saved last: the copy whose set stayed found its
// own set right after its save (the copy that saved first may have found either).
TEST_F(TwoCopiesEnding, TheStoreHoldsTheWholeSetOfTheCopyThatSavedLast) {
  const int rounds = 24;
  int mixed = 0;
  std::string firstMixture;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string dir = PathOf("round" + std::to_string(round));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
    const std::string store = dir + "/registry.ini";
    WriteFileBytes(store, before);
    Gate start;
    const pid_t a = CopyEndingInChild(store, kCopyA, start, nullptr, nullptr, dir + "/a.seen");
    const pid_t b = CopyEndingInChild(store, kCopyB, start, nullptr, nullptr, dir + "/b.seen");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    start.Open();
    EXPECT_EQ(ExitCodeOf(a), 0);
    EXPECT_EQ(ExitCodeOf(b), 0);
    const std::string final = Whose(FileBytes(store));
    if (final != "A" && final != "B") {
      ++mixed;
      if (firstMixture.empty()) firstMixture = final;
      continue;
    }
    const std::string seenByA = Whose(FileBytes(dir + "/a.seen"));
    const std::string seenByB = Whose(FileBytes(dir + "/b.seen"));
    EXPECT_EQ(final == "A" ? seenByA : seenByB, final);
    EXPECT_TRUE(seenByA == "A" || seenByA == "B") << seenByA;
    EXPECT_TRUE(seenByB == "A" || seenByB == "B") << seenByB;
  }
  EXPECT_EQ(mixed, 0) << "of " << rounds << " rounds; the first mixture:\n" << firstMixture;
}

// The order forced: copy B has opened the key (and so read the store) before copy A saves, and
// saves after it. B's whole set must win, also the values B did not change.
TEST_F(TwoCopiesEnding, ACopyThatOpenedBeforeTheOtherSavedStillLeavesItsWholeSet) {
  const std::string store = PathOf("registry.ini");
  WriteFileBytes(store, before);
  Gate start, bOpened, bProceeds, none;
  none.Open();
  const pid_t b = CopyEndingInChild(store, kCopyB, start, &bOpened, &bProceeds, PathOf("b.seen"));
  ASSERT_GT(b, 0);
  bOpened.Open();  // the parent keeps no writing end, so only the child's close wakes it
  start.Open();
  bOpened.Wait();
  const pid_t a = CopyEndingInChild(store, kCopyA, none, nullptr, nullptr, PathOf("a.seen"));
  ASSERT_GT(a, 0);
  EXPECT_EQ(ExitCodeOf(a), 0);
  EXPECT_EQ(Whose(FileBytes(store)), "A");
  bProceeds.Open();
  EXPECT_EQ(ExitCodeOf(b), 0);
  EXPECT_EQ(Whose(FileBytes(store)), "B");
}

// --- what killed saves leave behind ----------------------------------------------------------

// A lock file as a process leaves it that dies while holding it: QLockFile's own file, naming a
// process that no longer runs.
void LeaveLockOfDeadProcess(const std::string& path) {
  const pid_t pid = fork();
  if (pid == 0) {
    QLockFile lock(QString::fromStdString(path));
    _exit(lock.tryLock(0) ? 0 : 1);  // _exit runs no destructor: the lock file stays
  }
  ASSERT_EQ(ExitCodeOf(pid), 0);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));
}

// The names in a directory, sorted and separated by blanks.
std::string DirectoryEntries(const std::string& dir) {
  return QDir(QString::fromStdString(dir))
      .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name)
      .join(' ')
      .toStdString();
}

// A save killed at the wrong moment leaves its lock file (naming the dead process, or still
// empty when it died right after making it), the lock QLockFile takes while removing a stale
// lock, or a temporary copy of the store that was about to be renamed over it. The next save
// takes the lock over at once and removes all of it, and nothing of the user's that merely looks
// similar.
TEST_F(QtRegistryTest, ASaveRemovesWhatKilledSavesLeftBesideTheStore) {
  const std::string store = PathOf("registry.ini");
  const QStringList usersOwn{"registry.ini.ABCDEF", "registry.ini.Backup", "registry.ini.backup",
                             "registry.ini.bak", "registry.ini.old123"};
  for (const bool emptyLock : {false, true}) {
    SCOPED_TRACE(emptyLock ? "empty lock file" : "lock file of a dead process");
    WriteFileBytes(store, "[Corvane%255Calice]\ncalcType=pd\n");
    if (emptyLock) {
      WriteFileBytes(store + ".lock", "");
      ForceReparse(store + ".lock");  // made long ago
    } else {
      LeaveLockOfDeadProcess(store + ".lock");
    }
    LeaveLockOfDeadProcess(store + ".lock.rmlock");
    for (const char* copy : {"registry.ini.QtSvEa", "registry.ini.kWmpBZ"}) {
      WriteFileBytes(PathOf(copy), "[Corvane%255Calice]\ncalcType=flow\n");
    }
    for (const QString& name : usersOwn) WriteFileBytes(PathOf(name.toStdString()), "mine");

    QtRegistryFactory factory(store);
    auto registry = factory.Create();
    ASSERT_TRUE(registry->OpenKey("Corvane\\alice", true));
    registry->WriteString("calcType", emptyLock ? "cv" : "flow");
    EXPECT_NO_THROW(registry->CloseKey());

    EXPECT_EQ(DirectoryEntries(PathOf("")), "registry.ini " + usersOwn.join(' ').toStdString());
    for (const QString& name : usersOwn) EXPECT_EQ(FileBytes(PathOf(name.toStdString())), "mine");
    ForceReparse(store);
    EXPECT_EQ(ReadBack(store, "Corvane\\alice", "calcType"), emptyLock ? "cv" : "flow");
  }
}

// Saves killed at random moments, each followed by an ordinary save: the store is always whole
// and ends up alone in its directory.
TEST_F(QtRegistryTest, AfterSavesKilledMidwayTheNextSaveLeavesOnlyTheStore) {
  const std::string store = PathOf("registry.ini");
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t saver = fork();
    if (saver == 0) {
      SaveRounds(store, "alice", 100000);
      _exit(0);
    }
    ASSERT_GT(saver, 0);
    usleep(static_cast<useconds_t>(2000 * round));
    kill(saver, SIGKILL);
    ASSERT_EQ(waitpid(saver, nullptr, 0), saver);
    if (QFile::exists(QString::fromStdString(store))) {
      EXPECT_EQ(CheckWholeFile(FileBytes(store)), "");
    }
    // Two saves at least: a save that changes no value leaves the directory alone, and the
    // killed one may have stored the very values of the first.
    ASSERT_TRUE(SaveRounds(store, "alice", round + 1));
    EXPECT_EQ(DirectoryEntries(PathOf("")), "registry.ini");
    EXPECT_EQ(CheckWholeFile(FileBytes(store)), "");
  }
}

// --- a store behind a symbolic link ----------------------------------------------------------

// Users who keep their configuration elsewhere link the store's path to their own file there.
struct LinkCase {
  const char* label;
  const char* target;  // what the link says, relative to the link's directory or absolute
  const char* file;    // the file the links lead to, relative to the temporary directory
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }
};

class LinkedStore : public QtRegistryTest, public ::testing::WithParamInterface<LinkCase> {};

// The key opens, and a save replaces the file the links lead to with a new one (a rename, so the
// file is never half written); the link stays the link it was.
TEST_P(LinkedStore, SavesIntoTheFileTheLinkLeadsToAndKeepsTheLink) {
  const LinkCase& c = GetParam();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PathOf("config/brevanto"))));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PathOf("dotfiles/brevanto"))));
  const std::string link = PathOf("config/brevanto/registry.ini");
  const std::string file = PathOf(c.file);
  const bool existed = std::string(c.label) != "ToAFileNotYetMade";
  if (existed) WriteFileBytes(file, "[Corvane%255Calice]\ncalcType=pd\nsg=0.50\n");
  if (std::string(c.label) == "ThroughTwoLinks") {
    ASSERT_EQ(symlink("brevanto/registry.ini", PathOf("dotfiles/next").c_str()), 0);
  }
  ASSERT_EQ(symlink(c.target, link.c_str()), 0);
  struct stat before {};
  if (existed) {
    ASSERT_EQ(stat(file.c_str(), &before), 0);
  }

  QtRegistryFactory factory(link);
  auto registry = factory.Create();
  ASSERT_TRUE(registry->OpenKey("Corvane\\alice", true));
  EXPECT_EQ(registry->ReadString("calcType"), existed ? "pd" : "");
  registry->WriteString("calcType", "flow");
  registry->WriteString("scfm", "20.00");
  EXPECT_NO_THROW(registry->CloseKey());

  char linkText[4096] = {};
  ASSERT_GT(readlink(link.c_str(), linkText, sizeof linkText - 1), 0);
  EXPECT_STREQ(linkText, c.target);
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  if (existed) {
    EXPECT_NE(after.st_ino, before.st_ino);
  }
  ForceReparse(file);
  EXPECT_EQ(ReadBack(file, "Corvane\\alice", "calcType"), "flow");
  EXPECT_EQ(ReadBack(file, "Corvane\\alice", "scfm"), "20.00");
  EXPECT_EQ(ReadBack(file, "Corvane\\alice", "sg"), existed ? "0.50" : "");
  // Nothing was made beside the link, and nothing is left beside the file.
  EXPECT_EQ(DirectoryEntries(PathOf("config/brevanto")), "registry.ini");
  EXPECT_EQ(DirectoryEntries(PathOf("dotfiles/brevanto")), "registry.ini");
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedStore,
    ::testing::Values(LinkCase{"Relative", "../../dotfiles/brevanto/registry.ini",
                               "dotfiles/brevanto/registry.ini"},
                      LinkCase{"ThroughTwoLinks", "../../dotfiles/next",
                               "dotfiles/brevanto/registry.ini"},
                      LinkCase{"ToAFileNotYetMade", "../../dotfiles/brevanto/registry.ini",
                               "dotfiles/brevanto/registry.ini"}),
    [](const auto& info) { return std::string(info.param.label); });

// A link that leads to something that is not a store of the user's: the key does not open,
// every write fails as designed, and neither the link nor what it leads to is changed.
struct BadLinkCase {
  const char* label;
  // Makes what the link leads to inside `dir` and gives the link's text.
  std::function<std::string(const std::string& dir)> prepare;
  bool needsSuperuser = false;
  friend void PrintTo(const BadLinkCase& c, std::ostream* os) { *os << c.label; }
};

class BadlyLinkedStore : public QtRegistryTest,
                         public ::testing::WithParamInterface<BadLinkCase> {};

TEST_P(BadlyLinkedStore, OpensNoKeyAndLeavesLinkAndTargetAlone) {
  const BadLinkCase& c = GetParam();
  if (c.needsSuperuser && geteuid() != 0) {
    GTEST_SKIP() << "only the superuser can make a file that belongs to another user";
  }
  const std::string dir = PathOf("");
  const std::string target = c.prepare(dir);
  const std::string link = PathOf("registry.ini");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  const std::string resolved = target[0] == '/' ? target : dir + target;
  struct stat before {};
  const bool targetExists = lstat(resolved.c_str(), &before) == 0;
  const std::string entries = DirectoryEntries(dir);

  QtRegistryFactory factory(link);
  auto registry = factory.Create();
  EXPECT_FALSE(registry->OpenKey("Corvane\\alice", true));
  EXPECT_EQ(registry->ReadString("calcType"), "");
  EXPECT_EQ(WriteFailure(*registry, "calcType"), "Failed to set data for 'calcType'");
  EXPECT_NO_THROW(registry->CloseKey());
  registry.reset();

  char linkText[4096] = {};
  ASSERT_GT(readlink(link.c_str(), linkText, sizeof linkText - 1), 0);
  EXPECT_EQ(std::string(linkText), target);
  struct stat after {};
  ASSERT_EQ(lstat(resolved.c_str(), &after) == 0, targetExists);
  if (targetExists) {
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_size, before.st_size);
  }
  EXPECT_EQ(DirectoryEntries(dir), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Links, BadlyLinkedStore,
    ::testing::Values(
        BadLinkCase{"ToAFileOfAnotherFormat",
                    [](const std::string& dir) {
                      WriteFileBytes(dir + "notes.txt", "shopping list\nmilk\n");
                      return std::string("notes.txt");
                    }},
        BadLinkCase{"ToAFifo",
                    [](const std::string& dir) {
                      EXPECT_EQ(mkfifo((dir + "pipe").c_str(), 0600), 0);
                      return std::string("pipe");
                    }},
        BadLinkCase{"ToDevNull", [](const std::string&) { return std::string("/dev/null"); }},
        BadLinkCase{"ToADirectory",
                    [](const std::string& dir) {
                      EXPECT_TRUE(QDir().mkpath(QString::fromStdString(dir + "folder")));
                      return std::string("folder");
                    }},
        BadLinkCase{"ToItself", [](const std::string&) { return std::string("registry.ini"); }},
        BadLinkCase{"ToAFileInAMissingDirectory",
                    [](const std::string&) { return std::string("missing/registry.ini"); }},
        BadLinkCase{"ToAnotherUsersStore",
                    [](const std::string& dir) {
                      const std::string file = dir + "theirs.ini";
                      WriteFileBytes(file, "[Corvane%255Calice]\ncalcType=pd\n");
                      EXPECT_EQ(chown(file.c_str(), 65534, 65534), 0);
                      EXPECT_EQ(chmod(file.c_str(), 0666), 0);
                      return std::string("theirs.ini");
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.label); });
}  // namespace
