#include "plugins/plugin_host.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "plugin_test_dir.h"
#include "trelvik/plugin.h"

namespace trelvik::plugins {
namespace {

using testing::PluginTestDir;
using testing::PointerText;
using Lines = std::vector<std::string>;

// Handed to every call that takes the main window; the logs print it through PointerText, and the
// expected lines are built the same way.
void* const kWindow = reinterpret_cast<void*>(0x7e1f1c);

// The start-up sequence as the desktop program runs it, with the menu step
// done here through GetDLLMenu.
std::vector<std::optional<PluginMenuEntry>> StartUp(PluginHost& host, const std::string& dir) {
  // Steps run in this order, and each one reaches every loaded plug-in before the next step
  // begins.
  host.LoadPlugins(dir);
  host.BroadcastProgramInfo();
  std::vector<std::optional<PluginMenuEntry>> menu;
  // One menu query per table index, so menu[i] belongs to the plug-in at index i, with
  // std::nullopt where it offers no item.
  for (int i = 0; i < host.PluginCount(); ++i) menu.push_back(host.GetDLLMenu(i));
  host.BroadcastDoCreate(kWindow);
  return menu;
}

// Keeps the log lines of one plug-in with the "<name> " prefix removed. rfind(..., 0) == 0 is a
// starts-with test, so "PLUGIN01.so" does not pick up lines of "PLUGIN010.so".
Lines CallsOf(const Lines& log, const std::string& plugin) {
  Lines calls;
  for (const std::string& line : log) {
    if (line.rfind(plugin + " ", 0) == 0) calls.push_back(line.substr(plugin.size() + 1));
  }
  return calls;
}

// The full life of one plug-in: every call, in order, ends with "freed" from UnloadPlugins. The
// three window calls and DoClose receive the same arguments.
TEST(PluginHost, OnePluginSeesTheWholeLifeOfTheMainWindow) {
  PluginTestDir dir;
  dir.Add("tp_full", "PLUGIN01.so");
  PluginHost host(false, dir.iniPath());
  const auto menu = StartUp(host, dir.path());
  host.BroadcastDoFirstActivate(kWindow);
  EXPECT_TRUE(host.PluginsCanClose(kWindow));
  host.BroadcastDoClose(kWindow);
  host.UnloadPlugins();

  const std::string args = PointerText(kWindow) + " 0 " + dir.iniPath();
  const Lines expected = {"_InformProgrammName Trelvik",
                          "_InformProgrammInternalName HTML",
                          "_InformProgrammVersion " TRELVIK_PROGRAM_VERSION,
                          "_InformProgrammArt 1",
                          "_InformPlugInRevision 1 2",
                          "_GetDLLMenu 1 1",  // both buffers arrive zeroed
                          "_DoCreate " + args,
                          "_DoFirstActivate " + args,
                          "_DoCanClose " + args,
                          "_DoClose " + args,
                          "freed"};
  EXPECT_EQ(CallsOf(dir.Log(), "PLUGIN01.so"), expected);
  ASSERT_EQ(menu.size(), 1u);
  ASSERT_TRUE(menu[0].has_value());
  EXPECT_EQ(menu[0]->caption, "Befehl von PLUGIN01.so");
  EXPECT_EQ(menu[0]->hint, "Hinweis von PLUGIN01.so");
  // UnloadPlugins frees every library and empties the table.
  EXPECT_EQ(host.PluginCount(), 0);
}

// PLUGIN02.so is added first but loads second, because loading goes by name; the log then shows
// each step reaching both plug-ins before the next step starts.
TEST(PluginHost, EachStartUpStepReachesEveryPluginBeforeTheNext) {
  PluginTestDir dir;
  dir.Add("tp_full", "PLUGIN02.so");
  dir.Add("tp_full", "PLUGIN01.so");
  PluginHost host(false, dir.iniPath());
  StartUp(host, dir.path());
  Lines order;
  // Searching for a blank from index 12 skips "PLUGIN01.so " (11 characters and a blank) and cuts
  // at the blank after the call name, dropping the arguments. A line with no arguments is kept
  // whole, because find then returns npos.
  for (const std::string& line : dir.Log()) order.push_back(line.substr(0, line.find(' ', 12)));
  const Lines expected = {"PLUGIN01.so _InformProgrammName",
                          "PLUGIN02.so _InformProgrammName",
                          "PLUGIN01.so _InformProgrammInternalName",
                          "PLUGIN02.so _InformProgrammInternalName",
                          "PLUGIN01.so _InformProgrammVersion",
                          "PLUGIN02.so _InformProgrammVersion",
                          "PLUGIN01.so _InformProgrammArt",
                          "PLUGIN02.so _InformProgrammArt",
                          "PLUGIN01.so _InformPlugInRevision",
                          "PLUGIN02.so _InformPlugInRevision",
                          "PLUGIN01.so _GetDLLMenu",
                          "PLUGIN02.so _GetDLLMenu",
                          "PLUGIN01.so _DoCreate",
                          "PLUGIN02.so _DoCreate"};
  EXPECT_EQ(order, expected);
}

// Only the exact value 1 disables the host. Values such as 257 or -1 do not, so the value is not
// cut to a byte or a sign first.
TEST(PluginHost, OnlyNoDllOneDisablesTheHost) {
  const std::pair<long, bool> cases[] = {{0, false},  {1, true},  {2, false},
                                         {-1, false}, {5, false}, {257, false}};
  for (const auto& [value, disabled] : cases) {
    EXPECT_EQ(PluginsDisabledBySetting(value), disabled) << value;
  }
}

// With the host disabled, tp_refuse is never even loaded, so the log stays empty and a close goes
// through. With noDLL=2 the same library loads and refuses the close.
TEST(PluginHost, DisabledHostLoadsNothingAndNeverRefusesAClose) {
  PluginTestDir dir;
  dir.Add("tp_refuse", "PLUGIN01.so");
  {
    PluginHost host(PluginsDisabledBySetting(1), dir.iniPath());
    StartUp(host, dir.path());
    host.BroadcastDoFirstActivate(kWindow);
    EXPECT_EQ(host.PluginCount(), 0);
    EXPECT_TRUE(host.PluginsCanClose(kWindow));
    host.BroadcastDoClose(kWindow);
    host.UnloadPlugins();
  }
  EXPECT_TRUE(dir.Log().empty());

  PluginHost enabled(PluginsDisabledBySetting(2), dir.iniPath());
  StartUp(enabled, dir.path());
  EXPECT_EQ(enabled.PluginCount(), 1);
  EXPECT_FALSE(enabled.PluginsCanClose(kWindow));
}

// A text file, a folder and a truncated ELF header all match the mask but fail to load. They are
// dropped without a gap, so the second good plug-in sits at index 1.
TEST(PluginHost, FilesThatDoNotLoadAreSkippedSilently) {
  PluginTestDir dir;
  dir.Add("tp_full", "PLUGIN01.so");
  dir.AddFile("PLUGIN02.so", "kein Programm, nur Text\n");
  dir.AddDirectory("PLUGIN03.so");
  dir.AddFile("PLUGIN04.so",
              "\x7f"
              "ELF\x02\x01\x01");  // a truncated library
  const std::string good = dir.Add("tp_full", "PLUGIN05.so");
  PluginHost host(false, dir.iniPath());
  host.LoadPlugins(dir.path());
  ASSERT_EQ(host.PluginCount(), 2);
  EXPECT_EQ(host.ModulePath(0), dir.path() + "PLUGIN01.so");
  EXPECT_EQ(host.ModulePath(1), good);
}

// A library with no exports still takes a table slot. It has no menu item, "?" for all four texts
// and no About box, it does not block a close, and its only log line is the one written when it is
// freed.
TEST(PluginHost, PluginExportingNothingIsLoadedListedAndFreed) {
  PluginTestDir dir;
  const std::string path = dir.Add("tp_empty", "PLUGIN01.so");
  PluginHost host(false, dir.iniPath());
  const auto menu = StartUp(host, dir.path());
  ASSERT_EQ(host.PluginCount(), 1);
  EXPECT_FALSE(menu[0].has_value());
  const PluginIdentity identity = host.Identify(0);
  EXPECT_EQ(identity.name, "?");
  EXPECT_EQ(identity.version, "?");
  EXPECT_EQ(identity.path, path);
  EXPECT_EQ(identity.designedFor, "?");
  EXPECT_EQ(identity.licence, "?");
  EXPECT_FALSE(identity.hasAbout);
  EXPECT_TRUE(host.PluginsCanClose(kWindow));
  EXPECT_TRUE(dir.Log().empty());
  host.UnloadPlugins();
  EXPECT_EQ(dir.Log(), Lines{"PLUGIN01.so freed"});
}

// Identify runs the four identification calls in this order; each one finds "?" already in its
// buffer. hasAbout reflects the About export, which DoShowAbout then calls with the ini path.
TEST(PluginHost, IdentifyReadsTheFourTextsAndTheAboutExport) {
  PluginTestDir dir;
  const std::string path = dir.Add("tp_full", "PLUGIN07.so");
  PluginHost host(false, dir.iniPath());
  host.LoadPlugins(dir.path());
  const PluginIdentity identity = host.Identify(0);
  EXPECT_EQ(identity.name, "Name von PLUGIN07.so");
  EXPECT_EQ(identity.version, "1.0");
  EXPECT_EQ(identity.path, path);
  EXPECT_EQ(identity.designedFor, "Trelvik ab 2.11");
  EXPECT_EQ(identity.licence, "Freeware");
  EXPECT_TRUE(identity.hasAbout);
  // Each identification buffer arrives holding "?".
  const Lines expected = {"_DoIdentName ?", "_DoIdentVersion ?", "_DoDesignedFor ?",
                          "_DoLicence ?"};
  EXPECT_EQ(CallsOf(dir.Log(), "PLUGIN07.so"), expected);
  host.DoShowAbout(0);
  host.DoMenuClick(0, kWindow);
  EXPECT_EQ(CallsOf(dir.Log(), "PLUGIN07.so").back(),
            "_DoMenuClick " + PointerText(kWindow) + " " + dir.iniPath());
  // end()[-2] is the line just before the DoMenuClick line, that is, the DoShowAbout call.
  EXPECT_EQ(CallsOf(dir.Log(), "PLUGIN07.so").end()[-2], "_DoShowAbout " + dir.iniPath());
}

TEST(PluginHost, CloseQueryStopsAtTheFirstRefusalAndAsksAgainFromTheStart) {
  PluginTestDir dir;
  dir.Add("tp_full", "PLUGIN01.so");
  dir.Add("tp_refuse", "PLUGIN02.so");
  dir.Add("tp_refuse", "PLUGIN03.so");
  dir.Add("tp_full", "PLUGIN04.so");
  PluginHost host(false, dir.iniPath());
  host.LoadPlugins(dir.path());
  const auto askedPlugins = [&] {
    Lines asked;
    for (const std::string& line : dir.Log()) asked.push_back(line.substr(0, line.find(' ')));
    return asked;
  };
  EXPECT_FALSE(host.PluginsCanClose(kWindow));
  EXPECT_EQ(askedPlugins(), (Lines{"PLUGIN01.so", "PLUGIN02.so"}));
  dir.ClearLog();
  EXPECT_FALSE(host.PluginsCanClose(kWindow));
  EXPECT_EQ(askedPlugins(), (Lines{"PLUGIN01.so", "PLUGIN02.so"}));
}

// One library per case, each checked for its close answer; going by the test's name, only the
// lowest eight bits of the returned value decide, which makes tp_highbit count as a refusal.
TEST(PluginHost, OnlyTheLowestEightBitsOfTheCloseAnswerCount) {
  const std::pair<const char*, bool> cases[] = {
      {"tp_full", true}, {"tp_refuse", false}, {"tp_highbit", false}, {"tp_cpp", true}};
  for (const auto& [plugin, canClose] : cases) {
    PluginTestDir dir;
    dir.Add(plugin, "PLUGIN01.so");
    PluginHost host(false, dir.iniPath());
    host.LoadPlugins(dir.path());
    EXPECT_EQ(host.PluginsCanClose(kWindow), canClose) << plugin;
  }
}

// The thrower's log shows it was called at every step, yet none of its results count: no menu
// item, "?" texts even where it had already written some, and consent to close. It is still freed,
// and PLUGIN02.so, loaded after it, gets every call.
TEST(PluginHost, APluginThatThrowsCountsAsNotCalled) {
  PluginTestDir dir;
  dir.Add("tp_cpp_throwing", "PLUGIN01.so");
  dir.Add("tp_full", "PLUGIN02.so");
  PluginHost host(false, dir.iniPath());
  const auto menu = StartUp(host, dir.path());
  ASSERT_EQ(host.PluginCount(), 2);
  // The throwing plug-in wrote a caption before it threw: no item all the same.
  EXPECT_FALSE(menu[0].has_value());
  EXPECT_TRUE(menu[1].has_value());
  const PluginIdentity identity = host.Identify(0);
  EXPECT_EQ(identity.name, "?");
  EXPECT_EQ(identity.version, "?");  // "2.0" was written before the throw
  EXPECT_TRUE(identity.hasAbout);
  host.DoShowAbout(0);
  host.DoMenuClick(0, kWindow);
  // A throwing close query counts as consent, and the next plug-in is asked.
  EXPECT_TRUE(host.PluginsCanClose(kWindow));
  host.BroadcastDoClose(kWindow);
  host.UnloadPlugins();

  const Lines thrower = CallsOf(dir.Log(), "PLUGIN01.so");
  const Lines expectedThrower = {"_InformProgrammName Trelvik",
                                 "_InformPlugInRevision 1 2",
                                 "_GetDLLMenu",
                                 "_DoCreate",
                                 "_DoIdentName",
                                 "_DoIdentVersion",
                                 "_DoShowAbout",
                                 "_DoMenuClick",
                                 "_DoCanClose",
                                 "_DoClose"};
  EXPECT_EQ(thrower, expectedThrower);
  const Lines other = CallsOf(dir.Log(), "PLUGIN02.so");
  for (const char* call : {"_InformProgrammName", "_InformPlugInRevision", "_DoCreate",
                           "_DoCanClose", "_DoClose", "freed"}) {
    EXPECT_TRUE(std::any_of(other.begin(), other.end(), [&](const std::string& line) {
      return line.rfind(call, 0) == 0;
    })) << call;
  }
}

// tp_cpp fills the menu buffers and the version but leaves the name and "designed for" buffers
// alone, so their "?" prefill comes through.
TEST(PluginHost, CppPluginLeavingTheBufferAloneShowsQuestionMark) {
  PluginTestDir dir;
  dir.Add("tp_cpp", "PLUGIN01.so");
  PluginHost host(false, dir.iniPath());
  const auto menu = StartUp(host, dir.path());
  ASSERT_TRUE(menu[0].has_value());
  EXPECT_EQ(menu[0]->caption, "C++-Befehl");
  EXPECT_EQ(menu[0]->hint, "C++-Hinweis");
  const PluginIdentity identity = host.Identify(0);
  EXPECT_EQ(identity.name, "?");
  EXPECT_EQ(identity.version, "2.0");
  EXPECT_EQ(identity.designedFor, "?");
}

// tp_overflow fills its buffers with no terminating NUL. The host keeps the text up to the
// buffer's last byte, which here gives 499 characters for the menu texts and 999 for the
// identification texts.
TEST(PluginHost, UnterminatedBuffersAreCutAtTheirLastByte) {
  PluginTestDir dir;
  dir.Add("tp_overflow", "PLUGIN01.so");
  PluginHost host(false, dir.iniPath());
  const auto menu = StartUp(host, dir.path());
  ASSERT_TRUE(menu[0].has_value());
  EXPECT_EQ(menu[0]->caption, std::string(499, 'C'));
  EXPECT_EQ(menu[0]->hint, std::string(499, 'H'));
  const PluginIdentity identity = host.Identify(0);
  EXPECT_EQ(identity.name, std::string(999, 'N'));
  EXPECT_EQ(identity.version, "?");
  EXPECT_EQ(identity.licence, std::string(999, 'L'));
  EXPECT_FALSE(identity.hasAbout);
}

// Names run PLUGIN00.so to PLUGIN2S.so (i = 100 gives chars[2] and chars[28], which is 'S').
// Digits sort before letters, so the sorted load order matches the order of creation, and
// names[99] is the 100th plug-in loaded.
TEST(PluginHost, TableHoldsAtMostOneHundredPlugins) {
  PluginTestDir dir;
  const std::string chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<std::string> names;
  for (int i = 0; i < 101; ++i) {
    names.push_back(std::string("PLUGIN") + chars[static_cast<std::size_t>(i) / 36] +
                    chars[static_cast<std::size_t>(i) % 36] + ".so");
    dir.Add("tp_empty", names.back());
  }
  PluginHost host(false, dir.iniPath());
  host.LoadPlugins(dir.path());
  ASSERT_EQ(host.PluginCount(), PluginHost::kMaxPlugins);
  EXPECT_EQ(host.ModulePath(0), dir.path() + names[0]);
  EXPECT_EQ(host.ModulePath(99), dir.path() + names[99]);
  // An index past the table gives "?" rather than failing.
  EXPECT_EQ(host.ModulePath(100), "?");
  host.UnloadPlugins();
  EXPECT_EQ(dir.Log().size(), 100u);  // the 101st was never loaded, so never freed
}

// Indexes outside the table (-1, 1, 3, 5) give no menu and a "?" identity, and they call no
// plug-in, so the log stays empty.
TEST(PluginHost, CallsOutsideTheTableDoNothing) {
  PluginTestDir dir;
  dir.Add("tp_full", "PLUGIN01.so");
  PluginHost host(false, dir.iniPath());
  host.LoadPlugins(dir.path());
  EXPECT_FALSE(host.GetDLLMenu(1).has_value());
  EXPECT_FALSE(host.GetDLLMenu(-1).has_value());
  host.DoMenuClick(5, kWindow);
  host.DoShowAbout(-1);
  EXPECT_EQ(host.Identify(3).name, "?");
  EXPECT_TRUE(dir.Log().empty());
}

}  // namespace
}  // namespace trelvik::plugins
