/*
 * Checks the plug-in file mask and the discovery that uses it. MatchesFileMask compares
 * case-insensitively, lets each "?" take one character or nothing, and never lets a "?" take the
 * dot. FindPluginFiles returns every matching directory entry, files and folders alike, sorted by
 * SortPluginFileNames.
 */
#include "plugins/plugin_file_mask.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "plugin_test_dir.h"
#include "plugins/plugin_discovery.h"

namespace trelvik::plugins {
namespace {

// One file name and whether the mask from PluginFileMask() should accept it.
struct MaskCase {
  const char* name;
  bool matches;
};

// The name is streamed into each failing expectation, so a failure names the case that broke.
TEST(PluginFileMask, MatchesAsTheWindowsSearchDoes) {
  const MaskCase cases[] = {
      {"PLUGIN01.so", true},
      {"plugin01.so", true},  // case is ignored
      {"PlugIn0a.SO", true},
      {"PLUGIN1.so", true},                 // the second "?" matches nothing before the dot
      {"PLUGIN.so", true},                  // both match nothing
      {"PLUGIN\xC3\xA4\xC3\xB6.so", true},  // one UTF-8 character per "?"
      {"PLUGIN\xE4\xF6.so", true},          // single 8-bit characters
      {"PLUGIN-_.so", true},
      {"PLUGIN001.so", false},  // three characters
      {"PLUGIN\xC3\xA4\xC3\xB6\xC3\xBC.so", false},
      {"PLUGIN01.so.1", false},
      {"PLUGIN01.so~", false},
      {"PLUGIN01.dll", false},
      {"PLUGIN01.s", false},
      {"PLUGIN01so", false},
      {"PLUGIN01", false},
      {"PLUGIN.1.so", false},  // a "?" never eats the dot
      {"PLUGIN..so", false},
      {"XPLUGIN01.so", false},
      {"PLUGI01.so", false},
      {"", false},
  };
  for (const MaskCase& c : cases) {
    EXPECT_EQ(MatchesFileMask(PluginFileMask(), c.name), c.matches) << c.name;
  }
}

TEST(PluginFileMask, QuestionMarkAtEndOfNameMatchesNothing) {
  EXPECT_TRUE(MatchesFileMask("AB??", "AB"));
  EXPECT_TRUE(MatchesFileMask("AB??", "ABC"));
  EXPECT_FALSE(MatchesFileMask("AB??", "ABCDE"));
  EXPECT_FALSE(MatchesFileMask("AB?D", "AB.D"));
}

// readme.txt, PLUGIN03.dll and PLUGIN001.so fail the mask, while the folder PLUGIN04.so is kept.
// The order ignores case and compares character by character: "plugin04.so" comes before
// "plugin1.so" because '0' < '1', and "plugin1.so" before "plugin10.so" because '.' sorts below
// '0'.
TEST(PluginDiscovery, FindsMatchingEntriesOfEveryKindInNameOrder) {
  testing::PluginTestDir dir;
  for (const char* name : {"plugin02.so", "PLUGIN10.so", "PLUGIN01.so", "PLUGIN1.so", "readme.txt",
                           "PLUGIN03.dll", "PLUGIN001.so"}) {
    dir.AddFile(name, "x");
  }
  dir.AddDirectory("PLUGIN04.so");
  const std::vector<std::string> expected = {"PLUGIN01.so", "plugin02.so", "PLUGIN04.so",
                                             "PLUGIN1.so", "PLUGIN10.so"};
  EXPECT_EQ(FindPluginFiles(dir.path()), expected);
}

// A directory that cannot be read yields an empty list, not an error.
TEST(PluginDiscovery, MissingDirectoryGivesNothing) {
  EXPECT_TRUE(FindPluginFiles("/nonexistent/trelvik/dir").empty());
}

// Names equal apart from case are put in byte order, so upper case comes first: 'L' < 'l' puts
// PLUGIN01.so before Plugin01.so, and 'P' < 'p' puts Plugin01.so before plugin01.so, whatever the
// input order.
TEST(PluginDiscovery, NamesDifferingOnlyInCaseKeepAStableOrder) {
  std::vector<std::string> names = {"plugin01.so", "PLUGIN02.so", "PLUGIN01.so", "Plugin01.so"};
  SortPluginFileNames(names);
  const std::vector<std::string> expected = {"PLUGIN01.so", "Plugin01.so", "plugin01.so",
                                             "PLUGIN02.so"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace trelvik::plugins
