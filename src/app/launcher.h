#pragma once
// Starts the programs that the shell commands hand files and addresses to:
// the desktop's opener for files and web or mail addresses, and a graphical
// text editor for a page's source. Processes are started directly (no shell
// in between), and the program does not wait for them beyond a short settle
// time in which an opener that fails at once is caught.
//
// Failures become the codes of ShellErrorText, by this one table:
//
// | Failure                                          | open | edit |
// |--------------------------------------------------|------|------|
// | a local file to open has vanished                |    2 |    2 |
// | program not found (spawn ENOENT, exit 127)       |   31 |    2 |
// | no editor: $VISUAL empty and none installed      |    - |    2 |
// | permission denied (EACCES, EPERM, exit 126)      |    5 |    5 |
// | not an executable (ENOEXEC)                      |   11 |   11 |
// | out of memory or processes (ENOMEM, EAGAIN)      |    8 |    8 |
// | working directory missing (ENOENT, ENOTDIR)      |    3 |    3 |
// | opener exit 2: the file does not exist           |    2 |    - |
// | opener exit 3: a tool it needs is missing        |   31 |    - |
// | opener exit 4: no application could open it      |   31 |    - |
// | opener exit 1: it rejected its arguments         |   27 |    - |
// | any other exit status, or killed by a signal     |    1 |    1 |
//
// Properties of a file or directory that cannot be read (FileErrorCode):
// gone (ENOENT) 2, a path part not a directory (ENOTDIR) 3, no access
// (EACCES, EPERM) 5, anything else 1.
//
// (Exit statuses 1 to 4 are those of xdg-open; code 1 reads "unbekannter
// Fehler".) The opener is "xdg-open", or the command in $TRELVIK_OPENER; the
// editor is $VISUAL, else $EDITOR, else the first installed of
// kGraphicalEditors; a terminal editor runs in the desktop's terminal.

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trelvik::app {

inline constexpr std::uint32_t kUnknownShellCode = 1;

struct LaunchResult {
  bool started = false;
  std::uint32_t code = 0;  // ShellErrorText code when !started
};

// How long a started program is watched for an immediate failure. While
// waiting, `idle` (when set) is called every few milliseconds so that a
// window can repaint.
inline constexpr std::chrono::milliseconds kSettleTime{2000};

struct LaunchOptions {
  std::string workingDirectory;  // empty: the current one
  std::function<void()> idle;
};

// Opens a local file (absolute path) or an address ("https://...",
// "mailto:...") with the desktop's default application.
LaunchResult OpenWithDefaultApplication(const std::string& target,
                                        const LaunchOptions& options = {});

inline constexpr std::string_view kGraphicalEditors[] = {
    "gnome-text-editor", "gedit",   "kate", "kwrite", "mousepad", "pluma", "xed",
    "featherpad",        "leafpad", "geany"};

// Editors that need a terminal: named in $VISUAL or $EDITOR, they are
// started in the desktop's terminal.
inline constexpr std::string_view kTerminalEditors[] = {
    "vi",     "vim",       "nvim", "view", "nano", "pico", "micro", "joe", "jed", "ne",
    "mcedit", "emacs-nox", "mg",   "zile", "kak",  "hx",   "helix", "ed",  "ex",  "elvis"};

// The desktop's terminals, in the order they are tried: the one that
// starts the command it is given, and Debian's alternative that takes it
// behind -e.
inline constexpr std::string_view kTerminalLaunchers[] = {"xdg-terminal-exec",
                                                          "x-terminal-emulator"};

// Why the editor could not be started, beyond the ShellErrorText code.
enum class EditorProblem {
  None,
  NoEditor,    // neither $VISUAL nor $EDITOR, and no known editor installed
  NoTerminal,  // a terminal editor, but no terminal to run it in
  NotFound,    // the editor's program is not installed
  Failed,      // it could not be started, or ended at once with an error
};

// The editor that "Quelltext ansehen" starts, as resolved now.
struct EditorPlan {
  std::vector<std::string> argv;  // the command without the file; empty: none
  std::string editor;             // the editor's program, as messages name it
  bool inTerminal = false;        // a terminal editor, started in a terminal
  EditorProblem problem = EditorProblem::None;
};
EditorPlan PlanEditor();

struct EditorLaunchResult : LaunchResult {
  std::string editor;  // the editor tried (empty: none found)
  bool inTerminal = false;
  EditorProblem problem = EditorProblem::None;
  int exitStatus = -1;  // when it ended at once with a status other than 0
};

// Shows the file in the user's editor: $VISUAL, else $EDITOR (a terminal
// editor in the desktop's terminal), else the first installed graphical one.
EditorLaunchResult OpenInTextEditor(const std::string& path, const LaunchOptions& options = {});

// The command lines, as they are resolved now (for tests and messages).
std::vector<std::string> OpenerCommand();
std::vector<std::string> EditorCommand();  // empty: no editor

// Which table column applies.
enum class LaunchKind { Open, Edit };

// The table above, for a spawn error number and for an exit status.
std::uint32_t SpawnErrorCode(int error, LaunchKind kind);
std::uint32_t ExitStatusCode(int exitStatus, LaunchKind kind);
std::uint32_t FileErrorCode(int error);

// Starts argv[0] (searched in PATH) with the arguments; the result after the
// settle time, mapped with the table for `kind`. `exitStatus`, when given,
// receives the status of a program that ended at once.
LaunchResult StartProgram(const std::vector<std::string>& argv, LaunchKind kind,
                          const LaunchOptions& options, int* exitStatus = nullptr);

}  // namespace trelvik::app
