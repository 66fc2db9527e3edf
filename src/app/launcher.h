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
// editor is $VISUAL, else the first installed of kGraphicalEditors.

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

// Shows the file in a graphical text editor.
LaunchResult OpenInTextEditor(const std::string& path, const LaunchOptions& options = {});

inline constexpr std::string_view kGraphicalEditors[] = {
    "gnome-text-editor", "gedit",   "kate", "kwrite", "mousepad", "pluma", "xed",
    "featherpad",        "leafpad", "geany"};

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
// settle time, mapped with the table for `kind`.
LaunchResult StartProgram(const std::vector<std::string>& argv, LaunchKind kind,
                          const LaunchOptions& options);

}  // namespace trelvik::app
