// The file layer beside other users of the machine: an attacker who owns a
// corner of a tree that the superuser processes and swaps its directories
// for links while the run goes on, links into private directories, a kill
// in the middle of a rewrite in place, writers that take no lock, and
// colleagues in shared and sticky directories. Each case runs the real
// program as the real users the test makes.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "batch/temp_names.h"
#include "cli/cli_process.h"
#include "support/temp_dir.h"
#include "support/test_accounts.h"
#include "support/umlaut_page.h"

namespace trelvik {
namespace {

using namespace std::chrono_literals;
using testing::CliResult;
using testing::ReadAll;
using testing::RunCli;
using testing::RunCliAs;
using testing::TempDir;
using testing::TestAccounts;
using testing::TestUser;
using testing::WriteFile;

using testing::kDone;
using testing::kPage;

constexpr std::string_view kSecret =
    "<p>GEHEIM: Gr\xFC\xDF"
    "e an niemanden</p>";

// Every file below `dir`, by relative path, with its bytes: what must not
// change.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string rel = std::filesystem::relative(e.path(), dir).string();
    files[rel] = e.is_symlink() ? "-> " + std::filesystem::read_symlink(e.path()).string()
                                : (e.is_regular_file() ? ReadAll(e.path()) : "<dir>");
  }
  return files;
}

void Own(const std::string& path, const TestUser& user) {
  ASSERT_EQ(::lchown(path.c_str(), user.uid, user.gid), 0) << path;
}

// The attacker's account, made for the test and removed after it.
struct Attacker {
  TestAccounts accounts{"tvhna", "a"};
  bool ready() const { return accounts.ready(); }
  const TestUser& user() const { return accounts.user(0); }
};

// A process of `user` that runs `body` until it is stopped.
class Neighbour {
 public:
  Neighbour(const TestUser& user, const std::function<void()>& body) {
    pid_ = ::fork();
    if (pid_ == 0) {
      if (!testing::BecomeUser(user)) ::_exit(126);
      for (;;) body();
    }
  }
  ~Neighbour() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

 private:
  pid_t pid_;
};

// The tree of the swap attack: the superuser's site, a corner of it that
// the attacker owns (evil/), whose directory sub/ the attacker keeps
// exchanging with a link to the superuser's private directory, where pages
// of the same names lie.
struct SwapTree {
  TempDir base;
  std::string site = base.file("site"), secret = base.file("secret");
  std::string evil = site + "/evil";
  static constexpr int kPages = 400;

  explicit SwapTree(const TestUser& attacker) {
    ::chmod(base.path().c_str(), 0755);
    std::filesystem::create_directories(evil + "/sub");
    std::filesystem::create_directory(secret);
    ::chmod(secret.c_str(), 0700);
    WriteFile(site + "/index.htm", std::string(kPage));
    for (int i = 0; i < kPages; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/p%03d.htm", i);
      WriteFile(evil + "/sub" + name, std::string(kPage));
      Own(evil + "/sub" + name, attacker);
      WriteFile(secret + name, std::string(kSecret));
    }
    WriteFile(secret + "/secret.htm", std::string(kSecret));
    EXPECT_EQ(::symlink("../../secret", (evil + "/link").c_str()), 0);
    Own(evil + "/link", attacker);
    Own(evil + "/sub", attacker);
    Own(evil, attacker);
  }
};

// An attacker who owns a directory inside the tree swaps it for a link to
// the superuser's private directory, again and again, while the superuser
// runs over the tree: the run, the preview, the check and restore never
// read, write or make anything outside the tree.
TEST(HostileNeighbour, ADirectorySwappedForALinkNeverLeadsOutOfTheTree) {
  Attacker attacker;
  if (!attacker.ready()) GTEST_SKIP() << TestAccounts::notReadyReason();
  SwapTree tree(attacker.user());
  const auto secretBefore = Snapshot(tree.secret);
  {
    const std::string evil = tree.evil;
    Neighbour swapper(attacker.user(), [&] {
      ::renameat2(AT_FDCWD, (evil + "/sub").c_str(), AT_FDCWD, (evil + "/link").c_str(),
                  RENAME_EXCHANGE);
    });
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"umlauts", "-r", tree.site},
          std::vector<std::string>{"umlauts", "--diff", "-r", tree.site},
          std::vector<std::string>{"umlauts", "--check", "-r", tree.site},
          std::vector<std::string>{"umlauts", "-n", "-r", tree.site},
          std::vector<std::string>{"restore", "-r", tree.site},
          std::vector<std::string>{"comments", "-j", "2", "-r", tree.site}}) {
      SCOPED_TRACE(args[1]);
      CliResult r = RunCli(args);
      EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << r.err;
      EXPECT_EQ(r.out.find("GEHEIM"), std::string::npos);
      EXPECT_EQ(r.err.find("GEHEIM"), std::string::npos);
    }
  }
  EXPECT_EQ(Snapshot(tree.secret), secretBefore);
  std::vector<std::string> top;
  for (const auto& e : std::filesystem::directory_iterator(tree.base.path()))
    top.push_back(e.path().filename());
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"secret", "site"}));
}

// With --follow, a link to a directory is followed only when it belongs to
// the user or to the owner of the directory it leads to; another is named
// and skipped, and --diff shows nothing of what lies behind it.
TEST(HostileNeighbour, FollowTakesOnlyTrustedDirectoryLinks) {
  Attacker attacker;
  if (!attacker.ready()) GTEST_SKIP() << TestAccounts::notReadyReason();
  TempDir base;
  ::chmod(base.path().c_str(), 0755);
  const std::string site = base.file("site"), secret = base.file("secret"), own = base.file("own");
  std::filesystem::create_directory(site);
  std::filesystem::create_directory(secret);
  std::filesystem::create_directory(own);
  ::chmod(secret.c_str(), 0700);
  WriteFile(secret + "/secret.htm", std::string(kSecret));
  WriteFile(own + "/mine.htm", std::string(kPage));
  ASSERT_EQ(::symlink(secret.c_str(), (site + "/fremd").c_str()), 0);
  Own(site + "/fremd", attacker.user());
  ASSERT_EQ(::symlink(own.c_str(), (site + "/eigen").c_str()), 0);

  CliResult diff = RunCli({"umlauts", "--diff", "--follow", "-r", site});
  EXPECT_EQ(diff.status, 1);
  EXPECT_EQ(diff.out.find("GEHEIM"), std::string::npos);
  EXPECT_NE(diff.out.find("mine.htm"), std::string::npos) << diff.out;

  CliResult r = RunCli({"umlauts", "--follow", "-r", site});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(site + "/fremd"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("gehört weder Ihnen"), std::string::npos) << r.err;
  EXPECT_EQ(ReadAll(secret + "/secret.htm"), kSecret);
  EXPECT_FALSE(std::filesystem::exists(secret + "/secret.htm.kesto_backup"));
  EXPECT_EQ(ReadAll(own + "/mine.htm"), kDone);
}

bool HaveStrace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

// Runs the program under strace with `inject` (an -e inject=... value),
// writing strace's log to `log`.
CliResult RunInjected(const std::string& inject, const std::vector<std::string>& args,
                      const std::string& log, const std::function<void()>& inChild = {}) {
  std::vector<std::string> all{"-f", "-qq", "-o", log, "-e", "inject=" + inject, TRELVIK_CLI_PATH};
  all.insert(all.end(), args.begin(), args.end());
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1), ::dup2(null, 2);
    // The leak checker of a sanitizer build cannot work under a tracer and
    // would end the program with its own status.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (inChild) inChild();
    std::vector<char*> argv{const_cast<char*>("strace")};
    for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp("strace", argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  CliResult r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

// A page with two names is rewritten through its inode. A kill at any
// write of that rewrite leaves a marker beside the good backup: the next
// run leaves the page and its backup alone and says so, and restore gives
// every name the old text back through the same inode.
TEST(HostileNeighbour, AKilledRewriteInPlaceNeverCostsTheBackup) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  const std::string original = "<p>Text</p><!-- weg -->" + std::string(5000, 'x') + "<!-- weg -->";
  // Every call of the rewrite once the marker is down: the sync of the
  // marker's directory (the second fsync; the first is the backup's), the
  // write, the cut, and the sync of the page (the third).
  for (const char* inject : {"fsync:signal=SIGKILL:when=2", "pwrite64:signal=SIGKILL",
                             "ftruncate:signal=SIGKILL", "fsync:signal=SIGKILL:when=3"}) {
    SCOPED_TRACE(inject);
    TempDir dir;
    const std::string a = dir.write("a.htm", original), b = dir.file("b.htm");
    ASSERT_EQ(::link(a.c_str(), b.c_str()), 0);
    CliResult killed = RunInjected(inject, {"comments", a}, dir.file("strace.log"));
    EXPECT_NE(killed.status, 0);
    ASSERT_EQ(ReadAll(a + ".kesto_backup"), original);
    ASSERT_TRUE(std::filesystem::exists(a + ".kesto_unfertig"));

    CliResult again = RunCli({"comments", a});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("unterbrochen"), std::string::npos) << again.err;
    EXPECT_EQ(ReadAll(a + ".kesto_backup"), original);

    CliResult restored = RunCli({"restore", a});
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(ReadAll(a), original);
    EXPECT_EQ(ReadAll(b), original);
    struct stat sa {
    }, sb{};
    ::stat(a.c_str(), &sa), ::stat(b.c_str(), &sb);
    EXPECT_EQ(sa.st_ino, sb.st_ino);
    EXPECT_FALSE(std::filesystem::exists(a + ".kesto_unfertig"));
  }
}

// Many pages put in place in small batches, each on a thread of its own
// while the next is prepared, and the program killed at a call of that
// work: every page is old, or new with its old text as its backup, and the
// next run finishes the rest and leaves nothing behind.
TEST(HostileNeighbour, AKillAmongBatchesInFlightLeavesEveryPageOldOrNewWithItsBackup) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  // Few descriptors: batches of two or three pages, each synced file by file.
  const auto fewDescriptors = [] {
    const rlimit few{130, 130};
    ::setrlimit(RLIMIT_NOFILE, &few);
  };
  // (strace counts the calls of each thread: a batch of two on its thread
  // makes two of most.) At the second page's sync, at the first page's
  // temporary's name after its backup's link, at the second page's rename,
  // and at the sync of the directory after the backups.
  for (const char* inject : {"fdatasync:signal=SIGKILL:when=2", "linkat:signal=SIGKILL:when=2",
                             "renameat:signal=SIGKILL:when=2", "fsync:signal=SIGKILL:when=1"}) {
    SCOPED_TRACE(inject);
    TempDir dir;
    std::vector<std::string> args = {"umlauts", "-j", "2"}, pages;
    for (int i = 0; i < 40; ++i)
      pages.push_back(dir.write("p" + std::to_string(100 + i) + ".htm", kPage));
    args.insert(args.end(), pages.begin(), pages.end());
    const std::string log = dir.file("strace.log");
    CliResult killed = RunInjected(inject, args, log, fewDescriptors);
    EXPECT_EQ(killed.status, 128 + SIGKILL);
    std::size_t done = 0;
    for (const std::string& page : pages) {
      const std::string text = ReadAll(page);
      ASSERT_TRUE(text == kPage || text == kDone) << page;
      if (text == kDone) {
        ++done;
        EXPECT_EQ(ReadAll(page + ".kesto_backup"), kPage) << page;
      }
    }
    EXPECT_LT(done, pages.size());
    std::filesystem::remove(log);

    CliResult again = RunCli(args, "", false, fewDescriptors);
    EXPECT_EQ(again.status, 0) << again.err;
    for (const std::string& page : pages) EXPECT_EQ(ReadAll(page), kDone) << page;
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
      ++entries;
    EXPECT_EQ(entries, 2 * pages.size());  // pages and backups: no temporary is left
  }
}

// restore of a page with two names puts the old text back under both.
TEST(HostileNeighbour, RestoreOfAHardLinkedPageReachesEveryName) {
  TempDir dir;
  const std::string a = dir.write("a.htm", std::string(kPage)), b = dir.file("b.htm");
  ASSERT_EQ(::link(a.c_str(), b.c_str()), 0);
  ASSERT_EQ(RunCli({"umlauts", a}).status, 0);
  ASSERT_EQ(ReadAll(b), kDone);
  CliResult r = RunCli({"restore", b + ".kesto_backup", a});
  EXPECT_EQ(ReadAll(a), kPage);
  EXPECT_EQ(ReadAll(b), kPage);
  EXPECT_NE(r.err.find("kein Backup"), std::string::npos) << r.err;  // b's own: none
}

// Waits until strace's log shows the program in the call `name`.
bool WaitForCall(const std::string& log, const std::string& name) {
  for (int i = 0; i < 2000; ++i) {
    if (ReadAll(log).find(name + "(") != std::string::npos) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// A program that takes no lock (an editor, a script appending) writes to the
// page while the run waits in a call: its text is never lost. Before the
// new text takes the page's place the run sees the change, leaves the page
// as that program left it and says so (exit 1).
TEST(HostileNeighbour, AWriterThatTakesNoLockLosesNothing) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  struct Case {
    const char* call;
    bool keptInPage;  // else the appended text lives on in the backup
  };
  for (Case c : {Case{"fdatasync", true}, Case{"read", true}, Case{"renameat", false}}) {
    SCOPED_TRACE(c.call);
    TempDir dir;
    const std::string page = dir.write("a.htm", std::string(kPage));
    const std::string log = dir.file("strace.log");
    CliResult r;
    std::thread run([&] {
      r = RunInjected(std::string(c.call) + ":delay_enter=1500000:when=1", {"umlauts", page}, log);
    });
    const bool entered = WaitForCall(log, c.call);
    { std::ofstream(page, std::ios::app) << "<p>vom Skript</p>"; }
    run.join();
    ASSERT_TRUE(entered);
    const std::string now = ReadAll(page), backup = ReadAll(page + ".kesto_backup");
    if (c.call == std::string("read")) {
      // The run read the page after the append: it converted all of it.
      EXPECT_EQ(now, std::string(kDone) + "<p>vom Skript</p>");
      EXPECT_EQ(r.status, 0);
    } else if (c.keptInPage) {
      EXPECT_EQ(now, std::string(kPage) + "<p>vom Skript</p>");
      EXPECT_EQ(r.status, 1);
    } else {
      EXPECT_NE((now + backup).find("vom Skript"), std::string::npos);
    }
  }
}

// restore takes the page's lock before it reads the backup: a run that
// holds the page makes restore wait, and restore then puts back the backup
// as that run left it.
TEST(HostileNeighbour, RestoreReadsTheBackupOnlyUnderThePagesLock) {
  TempDir dir;
  const std::string page = dir.write("a.htm", "<p>neu</p>");
  dir.write("a.htm.kesto_backup", "<p>alt</p>");
  // Close-on-exec: the program must not inherit the lock it waits for.
  const int fd = ::open(page.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  CliResult r;
  std::thread restore([&] { r = RunCli({"restore", page}); });
  std::this_thread::sleep_for(500ms);  // restore is waiting for the lock now
  WriteFile(dir.file("a.htm.kesto_backup.new"), "<p>vom anderen Lauf</p>");
  std::filesystem::rename(dir.file("a.htm.kesto_backup.new"), page + ".kesto_backup");
  ::close(fd);
  restore.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadAll(page), "<p>vom anderen Lauf</p>");
}

// A colleague, and a member of a shared group that the colleague is not in.
struct Team {
  TestAccounts accounts{"tvhnt", "km", "m"};
  bool ready() const { return accounts.ready(); }
  const TestUser& colleague() const { return accounts.user(0); }
  const TestUser& member() const { return accounts.user(1); }
  gid_t team() const { return accounts.sharedGid(); }
};

// A member of a shared group converts a colleague's page in a setgid
// directory of that group; the colleague is not in the group. A new file
// would belong to the member and lock the colleague out of their own page:
// the page is rewritten through its inode instead (owner, group and mode
// stay), or, without a backup, left as it is with a message.
TEST(HostileNeighbour, AColleagueIsNeverLockedOutOfTheirPage) {
  Team team;
  if (!team.ready()) GTEST_SKIP() << TestAccounts::notReadyReason();
  for (bool backup : {true, false}) {
    SCOPED_TRACE(backup ? "with backup" : "without backup");
    TempDir base;
    ::chmod(base.path().c_str(), 0755);
    const std::string shared = base.file("shared");
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), team.colleague().uid, team.team()), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 02770), 0);
    const std::string page = shared + "/a.htm";
    WriteFile(page, std::string(kPage));
    ASSERT_EQ(::chown(page.c_str(), team.colleague().uid, team.team()), 0);
    ASSERT_EQ(::chmod(page.c_str(), 0660), 0);

    std::vector<std::string> args{"umlauts", page};
    if (!backup) args.insert(args.begin() + 1, "--no-backup");
    CliResult r = RunCliAs(team.member(), args);
    struct stat st {};
    ASSERT_EQ(::stat(page.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, team.colleague().uid);
    EXPECT_EQ(st.st_gid, team.team());
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    if (backup) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(ReadAll(page), kDone);
      EXPECT_EQ(ReadAll(page + ".kesto_backup"), kPage);
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("verlöre"), std::string::npos) << r.err;
      EXPECT_EQ(ReadAll(page), kPage);
    }
  }
}

std::vector<std::string> Hidden(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().starts_with(".trelvik.")) names.push_back(e.path().filename());
  return names;
}

// In a sticky world-writable directory a failed backup leaves nothing behind
// that the user cannot remove, never raises the page's link count, and a
// temporary of a dead run that belongs to someone else stays.
TEST(HostileNeighbour, AStickyDirectoryKeepsNoLeftoversAndNoExtraNames) {
  Team team;
  if (!team.ready()) GTEST_SKIP() << TestAccounts::notReadyReason();
  TempDir base;
  ::chmod(base.path().c_str(), 0755);
  const std::string sticky = base.file("tmp");
  std::filesystem::create_directory(sticky);
  ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
  const std::string page = sticky + "/a.htm", backup = page + ".kesto_backup";
  WriteFile(page, std::string(kPage));
  ::chmod(page.c_str(), 0666);
  Own(page, team.colleague());
  WriteFile(backup, "<p>alte Sicherung der Kollegin</p>");
  Own(backup, team.colleague());
  // A dead run's temporary by every sign but its owner: the colleague's.
  const std::string foreignFile = sticky + "/kollegin";
  WriteFile(foreignFile, "der Kollegin");
  Own(foreignFile, team.colleague());
  struct stat fst {};
  ::stat(foreignFile.c_str(), &fst);
  std::string foreignName = NewTempName(fst.st_ino);
  const std::size_t pidAt = foreignName.find('.', 9) + 1;  // past ".trelvik.<host>."
  foreignName.replace(pidAt, foreignName.find('.', pidAt) - pidAt, "4000000");
  ASSERT_EQ(::rename(foreignFile.c_str(), (sticky + "/" + foreignName).c_str()), 0);

  CliResult r = RunCliAs(team.member(), {"umlauts", page});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(ReadAll(page), kPage);
  EXPECT_EQ(ReadAll(backup), "<p>alte Sicherung der Kollegin</p>");
  struct stat st {};
  ASSERT_EQ(::stat(page.c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
  EXPECT_EQ(Hidden(sticky), std::vector<std::string>{foreignName});
}

}  // namespace
}  // namespace trelvik
