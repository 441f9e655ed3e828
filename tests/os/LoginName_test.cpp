/*
 * Checks the login name service against the system's user database, first in the environment as it
 * is and then with misleading variables set.
 */
#include "platform/os/LoginName.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

namespace {

// The name comes from the user database entry of the effective user, whatever LOGNAME or USER
// say.
TEST(PosixLoginName, IsTheEffectiveUsersNameFromTheUserDatabase) {
  const passwd* entry = getpwuid(geteuid());
  ASSERT_NE(entry, nullptr) << "the effective user has no entry in the user database";
  // Copied at once, because getpwuid returns static storage that a later lookup may overwrite.
  const std::string expected = entry->pw_name;
  ASSERT_FALSE(expected.empty());

  platform::PosixLoginName service;
  EXPECT_EQ(service.LoginName(), expected);
}

TEST(PosixLoginName, IgnoresTheEnvironment) {
  const passwd* entry = getpwuid(geteuid());
  ASSERT_NE(entry, nullptr);
  const std::string expected = entry->pw_name;
  // Built from the real name, so it is sure to differ from it.
  const std::string impostor = expected + "-impostor";
  ASSERT_EQ(setenv("LOGNAME", impostor.c_str(), 1), 0);
  ASSERT_EQ(setenv("USER", impostor.c_str(), 1), 0);

  platform::PosixLoginName service;
  EXPECT_EQ(service.LoginName(), expected);
}

}  // namespace
