// The progress bar of trelvik-cli on a real terminal: standard error is the
// slave side of a pseudo-terminal, and what the program draws there is read
// from the master side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace trelvik {
namespace {

using testing::TempDir;
using namespace std::chrono_literals;

// Runs trelvik-cli with standard error on a terminal; its standard input
// arrives only after `delay`. Returns what the terminal received.
std::string RunOnTerminal(const std::vector<std::string>& args, const std::string& input,
                          std::chrono::milliseconds delay, int& status) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) std::abort();
  const std::string terminal = ::ptsname(master);
  int in[2];
  if (::pipe(in) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int tty = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(in[0], 0), ::dup2(null, 1), ::dup2(tty, 2);
    ::close(in[0]), ::close(in[1]), ::close(master);
    std::vector<char*> argv{const_cast<char*>(TRELVIK_CLI_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TRELVIK_CLI_PATH, argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  std::string screen;
  char buf[4096];
  auto drain = [&] {
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;)
      screen.append(buf, static_cast<std::size_t>(n));
  };
  std::this_thread::sleep_for(delay);
  if (::write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
    std::abort();
  ::close(in[1]);
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    ::poll(&fd, 1, 100);
    drain();
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
  }
  drain();
  ::close(master);
  return screen;
}

// The bar appears once the work has taken a while; here the run waits for
// its standard input past that point, and the files of the walk follow. Its
// totals are those of the whole walk: the files the filter picks, and their
// bytes.
TEST(CliProgressBar, CountsTheFilesAndBytesOfTheWholeWalk) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("site/a/b"));
  const std::string page = "<p>K\xF6ln</p>" + std::string(1536 * 1024, 'x');  // 1.5 MiB
  for (const char* name : {"site/eins.htm", "site/a/zwei.html", "site/a/b/drei.shtml"})
    dir.write(name, page);
  dir.write("site/a/bild.png", page + page + page);  // not picked: not counted
  dir.write("site/eins.htm.kesto_backup", page + page + page);

  int status = -1;
  const std::string screen =
      RunOnTerminal({"umlauts", "--dry-run", "-j", "1", "-r", "-", dir.file("site")},
                    "<p>M\xFCnchen</p>", 1500ms, status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Standard input and three pages; 4.5 MiB of pages, counted in whole MB.
  EXPECT_NE(screen.find("/4 Dateien, "), std::string::npos) << screen;
  EXPECT_NE(screen.find("/4 MB"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("/5 Dateien"), std::string::npos) << screen;
  // The line is cleared at the end, so that the shell's prompt stands alone.
  EXPECT_TRUE(screen.ends_with("\r\x1b[K")) << screen;
}

}  // namespace
}  // namespace trelvik
