// The sample plug-in of the examples folder, loaded like any plug-in: it
// counts the program's starts in its own section of HTML.INI and leaves the
// rest of the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "plugin_test_dir.h"
#include "plugins/plugin_host.h"

#ifdef TRELVIK_SAMPLE_PLUGIN

namespace trelvik::plugins {
namespace {

// Reads the whole file as raw bytes, so line ends are compared exactly as they were written.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loads exactly one plug-in and takes it through one program start: program info, then create and
// close with null arguments. The tests below see each call raise the stored count by one.
void RunOnce(const testing::PluginTestDir& dir) {
  PluginHost host(false, dir.iniPath());
  host.LoadPlugins(dir.path());
  ASSERT_EQ(host.PluginCount(), 1);
  host.BroadcastProgramInfo();
  host.BroadcastDoCreate(nullptr);
  host.BroadcastDoClose(nullptr);
}

TEST(SamplePlugin, CountsStartsInItsOwnSection) {
  testing::PluginTestDir dir;
  std::filesystem::copy_file(TRELVIK_SAMPLE_PLUGIN, dir.path() + "PLUGIN01.so");
  // The CRLF line ends of an existing file must come back byte for byte. The plug-in's section is
  // appended after the existing sections.
  const std::string settings = "[Einstellungen]\r\nWin_X=12\r\nBackup=0\r\n";
  dir.AddFile("HTML.INI", settings);
  RunOnce(dir);
  EXPECT_EQ(ReadFile(dir.iniPath()), settings + "[Beispiel-PlugIn]\r\nProgrammstarts=1\r\n");
  RunOnce(dir);
  RunOnce(dir);
  EXPECT_EQ(ReadFile(dir.iniPath()), settings + "[Beispiel-PlugIn]\r\nProgrammstarts=3\r\n");
}

TEST(SamplePlugin, KeepsOtherKeysOfItsSectionAndCreatesAMissingFile) {
  testing::PluginTestDir dir;
  std::filesystem::copy_file(TRELVIK_SAMPLE_PLUGIN, dir.path() + "PLUGIN01.so");
  // The section name differs in case from the one the plug-in writes. The expected text shows the
  // key added inside this existing section, before its blank line, with the LF ends kept.
  dir.AddFile("HTML.INI", "[beispiel-plugin]\nFarbe=rot\n\n[Einstellungen]\nnoDLL=0\n");
  RunOnce(dir);
  EXPECT_EQ(ReadFile(dir.iniPath()),
            "[beispiel-plugin]\nFarbe=rot\nProgrammstarts=1\n\n[Einstellungen]\nnoDLL=0\n");

  // A directory without HTML.INI: the plug-in creates the file holding only its own section, with
  // LF line ends.
  testing::PluginTestDir fresh;
  std::filesystem::copy_file(TRELVIK_SAMPLE_PLUGIN, fresh.path() + "PLUGIN01.so");
  RunOnce(fresh);
  EXPECT_EQ(ReadFile(fresh.iniPath()), "[Beispiel-PlugIn]\nProgrammstarts=1\n");
}

TEST(SamplePlugin, FillsItsRowAndMenuItem) {
  testing::PluginTestDir dir;
  std::filesystem::copy_file(TRELVIK_SAMPLE_PLUGIN, dir.path() + "PLUGIN01.so");
  PluginHost host(false, dir.iniPath());
  host.LoadPlugins(dir.path());
  host.BroadcastProgramInfo();
  // Index 0 is the only plug-in loaded. The menu item and identity are read after
  // BroadcastProgramInfo.
  const auto menu = host.GetDLLMenu(0);
  ASSERT_TRUE(menu.has_value());
  EXPECT_EQ(menu->caption, "&Programmstarts anzeigen");
  EXPECT_EQ(menu->hint, "Zeigt, wie oft Trelvik gestartet wurde");
  const PluginIdentity identity = host.Identify(0);
  EXPECT_EQ(identity.name, "Beispiel-PlugIn");
  EXPECT_EQ(identity.licence, "Public Domain");
  EXPECT_TRUE(identity.hasAbout);
}

}  // namespace
}  // namespace trelvik::plugins

#endif
