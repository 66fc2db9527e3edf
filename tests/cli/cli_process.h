#pragma once
// Runs the real trelvik-cli binary with arguments and standard input, and
// collects its exit status, standard output and standard error.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_accounts.h"

namespace trelvik::testing {

struct CliResult {
  int status = -1;
  std::string out, err;
};

// The program as "nobody" can start it: the build tree may lie below a home
// directory that only its owner may enter (mode 0700), so a copy is made in
// the temporary directory once per test process.
inline const std::string& CliPathForNobody() {
  struct Copy {
    TempDir dir;
    std::string path = dir.file("trelvik-cli");
    Copy() {
      ::chmod(dir.path().c_str(), 0755);
      std::filesystem::copy_file(TRELVIK_CLI_PATH, path);
      ::chmod(path.c_str(), 0755);
    }
  };
  static const Copy copy;
  return copy.path;
}

// Runs `program` (a path) with `args`; see RunCli.
inline CliResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input = "", bool unprivileged = false,
                            const std::function<void()>& inChild = {},
                            const TestUser* as = nullptr);

// With `unprivileged`, a program started by the superuser runs as "nobody",
// so that file permissions mean something to it (RunCliAs: as another user).
// `inChild` runs in the child right before the program starts (to set
// limits, say).
inline CliResult RunCli(const std::vector<std::string>& args, const std::string& input = "",
                        bool unprivileged = false, const std::function<void()>& inChild = {}) {
  return RunProgram(TRELVIK_CLI_PATH, args, input, unprivileged, inChild);
}

inline CliResult RunProgram(const std::string& programPath, const std::vector<std::string>& args,
                            const std::string& input, bool unprivileged,
                            const std::function<void()>& inChild, const TestUser* as) {
  ::signal(SIGPIPE, SIG_IGN);  // the program may exit before it reads its input
  const bool asNobody = unprivileged && ::geteuid() == 0;
  const std::string nobodyPath =
      (asNobody || (as && ::geteuid() == 0)) && programPath == TRELVIK_CLI_PATH ? CliPathForNobody()
                                                                                : programPath;
  int in[2], out[2], err[2];
  if (::pipe(in) || ::pipe(out) || ::pipe(err)) std::abort();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0), ::dup2(out[1], 1), ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    const char* program = programPath.c_str();
    if (as && ::geteuid() == 0) {
      program = nobodyPath.c_str();
      if (!BecomeUser(*as)) ::_exit(126);
    } else if (asNobody) {
      program = nobodyPath.c_str();
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
        ::_exit(126);
    }
    if (inChild) inChild();
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    ::_exit(127);
  }
  ::close(in[0]), ::close(out[1]), ::close(err[1]);
  CliResult r;
  std::size_t written = 0;
  int inFd = in[1];
  if (input.empty())
    ::close(inFd), inFd = -1;
  else
    ::fcntl(inFd, F_SETFL, O_NONBLOCK);
  bool outOpen = true, errOpen = true;
  char buf[65536];
  while (outOpen || errOpen) {
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    ::poll(fds, inFd >= 0 ? 3 : 2, -1);
    for (int k = 0; k < 2; ++k) {
      if (!(k == 0 ? outOpen : errOpen) || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
      if (n <= 0)
        (k == 0 ? outOpen : errOpen) = false;
      else
        (k == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
    }
    if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR))) {
      ssize_t n = ::write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == input.size()) ::close(inFd), inFd = -1;
    }
  }
  if (inFd >= 0) ::close(inFd);
  ::close(out[0]), ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

inline CliResult RunCliAs(const TestUser& user, const std::vector<std::string>& args) {
  return RunProgram(TRELVIK_CLI_PATH, args, "", false, {}, &user);
}

// Starts the program with `args` and the descriptors `in`, `out` and `err`
// as its standard streams (in the directory `cwd` unless it is empty); the
// caller waits for it (ExitStatusOf).
inline pid_t StartCli(const std::vector<std::string>& args, int in, int out, int err,
                      const std::string& cwd = "") {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
    // Nothing else of the test's: a pipe end kept here would keep the pipe open.
    ::close_range(3, ~0U, 0);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(TRELVIK_CLI_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TRELVIK_CLI_PATH, argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for process `pid`: its exit status, or 128 + the signal that ended it.
inline int ExitStatusOf(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether process `pid` has a handler for `signal` (from /proc).
inline bool CatchesSignal(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("SigCgt:"))
      return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  return false;
}

}  // namespace trelvik::testing
