// What trelvik-cli writes and the status it ends with tell the truth: every
// write to standard output and error is checked, a signal shows in the exit
// status, an error message makes the status 1, special files among the named
// ones are skipped with their message, and standard input is refused when it
// is not a text. The real binary over real files and pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "support/temp_dir.h"
#include "support/umlaut_page.h"

namespace trelvik {
namespace {

using testing::CatchesSignal;
using testing::CliResult;
using testing::ExitStatusOf;
using testing::ReadAll;
using testing::RunCli;
using testing::StartCli;
using testing::TempDir;
using testing::WriteFile;

using testing::kDone;
using testing::kPage;

const std::string kFullDiskLine =
    "Die Standardausgabe konnte nicht geschrieben werden: Auf dem Datenträger ist nicht genug "
    "Speicherplatz frei.\n";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// In the child: `fd` (0, 1 or 2) leads to `path` instead.
std::function<void()> Redirect(int fd, const char* path, int flags) {
  return [=] {
    int opened = ::open(path, flags);
    if (opened < 0 || ::dup2(opened, fd) < 0) ::_exit(125);
  };
}

std::function<void()> InDirectory(const std::string& dir) {
  return [=] {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
  };
}

// A page whose diff is far larger than a pipe holds.
std::string LargePage() {
  std::string page;
  while (page.size() < (1u << 20)) page += std::string(kPage) + "\n";
  return page;
}

// A pipe whose buffer is full: whoever writes to its write end waits until
// the read end is read.
struct FullPipe {
  int read = -1, write = -1;
  FullPipe() {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    read = fds[0], write = fds[1];
    ::fcntl(write, F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'x');
    while (::write(write, block.data(), block.size()) > 0) {
    }
    ::fcntl(write, F_SETFL, 0);
  }
  ~FullPipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
  // Reads everything until the last writer is gone.
  void drain() {
    ::close(write);
    write = -1;
    char buf[65536];
    while (::read(read, buf, sizeof buf) > 0) {
    }
  }
};

TEST(CliOutput, StandardOutputOnAFullDiskEndsWithAMessageAndOne) {
  TempDir dir;
  const std::string a = dir.write("a.htm", kPage);
  for (const char* sub : {"site", "fresh"}) {
    std::filesystem::create_directory(dir.file(sub));
    for (int i = 0; i < 40; ++i)
      dir.write(std::string(sub) + "/p" + std::to_string(i) + ".htm", kPage);
  }
  ASSERT_EQ(RunCli({"umlauts", "-r", dir.file("site")}).status, 0);  // backups for restore
  struct Case {
    std::vector<std::string> args;
    std::string input;
  } cases[] = {
      {{"umlauts", "-n", a}, ""},
      {{"umlauts", "--diff", a}, ""},
      {{"umlauts", "--check", a}, ""},
      {{"umlauts", "--diff", "-r", dir.file("fresh")}, ""},
      {{"restore", "-n", "-r", dir.file("site")}, ""},
      {{"restore", "-r", dir.file("site")}, ""},
      {{"umlauts", "-"}, std::string(kPage)},
      {{"--help"}, ""},
      {{"--version"}, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    CliResult r = RunCli(c.args, c.input, false, Redirect(1, "/dev/full", O_WRONLY));
    EXPECT_EQ(r.status, 1) << shown << r.err;
    EXPECT_EQ(Count(r.err, kFullDiskLine), 1u) << shown << r.err;  // said once
  }
  // The run ended at the first failed write, instead of going on through the site.
  CliResult r = RunCli({"umlauts", "--diff", "-j", "1", "-r", dir.file("fresh")}, "", false,
                       Redirect(1, "/dev/full", O_WRONLY));
  EXPECT_NE(r.err.find("weitere Dateien wurden nicht bearbeitet."), std::string::npos) << r.err;
  // restore put the backups back; only the report of it failed.
  EXPECT_EQ(ReadAll(dir.file("site/p7.htm")), kPage);
  EXPECT_EQ(ReadAll(a), kPage);  // -n, --diff and --check wrote nothing
}

TEST(CliOutput, StandardErrorThatCannotBeWrittenEndsWithOne) {
  TempDir dir;
  dir.write("site/index.htm", "");
  std::filesystem::create_directories(dir.file("site/a"));
  WriteFile(dir.file("site/index.htm"), "<p>nichts</p>");
  std::filesystem::create_directory_symlink("..", dir.file("site/a/up"));
  const std::vector<std::string> args = {"umlauts", "-r", "--follow", dir.file("site")};
  // Its only message is the loop's, which costs nothing but the message.
  CliResult said = RunCli(args);
  EXPECT_EQ(said.status, 0) << said.err;
  EXPECT_NE(said.err.find("führt im Kreis"), std::string::npos);
  CliResult lost = RunCli(args, "", false, Redirect(2, "/dev/full", O_WRONLY));
  EXPECT_EQ(lost.status, 1);
  EXPECT_TRUE(lost.err.empty());
}

// Standard output started closed (">&-"): nothing meant for it lands in a
// file the program opens, and the failure is said.
TEST(CliOutput, ClosedStandardOutputIsAFailureNotAPage) {
  TempDir dir;
  const std::string a = dir.write("a.htm", kPage);
  CliResult r = RunCli({"umlauts", "--no-backup", "-j", "1", "-", a}, "<p>\xC4</p>", false,
                       [] { ::close(1); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Die Standardausgabe konnte nicht geschrieben werden: "), std::string::npos)
      << r.err;
  EXPECT_EQ(ReadAll(a), kPage);  // the run ended before it, untouched
}

// A reader that stops reading ("| head -c 10") ends the run quietly with 141.
TEST(CliOutput, ClosedPipeEndsQuietly) {
  TempDir dir;
  const std::string big = dir.write("big.htm", LargePage());
  const std::string errPath = dir.file("err.txt");
  const std::vector<std::vector<std::string>> calls = {
      {"umlauts", "-j", "1", "--diff", big, big + ".nicht-da"},
      {"umlauts", "-j", "1", "-", big},
  };
  for (const auto& args : calls) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const int in = ::open(big.c_str(), O_RDONLY);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = StartCli(args, in, out[1], err);
    ::close(out[1]), ::close(in), ::close(err);
    char head[10];
    ASSERT_EQ(::read(out[0], head, sizeof head), 10);
    ::close(out[0]);
    EXPECT_EQ(ExitStatusOf(pid), 141) << args[3];
    EXPECT_EQ(ReadAll(errPath), "") << args[3];  // not even the missing file's message
  }
  EXPECT_EQ(ReadAll(big), LargePage());
  EXPECT_FALSE(std::filesystem::exists(big + ".kesto_backup"));
}

// The same for standard error ("2>&1 | head"): many messages, a reader that
// stops after a few bytes.
TEST(CliOutput, ClosedPipeOnStandardErrorEndsQuietly) {
  TempDir dir;
  std::vector<std::string> args = {"umlauts", "-j", "1"};
  for (int i = 0; i < 3000; ++i) args.push_back(dir.file("fehlt" + std::to_string(i) + ".htm"));
  const std::string last = dir.write("zuletzt.htm", kPage);
  args.push_back(last);
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  const int none = ::open("/dev/null", O_RDWR);
  const pid_t pid = StartCli(args, none, none, err[1]);
  ::close(err[1]), ::close(none);
  char head[10];
  ASSERT_EQ(::read(err[0], head, sizeof head), 10);
  ::close(err[0]);
  EXPECT_EQ(ExitStatusOf(pid), 141);
  EXPECT_EQ(ReadAll(last), kPage);  // the run ended long before it
}

// Standard input that cannot be read is a failure in every mode, not an
// empty page.
TEST(CliOutput, UnreadableStandardInputIsAFailure) {
  TempDir dir;
  for (const std::string mode : {"--no-backup", "--diff", "--check", "-n"}) {
    SCOPED_TRACE(mode);
    CliResult r = RunCli({"umlauts", mode, "-"}, "", false,
                         Redirect(0, dir.path().c_str(), O_RDONLY | O_DIRECTORY));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "Die Standardeingabe konnte nicht gelesen werden: Der Pfad bezeichnet ein "
              "Verzeichnis, keine Datei.\n");
  }
}

// A signal during each kind of run: the status says so (130, 143, 129). The
// program is held at a known place, so that the signal surely comes during
// the run: waiting for standard input, or writing to a full pipe.
TEST(CliOutput, ExitStatusAfterASignal) {
  TempDir dir;
  std::vector<std::string> pages;
  for (int i = 0; i < 20; ++i) pages.push_back(dir.file("p" + std::to_string(i) + ".htm"));
  struct Mode {
    std::vector<std::string> args;
    bool holdsInput;  // held by standard input, else by standard output
  };
  const std::vector<Mode> modes = {
      {{"umlauts", "-j", "2", "-"}, true},
      {{"umlauts", "--diff"}, false},
      {{"umlauts", "--check"}, false},
      {{"umlauts", "-n"}, false},
      {{"restore"}, false},
  };
  const std::string errPath = dir.file("err.txt");
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    for (const Mode& mode : modes) {
      SCOPED_TRACE(mode.args.back() + " signal " + std::to_string(signal));
      for (const std::string& page : pages) {
        WriteFile(page, kPage);
        WriteFile(page + ".kesto_backup", "<p>vorher</p>");
      }
      std::vector<std::string> args = mode.args;
      args.insert(args.end(), pages.begin(), pages.end());
      int in[2];
      ASSERT_EQ(::pipe(in), 0);
      FullPipe out;
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const pid_t pid = StartCli(args, in[0], mode.holdsInput ? err : out.write, err);
      ::close(in[0]), ::close(err);
      for (int i = 0; i < 5000 && !CatchesSignal(pid, signal); ++i) ::usleep(1000);
      ASSERT_TRUE(CatchesSignal(pid, signal));
      ::kill(pid, signal);
      ::close(in[1]);  // standard input ends
      out.drain();     // and standard output takes what it is given
      EXPECT_EQ(ExitStatusOf(pid), 128 + signal) << ReadAll(errPath);
      if (mode.holdsInput) {
        // Standard input is read before any file: none was begun.
        EXPECT_EQ(ReadAll(errPath), "Abgebrochen.\n21 weitere Dateien wurden nicht bearbeitet.\n");
        for (const std::string& page : pages) EXPECT_EQ(ReadAll(page), kPage);
      }
    }
}

// A file that gets an operation's error message is still written as the
// operation leaves it, and the run ends with 1, in every mode.
TEST(CliOutput, ErrorMessageOfAWrittenFileMakesTheStatusOne) {
  TempDir dir;
  const std::string page = "<!-- a -->x<!-- open";
  struct Case {
    std::vector<std::string> args;
    std::string out;
    bool written;
  } cases[] = {
      {{"comments", "--no-backup"}, "", true},
      {{"comments"}, "", true},
      {{"comments", "--check"}, "würde geändert: a.htm\n", false},
      {{"comments", "-n"}, "würde geändert: a.htm\n", false},
      {{"comments", "--diff"},
       "--- a.htm\n+++ a.htm\n@@ -1 +1 @@\n-<!-- a -->x<!-- open\n\\ No newline at end of "
       "file\n+x<!-- open\n\\ No newline at end of file\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    dir.write("a.htm", page);
    std::vector<std::string> args = c.args;
    args.push_back("a.htm");
    CliResult r = RunCli(args, "", false, InDirectory(dir.path()));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_TRUE(r.err.starts_with("Fehler:\nKommentar-Tag ohne End-Tag gefunden.\n")) << r.err;
    EXPECT_EQ(ReadAll(dir.file("a.htm")), c.written ? "x<!-- open" : page);
  }
  CliResult r = RunCli({"comments", "-"}, page);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "x<!-- open");

  // The help and the manual page say so where they explain the status.
  const std::string help = RunCli({"--help"}).out;
  const std::string status = help.substr(help.find("Rückgabewert:"));
  EXPECT_NE(status.find("Kommentar-Tag ohne End-Tag gefunden"), std::string::npos) << status;
  EXPECT_NE(status.find("Nach Strg-C 130, nach SIGTERM 143, nach SIGHUP 129."), std::string::npos);
  const std::string man = ReadAll(TRELVIK_SOURCE_DIR "/data/man/trelvik-cli.1.in");
  const std::string manStatus = man.substr(man.find(".SH RÜCKGABEWERT"));
  EXPECT_NE(manStatus.find("Kommentar\\-Tag ohne End\\-Tag gefunden"), std::string::npos);
  EXPECT_NE(manStatus.find("\n.BR 130 \", \" 143 \", \" 129\n"), std::string::npos);
}

// A FIFO, a socket or a device among the named files is skipped with its
// message; the other files are processed.
TEST(CliOutput, SpecialFilesAmongTheNamedOnesAreSkipped) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo.htm").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir.file("socket.htm");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::vector<std::string> specials = {"fifo.htm", "socket.htm"};
  if (::geteuid() == 0 && ::mknod(dir.file("null.htm").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    specials.push_back("null.htm");
  for (const std::string& special : specials)
    for (const std::string mode : {"--no-backup", "--check"}) {
      SCOPED_TRACE(special + " " + mode);
      dir.write("a.htm", kPage);
      dir.write("b.htm", kPage);
      CliResult r =
          RunCli({"umlauts", mode, "a.htm", special, "b.htm"}, "", false, InDirectory(dir.path()));
      EXPECT_EQ(r.status, 1);
      const std::string refusal =
          "Fehler:\nDie Datei wird nicht bearbeitet.\n\nProblem:\nDer Pfad bezeichnet keine "
          "gewöhnliche Datei, sondern ein Verzeichnis, eine benannte Pipe, einen Socket oder ein "
          "Gerät.\n\nStatus:\nDie Datei blieb unverändert.\n\nDateiname:\n" +
          special + "\n";
      // A socket cannot even be opened (ENXIO): refused all the same.
      EXPECT_EQ(r.err, refusal);
      if (std::string(mode) == "--check") {
        EXPECT_EQ(r.out, "würde geändert: a.htm\nwürde geändert: b.htm\n");
      } else {
        EXPECT_EQ(ReadAll(dir.file("a.htm")), kDone);
        EXPECT_EQ(ReadAll(dir.file("b.htm")), kDone);
      }
      EXPECT_FALSE(std::filesystem::is_regular_file(dir.file(special)));
      EXPECT_FALSE(std::filesystem::exists(dir.file(special + ".kesto_backup")));
    }
  ::close(sock);
}

// Standard input that is not a text is refused as a file with the same
// bytes is, and nothing is written to standard output.
TEST(CliOutput, StandardInputThatIsNotATextIsRefused) {
  TempDir dir;
  std::string lateNul = std::string(kPage) + std::string(70000, ' ');
  lateNul += '\0';
  struct Case {
    std::string name, bytes;
    bool refused;
  } cases[] = {
      {"UTF-16 LE", std::string("\xFF\xFE<\0p\0>\0\xE4\0", 10), true},
      {"UTF-16 BE", std::string("\xFE\xFF\0<\0p\0>\0\xE4", 10), true},
      {"UTF-32 LE", std::string("\xFF\xFE\0\0<\0\0\0", 8), true},
      {"NUL early", std::string("<p>\xE4\0</p>", 9), true},
      {"NUL after 64 KiB", lateNul, false},
  };
  for (const Case& c : cases)
    for (const std::string mode : {"--no-backup", "--diff", "--check"}) {
      SCOPED_TRACE(c.name + " " + mode);
      CliResult r = RunCli({"umlauts", mode, "-"}, c.bytes);
      if (!c.refused) {
        if (mode != "--no-backup") continue;
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with(kDone));
        continue;
      }
      // The message of a file "x" with these bytes, naming "-".
      dir.write("x", c.bytes);
      CliResult file = RunCli({"umlauts", mode, "x"}, "", false, InDirectory(dir.path()));
      ASSERT_TRUE(file.err.ends_with("\n\nDateiname:\nx\n")) << file.err;
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, file.err.substr(0, file.err.size() - 2) + "-\n");
    }
  // Code page 1252 chosen on purpose processes any bytes.
  CliResult r = RunCli({"umlauts", "--encoding=cp1252", "-"}, cases[0].bytes);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.out.empty());
}

}  // namespace
}  // namespace trelvik
