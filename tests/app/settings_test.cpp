/*
 * Checks Settings loading and saving over a temporary HTML.INI, and two helpers: ComCtlWarningDue
 * with its version parsing, and the Windows-style file mask matcher. LoadSettings reads the
 * [Einstellungen] keys, taking a list of stored options with their defaults. SaveClosingState
 * writes the window position and option flags while leaving other keys and sections in place.
 */
#include "app/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/comctl_check.h"
#include "app/file_mask.h"
#include "support/temp_dir.h"

namespace trelvik::app {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteFile;

// The four options the desktop program keeps, with their defaults.
constexpr StoredOption kOptions[] = {
    {"Backup", 1}, {"Vorschau", 1}, {"NoComment", 0}, {"NoPre", 0}};

TEST(SettingsTest, DefaultsWithoutAFile) {
  TempDir dir;
  Settings settings = LoadSettings(dir.file("HTML.INI"), kOptions);
  EXPECT_EQ(settings.comCtlWarning, 1);
  EXPECT_EQ(settings.winX, -1);
  EXPECT_EQ(settings.winY, -1);
  // Options come back in the order of kOptions, each at its default when no file exists.
  EXPECT_EQ(settings.options, (std::vector<int>{1, 1, 0, 0}));
  EXPECT_FALSE(settings.pluginsDisabled());
}

TEST(SettingsTest, ReadsEveryKeyAndOnlyNoDllOneDisablesPlugins) {
  TempDir dir;
  const std::string ini = dir.file("HTML.INI");
  // Keys differ in case and padding, and the values reuse the ParseProfileInt rules, so
  // "NoPre=12abc" gives 12 and "NoComment=-0" gives 0.
  WriteFile(ini,
            "[einstellungen]\r\ncomctlwarning=0\r\nWIN_X= 12 \r\nWin_Y=+7\r\nBackup=5\r\n"
            "Vorschau=0\r\nNoComment=-0\r\nNoPre=12abc\r\nnoDLL=5\r\n");
  Settings settings = LoadSettings(ini, kOptions);
  EXPECT_EQ(settings.comCtlWarning, 0);
  EXPECT_EQ(settings.winX, 12);
  EXPECT_EQ(settings.winY, 7);
  EXPECT_EQ(settings.options, (std::vector<int>{5, 0, 0, 12}));
  // noDLL=5 is nonzero yet leaves plugins enabled; only the value 1 disables them, as the next
  // file shows.
  EXPECT_FALSE(settings.pluginsDisabled());
  WriteFile(ini, "[Einstellungen]\nnoDLL=1\n");
  EXPECT_TRUE(LoadSettings(ini).pluginsDisabled());
}

TEST(SettingsTest, ClosingWritesSixKeysAndKeepsPluginLines) {
  TempDir dir;
  const std::string ini = dir.file("HTML.INI");
  WriteFile(ini,
            "[Einstellungen]\r\nComCtlWarning=0\r\nnoDLL=2\r\nBackup=1\r\n[PlugIn07]\r\n"
            "Zuletzt=/home/x\r\n");
  // The closing state holds Win_X, Win_Y and one flag per option, false written as 0 and true as
  // 1; Backup already exists and is overwritten in place, and the other five keys are appended in
  // the order given at the end of the section, before [PlugIn07], with the file's CRLF breaks.
  ASSERT_TRUE(SaveClosingState(
      ini,
      {-30, 250, {{"Backup", false}, {"Vorschau", true}, {"NoComment", true}, {"NoPre", false}}}));
  EXPECT_EQ(ReadAll(ini),
            "[Einstellungen]\r\nComCtlWarning=0\r\nnoDLL=2\r\nBackup=0\r\nWin_X=-30\r\n"
            "Win_Y=250\r\nVorschau=1\r\nNoComment=1\r\nNoPre=0\r\n[PlugIn07]\r\n"
            "Zuletzt=/home/x\r\n");
  // ComCtlWarning is already 0 here, and the call must still report success and keep it 0.
  ASSERT_TRUE(SilenceComCtlWarning(ini));
  EXPECT_EQ(LoadSettings(ini).comCtlWarning, 0);
}

TEST(SettingsTest, StartDirIsTheCurrentDirectoryOfAnyLength) {
  TempDir dir;
  std::filesystem::path deep = dir.path();
  // Eight 40-character components add 328 characters plus separators, so the path passes the 300
  // checked below.
  for (int i = 0; i < 8; ++i) deep /= std::string(40, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(deep);
  const std::string startDir = CurrentStartDir();
  std::filesystem::current_path(before);
  EXPECT_GT(startDir.size(), 300u);
  // The result is the canonical path with a trailing slash, so a file name can be appended
  // directly, as the next line does.
  EXPECT_EQ(startDir, std::filesystem::canonical(deep).string() + "/");
  ASSERT_TRUE(SaveClosingState(startDir + "HTML.INI", {1, 2, {{"Backup", true}}}));
  EXPECT_EQ(LoadSettings(startDir + "HTML.INI").winY, 2);
}

// A warning is due only when the warning value is exactly 1 and the version is below 4.72,
// compared by major and then minor: 3.99 counts as older and 5.0 does not, and the values 0, 2 and
// -1 never warn.
TEST(ComCtlCheckTest, WarnsOnlyWhenEnabledAndOlderThan4_72) {
  struct Case {
    int warning;
    ComCtlVersion version;
    bool due;
  } cases[] = {
      {1, {4, 71}, true}, {1, {4, 72}, false}, {1, {3, 99}, true},
      {1, {5, 0}, false}, {1, {0, 0}, true},   {0, {0, 0}, false},
      {2, {4, 0}, false}, {-1, {1, 0}, false}, {1, {6, 4}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComCtlWarningDue(c.warning, c.version), c.due)
        << c.warning << " " << c.version.major << "." << c.version.minor;
  }
  EXPECT_EQ(ParseComCtlVersion("6.4.2").major, 6);
  EXPECT_EQ(ParseComCtlVersion("6.4.2").minor, 4);
  EXPECT_EQ(ParseComCtlVersion("4.71").minor, 71);
  EXPECT_TRUE(IsOutdatedComCtl(ParseComCtlVersion("")));  // no version: 0.0
}

TEST(FileMaskTest, MatchesAsTheWindowsFileSearch) {
  // Masks compare case-insensitively: "*.*" also matches README, which has no dot, and "*.htm"
  // matches ".htm" but not "x.htm.bak" or "e.htmlx".
  const std::vector<std::string> html = {"*.htm", "*.html", "*.shtml"};
  struct Case {
    const char* name;
    bool inHtml;
    bool inAll;
  } cases[] = {
      {"index.htm", true, true},  {"INDEX.HTM", true, true}, {"a.html", true, true},
      {"b.shtml", true, true},    {"c.txt", false, true},    {"README", false, true},
      {"x.htm.bak", false, true}, {".htm", true, true},      {"d.HtMl", true, true},
      {"e.htmlx", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesAnyFileMask(c.name, html), c.inHtml) << c.name;
    EXPECT_EQ(MatchesAnyFileMask(c.name, {"*.*"}), c.inAll) << c.name;
  }
  EXPECT_TRUE(MatchesFileMask("PLUGIN01.so", "plugin??.so"));
  EXPECT_FALSE(MatchesFileMask("PLUGIN1.so", "plugin??.so"));
  // A trailing ".*" also matches a name with no dot at all.
  EXPECT_TRUE(MatchesFileMask("notes", "notes.*"));
  // Fifty stars against a 5001-character name that cannot match must still return false within the
  // test run, so repeated stars cannot be allowed to backtrack exponentially.
  EXPECT_FALSE(MatchesFileMask(std::string(5000, 'a') + "b", std::string(50, '*') + "c"));
}

}  // namespace
}  // namespace trelvik::app
