/*
 * Checks PluginFileRefusal(path, uid), which returns an empty string when a plug-in file may be
 * loaded and otherwise a line of the form "Plug-in <path> wird nicht geladen: <reason>". A refusal
 * follows from write permission for group or others on the file or on its folder, or from an owner
 * that is neither the given uid nor root. Symbolic links are judged by their target and the
 * target's folder. The last test shows PluginHost skipping such a file and printing that line,
 * with a full stop and a newline, to standard error.
 */
#include "plugins/plugin_file_trust.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "plugin_test_dir.h"
#include "plugins/plugin_host.h"

namespace trelvik::plugins {
namespace {

using testing::PluginTestDir;

// Write permission for the group or for others on either the file or the folder refuses the
// plug-in; read and execute bits alone do not. The mode in the message is four octal digits, so
// 01777 appears as "1777" with the sticky bit included.
TEST(PluginFileTrust, OnlyFilesAndFoldersThatNoOneElseMayWriteAreTrusted) {
  struct Case {
    mode_t file, folder;
    // Matched with find(), so only a distinctive part of the message has to be given.
    const char* refusal;  // part of the line, or "" when the file is trusted
  };
  const Case cases[] = {
      {0755, 0700, ""},
      {0644, 0755, ""},
      {0600, 0500, ""},
      {0664, 0700, "andere Benutzer dürfen die Datei ändern (Rechte 0664)"},
      {0646, 0700, "andere Benutzer dürfen die Datei ändern (Rechte 0646)"},
      {0755, 0770, "andere Benutzer dürfen das Verzeichnis"},
      {0755, 01777, "(Rechte 1777)"},  // a shared folder like /tmp is no place for plug-ins
  };
  for (const Case& c : cases) {
    PluginTestDir dir;
    const std::string plugin = dir.Add("tp_full", "PLUGIN01.so");
    ::chmod(plugin.c_str(), c.file);
    ::chmod(dir.path().c_str(), c.folder);
    const std::string refusal = PluginFileRefusal(plugin, ::geteuid());
    ::chmod(dir.path().c_str(), 0700);
    // An empty refusal in the table stands for "trusted" and must give exactly "", not just some
    // string.
    if (*c.refusal == '\0') {
      EXPECT_EQ(refusal, "") << std::oct << c.file << " in " << c.folder;
    } else {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
      EXPECT_TRUE(refusal.starts_with("Plug-in " + plugin + " wird nicht geladen: ")) << refusal;
    }
  }
}

// uid 4242 stands for a user who owns neither the file nor its folder. Run as root, the file
// belongs to root and is trusted by anyone. After a chown to 65534, even uid 0 is refused and the
// message names 65534. Run as an ordinary user, the refusal names the owner's uid.
TEST(PluginFileTrust, AFileOfAnotherUserIsRefusedRootsIsTrusted) {
  PluginTestDir dir;
  const std::string plugin = dir.Add("tp_full", "PLUGIN01.so");
  // Seen by a user who owns neither the file nor the folder:
  const std::string refusal = PluginFileRefusal(plugin, 4242);
  if (::geteuid() == 0) {
    EXPECT_EQ(refusal, "");  // root's files are trusted by everyone
    ASSERT_EQ(::chown(plugin.c_str(), 65534, 65534), 0);
    EXPECT_NE(PluginFileRefusal(plugin, 0).find("die Datei gehört dem Benutzer 65534, weder "
                                                "Ihnen noch root"),
              std::string::npos);
  } else {
    EXPECT_NE(refusal.find("gehört dem Benutzer " + std::to_string(::geteuid())), std::string::npos)
        << refusal;
  }
}

// The link's own folder stays at 0700 throughout, so each refusal below comes from the target
// side. Each permission is put back before the next one is changed, so every check looks at one
// cause at a time.
TEST(PluginFileTrust, ALinkIsJudgedByTheFileAndTheFolderItLeadsTo) {
  PluginTestDir start, elsewhere;
  const std::string target = elsewhere.Add("tp_full", "library.so");
  const std::string link = start.path() + "PLUGIN01.so";
  std::filesystem::create_symlink(target, link);
  EXPECT_EQ(PluginFileRefusal(link, ::geteuid()), "");
  ::chmod(elsewhere.path().c_str(), 0777);
  EXPECT_NE(PluginFileRefusal(link, ::geteuid()).find("das Verzeichnis"), std::string::npos);
  ::chmod(elsewhere.path().c_str(), 0700);
  ::chmod(target.c_str(), 0666);
  EXPECT_NE(PluginFileRefusal(link, ::geteuid()).find("die Datei ändern"), std::string::npos);
  // Nothing to judge: the loader refuses these silently.
  EXPECT_EQ(PluginFileRefusal(start.path() + "missing.so", ::geteuid()), "");
  // A folder passed as the plug-in path is not judged either and gives "".
  EXPECT_EQ(PluginFileRefusal(start.path(), ::geteuid()), "");
}

// PLUGIN02.so is made world-writable and is skipped. The other two load and close up in the table,
// so PLUGIN03.so sits at index 1, and exactly one line reaches standard error.
TEST(PluginFileTrust, TheHostSkipsAnUntrustedPluginWithALineOnStandardError) {
  PluginTestDir dir;
  dir.Add("tp_full", "PLUGIN01.so");
  const std::string writable = dir.Add("tp_full", "PLUGIN02.so");
  dir.Add("tp_full", "PLUGIN03.so");
  ::chmod(writable.c_str(), 0666);
  PluginHost host(false, dir.iniPath());
  ::testing::internal::CaptureStderr();
  host.LoadPlugins(dir.path());
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(host.PluginCount(), 2);
  EXPECT_EQ(host.ModulePath(0), dir.path() + "PLUGIN01.so");
  EXPECT_EQ(host.ModulePath(1), dir.path() + "PLUGIN03.so");
  EXPECT_EQ(err, "Plug-in " + writable +
                     " wird nicht geladen: andere Benutzer dürfen die Datei ändern (Rechte "
                     "0666).\n");
}

}  // namespace
}  // namespace trelvik::plugins
