#include "cli/restore_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "batch/messages.h"
#include "batch/text_file.h"
#include "cli/cli_messages.h"
#include "cli/interrupt.h"
#include "cli/site_messages.h"

namespace trelvik::cli {
namespace {

void Report(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }
void Say(const std::string& line) { std::fprintf(stdout, "%s\n", line.c_str()); }

// Puts one backup back; true when the file now holds the backup's text.
bool RestoreOne(const std::string& path, bool dryRun) {
  const std::string backup = BackupPathFor(path);
  struct stat info {};
  if (::lstat(backup.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      Report(BackupMissingText(path, backup));
    else
      Report(BackupUnreadableText(backup, GermanErrorReason(errno)));
    return false;
  }
  // A backup is always a plain file that this program wrote; a link could
  // put any file of the system over the page.
  if (S_ISLNK(info.st_mode)) {
    Report(BackupIsLinkText(backup));
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    Report(BackupNotAFileText(backup));
    return false;
  }
  const PathKind target = InspectPath(path);
  if (target == PathKind::Directory || target == PathKind::Other) {
    Report(RestoreTargetNotAFileText(path));
    return false;
  }
  std::string bytes;
  // Read without following a link put in its place since the look above.
  if (int error = LoadPlainFile(backup, bytes)) {
    if (error == ELOOP)
      Report(BackupIsLinkText(backup));
    else if (error == EINVAL)
      Report(BackupNotAFileText(backup));
    else
      Report(BackupUnreadableText(backup, GermanErrorReason(error)));
    return false;
  }
  std::string current;
  if (target == PathKind::File && LoadTextFile(path, current) == 0 && current == bytes) {
    Say(AlreadyRestoredLine(path));
    return true;
  }
  if (dryRun) {
    Say(WouldRestoreLine(path));
    return true;
  }
  if (int error = WriteTextFileSafely(path, bytes)) {
    Report(RestoreFailedText(path, GermanErrorReason(error)));
    return false;
  }
  Say(RestoredLine(path));
  return true;
}

}  // namespace

int RunRestore(const Command& command) {
  InstallInterruptHandler();
  for (const std::string& problem : command.walkProblems) Report(problem);
  bool allRestored = !command.walkFailed;
  for (std::size_t i = 0; i < command.files.size(); ++i) {
    if (InterruptRequested()) {
      // Each file before was restored whole (and said so); none after begun.
      Report(InterruptedNote({}, {}, command.files.size() - i));
      return 1;
    }
    allRestored = RestoreOne(command.files[i], command.dryRun) && allRestored;
    std::fflush(stdout);
  }
  return allRestored ? 0 : 1;
}

}  // namespace trelvik::cli
