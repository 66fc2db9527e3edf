/*
 * Resolves and starts outside programs for opening targets and editing files.
 * OpenWithDefaultApplication and OpenInTextEditor build an argument list, from the opener command
 * or from PlanEditor, and both end in StartProgram. StartProgram spawns the process with stdin and
 * stdout on /dev/null and in its own process group, then watches it for kSettleTime. Spawn errors
 * and early exit statuses become shell error codes. A program still running at the deadline counts
 * as started and is reaped by a detached thread.
 */
#include "app/launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace trelvik::app {
namespace {

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  // Splitting is by whitespace only, with no quoting, so a quoted path that holds spaces becomes
  // several words.
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsExecutableInPath(std::string_view program) {
  std::string path = EnvironmentValue("PATH");
  std::size_t begin = 0;
  // The loop runs once more than there are colons, so an empty PATH and any leading, trailing or
  // doubled colon yield an empty entry, which is searched as the current directory.
  while (begin <= path.size()) {
    std::size_t end = path.find(':', begin);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(begin, end - begin);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + std::string(program);
    struct stat info {};
    // Only regular files pass, so a directory of that name is skipped even when it is searchable.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    begin = end + 1;
  }
  return false;
}

// Only absolute paths count as local; an address such as "mailto:x" reaches the opener without an
// existence check.
bool IsLocalPath(const std::string& target) { return !target.empty() && target.front() == '/'; }

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The child goes on running: reap it whenever it ends, so it leaves no
// zombie behind.
void ReapLater(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    // waitpid is retried only when a signal interrupts it; any other failure ends the thread.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

std::vector<std::string> OpenerCommand() {
  std::vector<std::string> command = SplitWords(EnvironmentValue("TRELVIK_OPENER"));
  if (command.empty()) command = {"xdg-open"};
  return command;
}

std::vector<std::string> EditorCommand() { return PlanEditor().argv; }

namespace {

std::string BaseName(const std::string& program) {
  const std::size_t slash = program.rfind('/');
  return slash == std::string::npos ? program : program.substr(slash + 1);
}

bool IsTerminalEditor(const std::string& program) {
  const std::string name = BaseName(program);
  for (std::string_view editor : kTerminalEditors) {
    if (name == editor) return true;
  }
  return false;
}

bool IsProgramThere(const std::string& program) {
  // A bare name is looked up in PATH, as posix_spawnp does later; a name with a slash is checked
  // as given.
  if (program.find('/') == std::string::npos) return IsExecutableInPath(program);
  return ::access(program.c_str(), X_OK) == 0;
}

}  // namespace

EditorPlan PlanEditor() {
  EditorPlan plan;
  std::vector<std::string> command = SplitWords(EnvironmentValue("VISUAL"));
  // $EDITOR is read only when $VISUAL is unset, empty or all whitespace.
  if (command.empty()) command = SplitWords(EnvironmentValue("EDITOR"));
  if (command.empty()) {
    for (std::string_view editor : kGraphicalEditors) {
      if (IsExecutableInPath(editor)) {
        plan.argv = {std::string(editor)};
        plan.editor = std::string(editor);
        return plan;
      }
    }
    plan.problem = EditorProblem::NoEditor;
    return plan;
  }
  plan.editor = command.front();
  // Only the base name is compared, so "/usr/bin/vim" also counts as a terminal editor.
  if (!IsTerminalEditor(command.front())) {
    plan.argv = std::move(command);
    return plan;
  }
  // A terminal editor without a terminal would end at once, unseen.
  plan.inTerminal = true;
  for (std::string_view terminal : kTerminalLaunchers) {
    if (!IsExecutableInPath(terminal)) continue;
    plan.argv = {std::string(terminal)};
    // xdg-terminal-exec takes the command directly; x-terminal-emulator needs it behind -e, as in
    // "x-terminal-emulator -e vim".
    if (terminal == "x-terminal-emulator") plan.argv.push_back("-e");
    plan.argv.insert(plan.argv.end(), command.begin(), command.end());
    return plan;
  }
  plan.problem = EditorProblem::NoTerminal;
  return plan;
}

std::uint32_t SpawnErrorCode(int error, LaunchKind kind) {
  switch (error) {
    case ENOENT:
      return kind == LaunchKind::Open ? 31 : 2;
    case EACCES:
    case EPERM:
      return 5;
    case ENOEXEC:
      return 11;
    case ENOMEM:
    case EAGAIN:
      return 8;
    default:
      return kUnknownShellCode;
  }
}

std::uint32_t ExitStatusCode(int exitStatus, LaunchKind kind) {
  // 127 and 126 are checked before the kind, so both columns share them; for Edit every other
  // status, and for Open one such as 5, gives 1.
  if (exitStatus == 127) return kind == LaunchKind::Open ? 31 : 2;
  if (exitStatus == 126) return 5;
  if (kind == LaunchKind::Open) {
    switch (exitStatus) {
      case 1:
        return 27;
      case 2:
        return 2;
      case 3:
      case 4:
        return 31;
      default:
        break;
    }
  }
  return kUnknownShellCode;
}

std::uint32_t FileErrorCode(int error) {
  switch (error) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EACCES:
    case EPERM:
      return 5;
    default:
      return kUnknownShellCode;
  }
}

LaunchResult StartProgram(const std::vector<std::string>& argv, LaunchKind kind,
                          const LaunchOptions& options, int* exitStatus) {
  // An empty command is treated as a missing program.
  if (argv.empty()) return {false, kind == LaunchKind::Open ? 31u : 2u};
  if (!options.workingDirectory.empty()) {
    struct stat info {};
    if (::stat(options.workingDirectory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      // The directory is checked up front, so that a missing one gives 3 rather than a spawn
      // error.
      return {false, 3};
    }
  }
  std::vector<char*> args;
  // The pointers stay valid while argv lives, and argv outlives the spawn call.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The program runs on its own: it neither reads our input nor writes to
  // our output (its error output stays, for a user who started us in a
  // terminal).
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A new process group, so that terminal signals meant for us skip it.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child the leader of a new group whose id is its own pid.
  posix_spawnattr_setpgroup(&attributes, 0);

  pid_t pid = 0;
  int error = ::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return {false, SpawnErrorCode(error, kind)};

  const auto deadline = std::chrono::steady_clock::now() + kSettleTime;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      // An exit status of 0 within the settle time counts as success.
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, 0};
      if (WIFEXITED(status)) {
        if (exitStatus) *exitStatus = WEXITSTATUS(status);
        return {false, ExitStatusCode(WEXITSTATUS(status), kind)};
      }
      // Ended by a signal: code 1, and no exit status is recorded.
      return {false, kUnknownShellCode};
    }
    if (done < 0 && errno != EINTR) return {true, 0};  // not ours to watch any more
    // The loop polls about every 10 ms, calling idle each time.
    if (options.idle) options.idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Still running at the deadline: it counts as started, and a detached thread collects it later.
  ReapLater(pid);
  return {true, 0};
}

LaunchResult OpenWithDefaultApplication(const std::string& target, const LaunchOptions& options) {
  // A vanished local file gives 2 before any program is started.
  if (IsLocalPath(target) && !Exists(target)) return {false, 2};
  std::vector<std::string> argv = OpenerCommand();
  argv.push_back(target);
  return StartProgram(argv, LaunchKind::Open, options);
}

EditorLaunchResult OpenInTextEditor(const std::string& path, const LaunchOptions& options) {
  EditorLaunchResult result;
  // Code 2 is preset, so a missing file returns not started with code 2 and no editor named.
  result.code = 2;
  if (!Exists(path)) return result;
  EditorPlan plan = PlanEditor();
  result.editor = plan.editor;
  result.inTerminal = plan.inTerminal;
  result.problem = plan.problem;
  if (plan.problem != EditorProblem::None) {
    // A planning problem ends here with the unknown-error code, and the problem is kept for the
    // message.
    result.code = kUnknownShellCode;
    return result;
  }
  if (!IsProgramThere(plan.editor)) {
    // NotFound keeps the preset code 2, the editor column's value for a missing program.
    result.problem = EditorProblem::NotFound;
    return result;
  }
  plan.argv.push_back(path);
  const LaunchResult launch =
      StartProgram(plan.argv, LaunchKind::Edit, options, &result.exitStatus);
  result.started = launch.started;
  result.code = launch.code;
  if (!launch.started) {
    // The code from StartProgram stays; Failed only adds the reason.
    result.problem = EditorProblem::Failed;
  }
  return result;
}

}  // namespace trelvik::app
