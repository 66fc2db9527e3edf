/*
 * Checks where the program keeps its per-user folder and how it enters it. UserStartDir builds the
 * folder from an XDG base or from HOME, and TakeUserDirOption strips the --user-dir switch from
 * the arguments. EnterStartDir creates any missing folders, changes into the result and returns an
 * errno value.
 */
#include "app/start_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"

namespace trelvik::app {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(StartDirectoryTest, UserFolderFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An absolute xdg value wins and loses any trailing slash, while an unset, empty or relative one
  // falls back to home plus ".config"; a root base gives "/trelvik", not "//trelvik".
  const Case cases[] = {
      {"/x/conf", "/home/u", "/x/conf/trelvik"},
      {"/x/conf/", "/home/u", "/x/conf/trelvik"},
      {nullptr, "/home/u", "/home/u/.config/trelvik"},
      {"", "/home/u/", "/home/u/.config/trelvik"},
      {"relative/conf", "/home/u", "/home/u/.config/trelvik"},  // not absolute: ignored
      {"/", "/home/u", "/trelvik"},
      {nullptr, "/", "/.config/trelvik"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UserStartDir(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " / " << c.home;
  // Without HOME the password database's home directory stands in.
  const std::string fallback = UserStartDir(nullptr, nullptr);
  ASSERT_FALSE(fallback.empty());
  EXPECT_EQ(fallback.front(), '/');
  EXPECT_TRUE(fallback.ends_with("/.config/trelvik"));
}

TEST(StartDirectoryTest, TakesEveryUserDirOptionAndKeepsTheRest) {
  // Both exact "--user-dir" entries are removed and the call returns true, while "--user-dirx"
  // only shares a prefix and stays, so a second call finds nothing.
  std::vector<std::string> args{"--user-dir", "a.htm", "--user-dir", "--user-dirx"};
  EXPECT_TRUE(TakeUserDirOption(args));
  EXPECT_EQ(args, (std::vector<std::string>{"a.htm", "--user-dirx"}));
  EXPECT_FALSE(TakeUserDirOption(args));
}

class EnterStartDirTest : public ::testing::Test {
 protected:
  // The current directory is saved and restored because EnterStartDir changes it for the whole
  // process.
  void SetUp() override { previous_ = std::filesystem::current_path(); }
  void TearDown() override { std::filesystem::current_path(previous_); }
  std::filesystem::path previous_;
  TempDir temp_;
};

TEST_F(EnterStartDirTest, CreatesTheMissingFoldersPrivatelyAndEntersThem) {
  const std::string dir = temp_.file("conf/deep/trelvik");
  ASSERT_EQ(EnterStartDir(dir), 0);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir));
  for (const std::string& created : {temp_.file("conf"), dir}) {
    struct stat info {};
    ASSERT_EQ(::stat(created.c_str(), &info), 0);
    // Both the intermediate and the final folder must be created with mode 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << created;
  }
  // A second start finds the folder and keeps what is in it.
  WriteFile(dir + "/HTML.INI", "[Einstellungen]\nBackup=0\n");
  std::filesystem::current_path(previous_);
  // On the second call the folder exists, and the call must still succeed and keep the earlier
  // file, which is found by a relative path.
  ASSERT_EQ(EnterStartDir(dir), 0);
  EXPECT_TRUE(std::filesystem::exists("HTML.INI"));
}

TEST_F(EnterStartDirTest, AFileInTheWayIsReportedAndTheDirectoryStays) {
  WriteFile(temp_.file("conf"), "not a folder");
  // A regular file on the path, as a parent or as the last component, gives ENOTDIR, an empty path
  // gives ENOENT, and no failure changes the current directory.
  EXPECT_EQ(EnterStartDir(temp_.file("conf/trelvik")), ENOTDIR);
  WriteFile(temp_.file("trelvik"), "not a folder");
  EXPECT_EQ(EnterStartDir(temp_.file("trelvik")), ENOTDIR);
  EXPECT_EQ(EnterStartDir(""), ENOENT);
  EXPECT_EQ(std::filesystem::current_path(), previous_);
}

}  // namespace
}  // namespace trelvik::app
