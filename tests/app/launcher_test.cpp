/*
 * Checks the launcher against real shell scripts in a temporary folder: each script logs $PWD and
 * then each argument on its own line to a log beside it, and exits with a chosen status. ScopedEnv
 * sets TRELVIK_OPENER, VISUAL, EDITOR or PATH to pick which program runs. The tests compare the
 * fields of LaunchResult or EditorLaunchResult and the logged lines. Locals restore the
 * environment in reverse order at the end of each scope, so every test leaves it as it found it.
 */
#include "app/launcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/shell_error_text.h"
#include "support/temp_dir.h"

namespace trelvik::app {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteFile;

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // old_ copies the value now, since a later setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  // Nested ScopedEnv objects of one name, as in the terminal test, unwind to the first value only
  // because locals are destroyed in reverse order.
  ~ScopedEnv() {
    if (hadOld_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Not copied; every caller passes a string literal that outlives the object.
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

// A real program that records its arguments and exits with `status`.
std::string MakeScript(const TempDir& dir, const std::string& name, int status) {
  const std::string path = dir.file(name);
  WriteFile(path, "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"" + dir.file(name + ".log") +
                      "\"\nexit " + std::to_string(status) + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(LauncherTest, OpenerExitStatusesMapToShellCodes) {
  TempDir dir;
  // The blank in the name lets the log check show whether the path reaches the opener as one
  // argument.
  const std::string page = dir.file("seite mit blank.htm");
  WriteFile(page, "<p>");
  // Traced: status 0 counts as started, 3 and 4 both give 31, and an unlisted status such as 9
  // gives kUnknownShellCode.
  struct Case {
    int status;
    bool started;
    std::uint32_t code;
  } cases[] = {{0, true, 0},   {1, false, 27}, {2, false, 2},
               {3, false, 31}, {4, false, 31}, {9, false, kUnknownShellCode},
               {126, false, 5}};
  for (const Case& c : cases) {
    const std::string opener = MakeScript(dir, "opener" + std::to_string(c.status), c.status);
    // Restored at the end of each iteration, so every case runs its own opener.
    ScopedEnv env("TRELVIK_OPENER", opener);
    LaunchResult result = OpenWithDefaultApplication(page);
    EXPECT_EQ(result.started, c.started) << "exit " << c.status;
    if (!c.started) {
      EXPECT_EQ(result.code, c.code) << "exit " << c.status;
    }
    // The path arrives as one argument, untouched.
    EXPECT_EQ(ReadAll(opener + ".log").substr(ReadAll(opener + ".log").find('\n') + 1),
              page + "\n");
  }
}

TEST(LauncherTest, MissingProgramsAndFilesMapToShellCodes) {
  TempDir dir;
  const std::string page = dir.file("a.htm");
  WriteFile(page, "<p>");
  {
    ScopedEnv env("TRELVIK_OPENER", dir.file("gibt-es-nicht"));
    LaunchResult result = OpenWithDefaultApplication(page);
    EXPECT_FALSE(result.started);
    // A missing opener program gives the code that ShellErrorText turns into this text.
    EXPECT_EQ(ShellErrorText(result.code),
              "Mit dieser Datei-Endung ist keine Anwendung verknüpft.");
    // A web address is handed over without any check of its own.
    EXPECT_EQ(OpenWithDefaultApplication("https://www.example.org").code, 31u);
  }
  {
    ScopedEnv env("VISUAL", dir.file("kein-editor"));
    LaunchResult result = OpenInTextEditor(page);
    EXPECT_FALSE(result.started);
    // A missing editor program gives code 2.
    EXPECT_EQ(result.code, 2u);
  }
  {
    // Not executable: permission denied.
    const std::string plain = dir.file("nicht-ausfuehrbar");
    WriteFile(plain, "#!/bin/sh\nexit 0\n");
    ::chmod(plain.c_str(), 0644);
    ScopedEnv env("TRELVIK_OPENER", plain);
    // Mode 0644 makes the script unrunnable, which gives code 5.
    EXPECT_EQ(OpenWithDefaultApplication(page).code, 5u);
  }
  {
    // The file vanished before the call: code 2, no program started.
    const std::string opener = MakeScript(dir, "opener", 0);
    ScopedEnv env("TRELVIK_OPENER", opener);
    LaunchResult result = OpenWithDefaultApplication(dir.file("weg.htm"));
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.code, 2u);
    // The empty log shows the opener never ran for the missing file.
    EXPECT_EQ(ReadAll(opener + ".log"), "");
  }
}

TEST(LauncherTest, EditorRunsInTheGivenDirectoryWithItsOwnArguments) {
  TempDir dir;
  const std::string page = dir.file("quelle.htm");
  WriteFile(page, "<p>");
  const std::string editor = MakeScript(dir, "editor", 0);
  // VISUAL is split on blanks, so the extra word arrives as its own argument before the page.
  ScopedEnv env("VISUAL", editor + " --neues-fenster");
  LaunchOptions options;
  options.workingDirectory = dir.path();
  LaunchResult result = OpenInTextEditor(page, options);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(ReadAll(editor + ".log"), dir.path() + "\n--neues-fenster\n" + page + "\n");

  options.workingDirectory = dir.file("fehlt");
  // A missing working directory gives code 3.
  EXPECT_EQ(OpenInTextEditor(page, options).code, 3u);
}

TEST(LauncherTest, NoEditorAtAllIsSaidSo) {
  TempDir dir;
  const std::string page = dir.file("a.htm");
  WriteFile(page, "<p>");
  ScopedEnv visual("VISUAL", "");
  ScopedEnv editor("EDITOR", "");
  // With VISUAL and EDITOR empty and PATH holding only the empty folder, no editor is found and
  // nothing is started.
  ScopedEnv path("PATH", dir.path());
  EXPECT_TRUE(EditorCommand().empty());
  EditorLaunchResult result = OpenInTextEditor(page);
  EXPECT_FALSE(result.started);
  EXPECT_EQ(result.problem, EditorProblem::NoEditor);
  EXPECT_TRUE(result.editor.empty());
}

// $VISUAL, else $EDITOR; a terminal editor in the desktop's terminal (the
// one that takes the command as it is first, else the one that takes -e),
// or a message naming it when there is no terminal.
TEST(LauncherTest, TerminalEditorsRunInTheDesktopsTerminal) {
  TempDir dir;
  const std::string page = dir.file("a.htm");
  WriteFile(page, "<p>");
  MakeScript(dir, "vim", 0);
  ScopedEnv path("PATH", dir.path());
  ScopedEnv visual("VISUAL", "");
  // VISUAL is empty, so EDITOR is used, and "vim" resolves only through the temporary PATH.
  ScopedEnv editor("EDITOR", "vim -R");
  {
    EditorLaunchResult result = OpenInTextEditor(page);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.problem, EditorProblem::NoTerminal);
    EXPECT_EQ(result.editor, "vim");
    EXPECT_EQ(ReadAll(dir.file("vim.log")), "");  // not started without a terminal
  }
  const std::string emulator = MakeScript(dir, "x-terminal-emulator", 0);
  // Once x-terminal-emulator is in PATH, it gets -e before the editor's words; no workingDirectory
  // was given, so the log shows the test's current directory.
  EXPECT_TRUE(OpenInTextEditor(page).started);
  EXPECT_EQ(ReadAll(emulator + ".log"),
            std::filesystem::current_path().string() + "\n-e\nvim\n-R\n" + page + "\n");
  const std::string exec = MakeScript(dir, "xdg-terminal-exec", 0);
  // With xdg-terminal-exec also present it is chosen first and takes the command without -e.
  EXPECT_TRUE(OpenInTextEditor(page).started);
  EXPECT_EQ(ReadAll(exec + ".log"),
            std::filesystem::current_path().string() + "\nvim\n-R\n" + page + "\n");
  // A terminal editor that is not installed is named, nothing is started.
  ScopedEnv missing("EDITOR", "nano");
  // This EDITOR shadows "vim -R" until the test ends; no nano is in PATH, so it is named as
  // NotFound.
  EditorLaunchResult result = OpenInTextEditor(page);
  EXPECT_EQ(result.problem, EditorProblem::NotFound);
  EXPECT_EQ(result.editor, "nano");
}

TEST(LauncherTest, AnEditorThatEndsAtOnceIsReportedWithItsStatus) {
  TempDir dir;
  const std::string page = dir.file("a.htm");
  WriteFile(page, "<p>");
  // The script exits at once with 3, which comes back as Failed together with that status and the
  // path as the editor's name.
  ScopedEnv visual("VISUAL", MakeScript(dir, "mein-editor", 3));
  EditorLaunchResult result = OpenInTextEditor(page);
  EXPECT_FALSE(result.started);
  EXPECT_EQ(result.problem, EditorProblem::Failed);
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(result.editor, dir.file("mein-editor"));
}

TEST(LauncherTest, AProgramThatKeepsRunningCountsAsStarted) {
  TempDir dir;
  const std::string page = dir.file("a.htm");
  WriteFile(page, "<p>");
  const std::string slow = dir.file("langsam");
  // It lets go of the test's error output, so that nothing waits for it.
  WriteFile(slow, "#!/bin/sh\nexec sleep 4 2>/dev/null\n");
  ::chmod(slow.c_str(), 0755);
  ScopedEnv env("TRELVIK_OPENER", slow);
  int idleCalls = 0;
  LaunchOptions options;
  // idleCalls above zero shows the launcher called idle while the sleeping program still ran, and
  // still reported it started.
  options.idle = [&] { ++idleCalls; };
  EXPECT_TRUE(OpenWithDefaultApplication(page, options).started);
  EXPECT_GT(idleCalls, 0);
}

}  // namespace
}  // namespace trelvik::app
