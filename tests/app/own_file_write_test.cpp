// The desktop program's own files (HTML.INI, the preview files): replaced by
// a temporary renamed over the name, never written through it; links
// followed only under the ownership rule, with the attack of a neighbour in
// a shared directory played by real users.
#include "app/own_file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/profile_file.h"
#include "app/settings.h"
#include "support/temp_dir.h"
#include "support/test_accounts.h"

namespace trelvik::app {
namespace {

using testing::ReadAll;
using testing::RunAs;
using testing::TempDir;
using testing::TestAccounts;
using testing::TestUser;
using testing::WriteFile;

struct stat LstatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

TEST(OwnFileWrite, NewFileGetsTheUmaskModeAndNoTemporaryIsLeft) {
  TempDir dir;
  const std::string file = dir.file("tmphtml1.htm");
  ASSERT_TRUE(WriteOwnFile(file, "<p>neu</p>"));
  EXPECT_EQ(ReadAll(file), "<p>neu</p>");
  EXPECT_EQ(LstatOf(file).st_mode & 07777, 0666u & ~CurrentUmask());
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"tmphtml1.htm"});
}

// The old file is replaced by a new one (another inode): a reader that has it
// open keeps the old text whole; its mode stays.
TEST(OwnFileWrite, ExistingFileIsReplacedByRenameAndKeepsItsMode) {
  TempDir dir;
  const std::string file = dir.write("HTML.INI", "[Einstellungen]\nBackup=1\n");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const ino_t before = LstatOf(file).st_ino;
  ASSERT_TRUE(WriteOwnFile(file, "[Einstellungen]\nBackup=0\n"));
  EXPECT_EQ(ReadAll(file), "[Einstellungen]\nBackup=0\n");
  EXPECT_NE(LstatOf(file).st_ino, before);
  EXPECT_EQ(LstatOf(file).st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"HTML.INI"});
}

// A write-protected file is not replaced behind its protection's back (the
// superuser acts as "nobody" here, for whom the protection binds).
TEST(OwnFileWrite, AWriteProtectedFileStaysAsItIs) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::string file = dir.write("tmphtml1.htm", "alt");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  OwnFileResult written;
  {
    testing::ActAsNobody nobody;
    written = WriteOwnFile(file, "neu");
  }
  EXPECT_EQ(written.status, OwnFileStatus::Failed);
  EXPECT_EQ(written.error, EACCES);
  EXPECT_EQ(ReadAll(file), "alt");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"tmphtml1.htm"});
}

// What stands at the name and is no regular file is replaced by name, never
// opened: a FIFO would otherwise hang the program. A directory stays.
TEST(OwnFileWrite, OtherKindsAtTheNameAreReplacedOrRefusedWithoutOpeningThem) {
  TempDir dir;
  const std::string fifo = dir.file("tmphtml2.htm");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string bytes = "unberührt";
  const OwnFileResult read = ReadOwnFile(fifo, bytes, 1024);
  EXPECT_EQ(read.status, OwnFileStatus::Failed);
  EXPECT_EQ(read.error, EINVAL);
  EXPECT_TRUE(bytes.empty());
  ASSERT_TRUE(WriteOwnFile(fifo, "text"));
  EXPECT_TRUE(S_ISREG(LstatOf(fifo).st_mode));
  EXPECT_EQ(ReadAll(fifo), "text");

  const std::string folder = dir.file("HTML.INI");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const OwnFileResult written = WriteOwnFile(folder, "text");
  EXPECT_EQ(written.status, OwnFileStatus::Failed);
  EXPECT_EQ(written.error, EISDIR);
  EXPECT_TRUE(S_ISDIR(LstatOf(folder).st_mode));
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"HTML.INI", "tmphtml2.htm"}));
}

// The user's own links (a dotfile manager's, say) are followed: the target is
// replaced in its own folder, the links stay links. A chain of the user's
// links that leads nowhere makes the file at its end.
TEST(OwnFileWrite, TheUsersOwnLinksAreFollowedAndStayLinks) {
  TempDir start, dotfiles;
  const std::string target = dotfiles.write("trelvik.ini", "[Einstellungen]\nNoPre=0\n");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  const std::string middle = dotfiles.file("aktuell.ini");
  ASSERT_EQ(::symlink("trelvik.ini", middle.c_str()), 0);  // relative, in its folder
  const std::string link = start.file("HTML.INI");
  ASSERT_EQ(::symlink(middle.c_str(), link.c_str()), 0);

  std::string bytes;
  ASSERT_TRUE(ReadOwnFile(link, bytes, 1024));
  EXPECT_EQ(bytes, "[Einstellungen]\nNoPre=0\n");
  ASSERT_TRUE(WriteOwnFile(link, "[Einstellungen]\nNoPre=1\n"));
  EXPECT_TRUE(S_ISLNK(LstatOf(link).st_mode));
  EXPECT_TRUE(S_ISLNK(LstatOf(middle).st_mode));
  EXPECT_EQ(ReadAll(target), "[Einstellungen]\nNoPre=1\n");
  EXPECT_EQ(LstatOf(target).st_mode & 07777, 0600u);
  EXPECT_EQ(Entries(start.path()), std::vector<std::string>{"HTML.INI"});
  EXPECT_EQ(Entries(dotfiles.path()), (std::vector<std::string>{"aktuell.ini", "trelvik.ini"}));

  const std::string dangling = start.file("tmphtml1.htm");
  ASSERT_EQ(::symlink(dotfiles.file("vorschau.htm").c_str(), dangling.c_str()), 0);
  EXPECT_EQ(ReadOwnFile(dangling, bytes, 1024).status, OwnFileStatus::Missing);
  ASSERT_TRUE(WriteOwnFile(dangling, "<p>x</p>"));
  EXPECT_EQ(ReadAll(dotfiles.file("vorschau.htm")), "<p>x</p>");
}

TEST(OwnFileWrite, LinkLoopsAndLinksToFoldersAreFailures) {
  TempDir dir;
  const std::string a = dir.file("HTML.INI"), b = dir.file("b.ini");
  ASSERT_EQ(::symlink(b.c_str(), a.c_str()), 0);
  ASSERT_EQ(::symlink(a.c_str(), b.c_str()), 0);
  const OwnFileResult loop = WriteOwnFile(a, "x");
  EXPECT_EQ(loop.status, OwnFileStatus::Failed);
  EXPECT_EQ(loop.error, ELOOP);

  const std::string toFolder = dir.file("tmphtml1.htm");
  ASSERT_EQ(::symlink((dir.path() + "/").c_str(), toFolder.c_str()), 0);
  const OwnFileResult folder = WriteOwnFile(toFolder, "x");
  EXPECT_EQ(folder.status, OwnFileStatus::Failed);
  EXPECT_EQ(folder.error, EISDIR);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"HTML.INI", "b.ini", "tmphtml1.htm"}));
}

// The owner and group of a file that is replaced stay (the superuser may
// give them; another user keeps at least what the system lets it keep).
TEST(OwnFileWrite, OwnerAndGroupOfTheReplacedFileStay) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file another owner";
  TempDir dir;
  const std::string file = dir.write("HTML.INI", "alt");
  ASSERT_EQ(::chown(file.c_str(), 54321, 54322), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
  ASSERT_TRUE(WriteOwnFile(file, "neu"));
  const struct stat st = LstatOf(file);
  EXPECT_EQ(st.st_uid, 54321u);
  EXPECT_EQ(st.st_gid, 54322u);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(ReadAll(file), "neu");
}

// The attack: in a shared setgid folder another member plants the program's
// own file names as links to the victim's private files. The victim runs the
// program there; nothing of theirs is read or written through the links,
// and they are told (UntrustedLink). The victim's own link in the same
// folder is still followed, and so is a link of the owner of its target.
class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!accounts_.ready()) GTEST_SKIP() << TestAccounts::notReadyReason();
    ASSERT_EQ(::chmod(root_.path().c_str(), 0755), 0);
    shared_ = root_.file("gemeinsam");
    ASSERT_EQ(::mkdir(shared_.c_str(), 0770), 0);
    ASSERT_EQ(::chown(shared_.c_str(), 0, accounts_.sharedGid()), 0);
    ASSERT_EQ(::chmod(shared_.c_str(), 02770), 0);
    home_ = root_.file("opfer");
    ASSERT_EQ(::mkdir(home_.c_str(), 0700), 0);
    ASSERT_EQ(::chown(home_.c_str(), victim().uid, victim().gid), 0);
  }

  const TestUser& victim() const { return accounts_.user(0); }
  const TestUser& neighbour() const { return accounts_.user(1); }

  // A private file of the victim (0600 in their 0700 folder).
  std::string victimFile(const std::string& name, const std::string& bytes) {
    const std::string path = home_ + "/" + name;
    WriteFile(path, bytes);
    EXPECT_EQ(::chown(path.c_str(), victim().uid, victim().gid), 0);
    EXPECT_EQ(::chmod(path.c_str(), 0600), 0);
    return path;
  }

  // `user` makes the link `name` -> `target` in the shared folder.
  void plant(const TestUser& user, const std::string& name, const std::string& target) {
    const std::string link = shared_ + "/" + name;
    ASSERT_EQ(RunAs(user, accounts_.sharedGid(),
                    [&] { return ::symlink(target.c_str(), link.c_str()) == 0 ? 0 : 1; }),
              0);
    ASSERT_EQ(LstatOf(link).st_uid, user.uid);
  }

  // Runs `body` as the victim; its result as a status number.
  OwnFileStatus asVictim(const std::function<OwnFileStatus()>& body) {
    return static_cast<OwnFileStatus>(
        RunAs(victim(), accounts_.sharedGid(), [&] { return static_cast<int>(body()); }));
  }

  TestAccounts accounts_{"tvkof", "vn"};
  TempDir root_;
  std::string shared_;
  std::string home_;
};

TEST_F(SharedFolder, PlantedLinksToTheVictimsFilesAreNeitherReadNorWritten) {
  struct Case {
    const char* name;  // the program's file that the neighbour plants
    const char* victimName;
  };
  for (const Case& c : {Case{"HTML.INI", "notes.txt"}, Case{"tmphtml1.htm", "diary.txt"},
                        Case{"tmphtml2.htm", "diary2.txt"}}) {
    SCOPED_TRACE(c.name);
    const std::string secret = victimFile(c.victimName, "geheim\n");
    const struct stat before = LstatOf(secret);
    plant(neighbour(), c.name, secret);
    const std::string path = shared_ + "/" + c.name;

    EXPECT_EQ(asVictim([&] { return WriteOwnFile(path, "[Einstellungen]\nWin_X=1\n").status; }),
              OwnFileStatus::UntrustedLink);
    EXPECT_EQ(asVictim([&] {
                std::string bytes;
                const OwnFileResult read = ReadOwnFile(path, bytes, 1024);
                return bytes.empty() ? read.status : OwnFileStatus::Done;
              }),
              OwnFileStatus::UntrustedLink);
    const struct stat after = LstatOf(secret);
    EXPECT_EQ(ReadAll(secret), "geheim\n");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, victim().uid);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_TRUE(S_ISLNK(LstatOf(path).st_mode));
  }
  EXPECT_EQ(Entries(home_), (std::vector<std::string>{"diary.txt", "diary2.txt", "notes.txt"}));
  EXPECT_EQ(Entries(shared_),
            (std::vector<std::string>{"HTML.INI", "tmphtml1.htm", "tmphtml2.htm"}));
}

// The settings layer on top: the close of the window writes nothing, the
// start reads the defaults and says why.
TEST_F(SharedFolder, SettingsBehindAPlantedLinkGiveDefaultsAndAreNotSaved) {
  const std::string secret = victimFile("notes.txt", "[Einstellungen]\nWin_X=5\nBackup=0\n");
  plant(neighbour(), "HTML.INI", secret);
  const std::string ini = shared_ + "/HTML.INI";
  const StoredOption backup{"Backup", 1};
  EXPECT_EQ(asVictim([&] {
              const Settings s = LoadSettings(ini, {&backup, 1});
              const bool defaults = s.winX == -1 && s.options == std::vector<int>{1};
              return s.untrustedLink && defaults ? OwnFileStatus::UntrustedLink
                                                 : OwnFileStatus::Done;
            }),
            OwnFileStatus::UntrustedLink);
  EXPECT_EQ(asVictim([&] {
              return SaveClosingState(ini, {1, 2, {{"Backup", true}}}).status;
            }),
            OwnFileStatus::UntrustedLink);
  EXPECT_EQ(asVictim([&] { return SilenceComCtlWarning(ini).status; }),
            OwnFileStatus::UntrustedLink);
  EXPECT_EQ(ReadAll(secret), "[Einstellungen]\nWin_X=5\nBackup=0\n");
}

TEST_F(SharedFolder, TheVictimsOwnLinkAndALinkOfTheTargetsOwnerAreFollowed) {
  // The victim's own link to their own file.
  const std::string own = victimFile("trelvik.ini", "[Einstellungen]\nNoPre=0\n");
  plant(victim(), "HTML.INI", own);
  EXPECT_EQ(
      asVictim([&] {
        return WriteProfileString(shared_ + "/HTML.INI", "Einstellungen", "NoPre", "1").status;
      }),
      OwnFileStatus::Done);
  EXPECT_EQ(ReadAll(own), "[Einstellungen]\nNoPre=1\n");
  EXPECT_EQ(LstatOf(own).st_uid, victim().uid);
  EXPECT_EQ(LstatOf(own).st_mode & 07777, 0600u);
  EXPECT_EQ(Entries(home_), std::vector<std::string>{"trelvik.ini"});

  // The neighbour's link to the neighbour's own file in the shared folder.
  const std::string theirs = shared_ + "/vorschau-nachbar.htm";
  ASSERT_EQ(RunAs(neighbour(), accounts_.sharedGid(),
                  [&] {
                    // Writable for the group (whatever the umask), as shared
                    // files are.
                    const int fd = ::open(theirs.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0660);
                    return fd >= 0 && ::fchmod(fd, 0660) == 0 && ::close(fd) == 0 ? 0 : 1;
                  }),
            0);
  plant(neighbour(), "tmphtml1.htm", theirs);
  EXPECT_EQ(asVictim([&] { return WriteOwnFile(shared_ + "/tmphtml1.htm", "<p>v</p>").status; }),
            OwnFileStatus::Done);
  EXPECT_EQ(ReadAll(theirs), "<p>v</p>");
  EXPECT_TRUE(S_ISLNK(LstatOf(shared_ + "/tmphtml1.htm").st_mode));
}

// A link of someone else that leads nowhere has no owner of a target to vouch
// for it: following it would let the neighbour choose where the victim's
// text lands (a folder of the victim's that the neighbour cannot write).
TEST_F(SharedFolder, ADanglingLinkOfSomeoneElseIsRefused) {
  plant(neighbour(), "tmphtml1.htm", home_ + "/neu.htm");
  EXPECT_EQ(asVictim([&] { return WriteOwnFile(shared_ + "/tmphtml1.htm", "<p>v</p>").status; }),
            OwnFileStatus::UntrustedLink);
  EXPECT_TRUE(Entries(home_).empty());
}

}  // namespace
}  // namespace trelvik::app
