// trelvik-cli under the conditions people's machines produce: signals at any
// moment, limits on file size and memory, two runs over the same files, and
// a page that produces millions of identical messages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli/cli_process.h"
#include "support/temp_dir.h"
#include "support/umlaut_page.h"

namespace trelvik {
namespace {

using testing::CatchesSignal;
using testing::CliResult;
using testing::ReadAll;
using testing::RunCli;
using testing::TempDir;

using testing::kDone;
using testing::kPage;

std::vector<std::string> HiddenEntries(const std::string& dir) {
  std::vector<std::string> hidden;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().starts_with(".")) hidden.push_back(e.path().filename());
  return hidden;
}

// A page of umlauts large enough that a run over a few of them takes a while.
std::string BigPage(std::size_t bytes) {
  std::string page;
  while (page.size() < bytes)
    page +=
        "<p>Gr\xFC\xDF"
        "e aus K\xF6ln, \xC4pfel und \xDC"
        "ben</p>\n";
  return page;
}

// A signal at some moment of a run over large pages: the program says of
// each file in work how it stands on disk, and it does stand so.
TEST(CliSafety, InterruptReportsEachFileAsItIsOnDisk) {
  const std::string page = BigPage(6 << 20);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    std::vector<std::string> args = {"umlauts", "-j", "2"};
    for (int i = 0; i < 16; ++i) args.push_back(dir.write("p" + std::to_string(i) + ".htm", page));
    const std::string errPath = dir.file("stderr.txt");
    pid_t pid = ::fork();
    if (pid == 0) {
      int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, 2);
      std::vector<char*> argv{const_cast<char*>(TRELVIK_CLI_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(TRELVIK_CLI_PATH, argv.data());
      ::_exit(127);
    }
    // Once the program has its handler (and so has begun), the signal comes
    // while the run of about a second is under way.
    for (int i = 0; i < 5000 && !CatchesSignal(pid, signal); ++i) ::usleep(1000);
    ::usleep(100000);
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);  // 130, 143, 129: the status says so
    const std::string err = ReadAll(errPath);
    ASSERT_TRUE(err.starts_with("Abgebrochen.") || err.find("\nAbgebrochen.") != std::string::npos)
        << err;
    std::istringstream lines(err.substr(err.find("Abgebrochen.")));
    std::string line;
    int reported = 0;
    while (std::getline(lines, line)) {
      if (line.starts_with("Unverändert geblieben: ")) {
        EXPECT_EQ(ReadAll(line.substr(line.find(": ") + 2)), page) << line;
        ++reported;
      } else if (line.starts_with("Noch fertig geschrieben: ")) {
        EXPECT_NE(ReadAll(line.substr(line.find(": ") + 2)), page) << line;
        ++reported;
      }
    }
    for (std::size_t i = 3; i < args.size(); ++i) {
      std::string now = ReadAll(args[i]);
      EXPECT_TRUE(now == page || now.find("&uuml;") != std::string::npos) << args[i];
    }
    EXPECT_TRUE(HiddenEntries(dir.path()).empty());
  }
}

// SIGKILL leaves nothing visible but the old or new files: the new text has
// no name until its rename.
TEST(CliSafety, KillLeavesNoTemporaryBehind) {
  const std::string page = BigPage(8 << 20);
  for (int delayMs : {5, 30, 80}) {
    TempDir dir;
    std::vector<std::string> args = {"umlauts"};
    for (int i = 0; i < 4; ++i) args.push_back(dir.write("p" + std::to_string(i) + ".htm", page));
    pid_t pid = ::fork();
    if (pid == 0) {
      std::vector<char*> argv{const_cast<char*>(TRELVIK_CLI_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(TRELVIK_CLI_PATH, argv.data());
      ::_exit(127);
    }
    ::usleep(delayMs * 1000);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // A later run removes what a killed one may have named in the moment
    // between naming and renaming.
    CliResult again = RunCli({"umlauts", "--no-backup", args[1]});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(HiddenEntries(dir.path()).empty()) << delayMs;
    for (std::size_t i = 2; i < args.size(); ++i) {
      std::string now = ReadAll(args[i]);
      EXPECT_TRUE(now == page || now.find("&uuml;") != std::string::npos);
    }
  }
}

TEST(CliSafety, FileSizeLimitIsAMessageNotASignal) {
  TempDir dir;
  std::string big = dir.write("big.htm", BigPage(300 << 10));
  std::string small = dir.write("small.htm", kPage);
  CliResult r = RunCli({"umlauts", "--no-backup", big, small}, "", false, [] {
    rlimit limit{256 << 10, 256 << 10};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Die Datei ist zu groß."), std::string::npos) << r.err;
  EXPECT_EQ(ReadAll(big), BigPage(300 << 10));
  EXPECT_EQ(ReadAll(small), kDone);
  EXPECT_TRUE(HiddenEntries(dir.path()).empty());
}

TEST(CliSafety, OutOfMemorySkipsTheFileAndTheRunGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
  TempDir dir;
  const std::string page = BigPage(96 << 20);
  std::string big = dir.write("big.htm", page);
  std::string small = dir.write("small.htm", kPage);
  CliResult r = RunCli({"umlauts", "--no-backup", big, small}, "", false, [] {
    rlimit limit{160 << 20, 160 << 20};
    ::setrlimit(RLIMIT_AS, &limit);
  });
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Für diese Datei reicht der Arbeitsspeicher nicht aus."), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos);
  EXPECT_TRUE(ReadAll(big) == page);
  EXPECT_EQ(ReadAll(small), kDone);
}

TEST(CliSafety, IdenticalMessagesOfOneFileAreCounted) {
  TempDir dir;
  std::string page;
  for (int i = 0; i < 5000; ++i) page += "<!--";
  std::string a = dir.write("a.htm", page);
  CliResult r = RunCli({"comments", "--no-backup", a});
  std::size_t shown = 0;
  for (std::size_t p = r.err.find("Fehler:\n"); p != std::string::npos;
       p = r.err.find("Fehler:\n", p + 1))
    ++shown;
  EXPECT_EQ(shown, 3u) << r.err.substr(0, 2000);
  EXPECT_TRUE(r.err.ends_with("\n… und 4.997 weitere gleiche Meldungen\n")) << r.err;
  EXPECT_LT(r.err.size(), 4000u);
}

// Two command lines over the same files at once: the result is that of one
// run after the other, and each backup holds what its run found.
TEST(CliSafety, TwoRunsAtOnceKeepBothEditsAndTheOriginal) {
  TempDir dir;
  const std::string page =
      "<!-- c --><p>Gr\xFC\xDF"
      "e</p>";
  std::vector<std::string> files;
  for (int i = 0; i < 300; ++i) files.push_back(dir.write("p" + std::to_string(i) + ".htm", page));
  std::vector<std::string> a = {"umlauts", "-j", "2"}, b = {"comments", "-j", "2"};
  a.insert(a.end(), files.begin(), files.end());
  b.insert(b.end(), files.rbegin(), files.rend());
  CliResult ra, rb;
  std::thread ta([&] { ra = RunCli(a); }), tb([&] { rb = RunCli(b); });
  ta.join(), tb.join();
  EXPECT_EQ(ra.status, 0) << ra.err;
  EXPECT_EQ(rb.status, 0) << rb.err;
  for (const std::string& f : files) {
    ASSERT_EQ(ReadAll(f), "<p>Gr&uuml;&szlig;e</p>") << f;
    std::string backup = ReadAll(f + ".kesto_backup");
    EXPECT_TRUE(backup == "<!-- c --><p>Gr&uuml;&szlig;e</p>" || backup ==
                                                                     "<p>Gr\xFC\xDF"
                                                                     "e</p>")
        << f;
  }
}

// Peak resident memory (bytes) of one trelvik-cli run, from the kernel.
// The peak memory of one run of trelvik-cli alone, in bytes: the high-water
// mark of its own address space (VmHWM), read while it stops at its exit.
// The child's ru_maxrss would count the test process too, whose image the
// child holds between fork and exec.
long PeakMemoryOf(const std::vector<std::string>& args) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1), ::dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(TRELVIK_CLI_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::execv(TRELVIK_CLI_PATH, argv.data());  // stops with SIGTRAP once the program is loaded
    ::_exit(127);
  }
  long peak = -1;
  int status = 0;
  bool first = true;
  while (::waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    int signal = 0;
    if (first) {
      ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
      first = false;
    } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      // Stopped at its exit, its memory not yet given back.
      std::ifstream proc("/proc/" + std::to_string(pid) + "/status");
      for (std::string line; std::getline(proc, line);)
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stol(line.substr(6)) * 1024L;
    } else {
      signal = WSTOPSIG(status);  // the program's own signals go on to it
    }
    ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
  }
  return peak;
}

// Every operation on ordinary and on pathological pages stays within three
// times the file's size plus 30 MB (indentation of many unclosed tags grows
// quadratically and is given up in time).
TEST(CliSafety, MemoryStaysWithinThreeTimesTheFilePlus30MB) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow memory is not the program's";
#endif
  TempDir dir;
  std::string unclosed, fewUnclosed;
  while (unclosed.size() < (6u << 20)) unclosed += "<p>Text ";
  while (fewUnclosed.size() < (300u << 10)) fewUnclosed += "<p>Text ";
  const std::string ordinary = BigPage(6 << 20);
  const std::vector<std::vector<std::string>> ops = {{"umlauts"},
                                                     {"comments"},
                                                     {"linebreaks", "--blanks", "--tag-blanks"},
                                                     {"indent", "--tabs"},
                                                     {"spaces", "--tabs", "--tag-blanks"}};
  for (const std::string* page :
       std::vector<const std::string*>{&ordinary, &unclosed, &fewUnclosed})
    for (const auto& op : ops) {
      std::string path = dir.write("p.htm", *page);
      std::vector<std::string> args = op;
      args.push_back(path);
      long peak = PeakMemoryOf(args);
      ASSERT_GT(peak, 0) << "no peak read for " << op[0];
      EXPECT_LE(peak, 3 * static_cast<long>(page->size()) + (30L << 20))
          << op[0] << " on " << page->size() << " bytes";
      EXPECT_GT(peak, static_cast<long>(page->size()));  // it did read the page
    }
}

// A replaced page's old file becomes its backup; a page that keeps its text
// gets a copy, so that later edits of the page in place never reach the
// backup.
TEST(CliSafety, BackupIsTheOldFileOrACopyNeverASecondNameOfThePage) {
  TempDir dir;
  std::string changed = dir.write("changed.htm", kPage);
  std::string same = dir.write("same.htm", kDone);
  struct stat before;
  ASSERT_EQ(::stat(changed.c_str(), &before), 0);
  for (int jobs : {1, 2}) {
    CliResult r = RunCli({"umlauts", "-j", std::to_string(jobs), changed, same});
    EXPECT_EQ(r.status, 0) << r.err;
  }
  struct stat page, backup, samePage, sameBackup;
  ASSERT_EQ(::stat(changed.c_str(), &page), 0);
  ASSERT_EQ(::stat((changed + ".kesto_backup").c_str(), &backup), 0);
  ASSERT_EQ(::stat(same.c_str(), &samePage), 0);
  ASSERT_EQ(::stat((same + ".kesto_backup").c_str(), &sameBackup), 0);
  EXPECT_EQ(ReadAll(changed), kDone);
  EXPECT_EQ(ReadAll(changed + ".kesto_backup"), kDone);  // the second run's backup
  EXPECT_EQ(ReadAll(same + ".kesto_backup"), kDone);
  EXPECT_NE(page.st_ino, backup.st_ino);
  EXPECT_NE(samePage.st_ino, sameBackup.st_ino);
  EXPECT_EQ(page.st_nlink, 1u);
  EXPECT_EQ(samePage.st_nlink, 1u);
  // The first run's backup of the changed page held the original.
  dir.write("fresh.htm", kPage);
  ASSERT_EQ(RunCli({"umlauts", dir.file("fresh.htm")}).status, 0);
  EXPECT_EQ(ReadAll(dir.file("fresh.htm.kesto_backup")), kPage);
  EXPECT_EQ(ReadAll(dir.file("fresh.htm")), kDone);
}

// A backup has the page's own permission bits, a read-only page's too,
// whether it is the replaced file or a copy of a page that kept its text.
TEST(CliSafety, ABackupKeepsThePagesMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "a read-only page is converted only by the superuser";
  TempDir dir;
  const std::string changed = dir.write("changed.htm", kPage);
  const std::string same = dir.write("same.htm", kDone);
  ::chmod(changed.c_str(), 0400);
  ::chmod(same.c_str(), 0440);
  ASSERT_EQ(RunCli({"umlauts", changed, same}).status, 0);
  struct stat st {};
  ASSERT_EQ(::stat((changed + ".kesto_backup").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0400u);
  ASSERT_EQ(::stat((same + ".kesto_backup").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0440u);
}

// Without backups, every name of a page given to the run is converted: the
// first name gets a new file, and the other name its own turn.
TEST(CliSafety, WithoutBackupsEveryNameOfAPageGetsItsTurn) {
  TempDir dir;
  const std::string x = dir.write("x.htm", kPage), y = dir.file("y.htm");
  ASSERT_EQ(::link(x.c_str(), y.c_str()), 0);
  CliResult r = RunCli({"umlauts", "--no-backup", x, y});
  EXPECT_EQ(ReadAll(x), kDone);
  EXPECT_EQ(ReadAll(y), kDone) << r.err;
}

}  // namespace
}  // namespace trelvik
