#include "cli/restore_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "batch/deferred_commits.h"
#include "batch/locked_page.h"
#include "batch/messages.h"
#include "batch/text_file.h"
#include "cli/cli_messages.h"
#include "cli/commit_batch_size.h"
#include "cli/interrupt.h"
#include "cli/output_streams.h"
#include "cli/site_messages.h"

namespace trelvik::cli {
namespace {

void Report(const std::string& line) { (void)WriteStandardError(line + "\n"); }
void Say(const std::string& line) {
  if (WriteStandardOutput(line + "\n")) return;
  if (const std::string failure = TakeOutputFailureLine(); !failure.empty()) Report(failure);
}

// Restored files wait in batches for their new files to be put in place
// with a few syncs; each is reported once its text has its name.
class RestoreBatch {
 public:
  RestoreBatch() : limit_(CommitBatchSize(1)) {}

  void add(StagedPage staged) {
    commits_.add(std::move(staged));
    if (commits_.size() >= limit_) flush();
  }

  // Puts every waiting file in place and reports it. Returns false when
  // one of them could not be.
  bool flush() {
    bool allPut = true;
    commits_.flush([&](const CommitResult& r) {
      if (r.textError != 0) {
        Report(RestoreFailedText(r.path, GermanErrorReason(r.textError)));
        allPut = false;
      } else {
        Say(RestoredLine(r.path));
      }
    });
    failed_ = failed_ || !allPut;
    return allPut;
  }

  bool failed() const { return failed_; }

  // Lines about other files come after those of the files staged before
  // them, in the order of the files.
  void report(const std::string& line) {
    flush();
    Report(line);
  }
  void say(const std::string& line) {
    flush();
    Say(line);
  }

 private:
  DeferredCommits commits_;
  std::size_t limit_;
  bool failed_ = false;
};

// Puts one backup back; false when it cannot. A file that exists is staged
// in `batch` and reported when the batch is put in place.
bool RestoreOne(const std::string& path, bool dryRun, RestoreBatch& batch) {
  const std::string backup = BackupPathFor(path);
  struct stat info {};
  if (::lstat(backup.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      batch.report(BackupMissingText(path, backup));
    else
      batch.report(BackupUnreadableText(backup, GermanErrorReason(errno)));
    return false;
  }
  // A backup is always a plain file that this program wrote; a link could
  // put any file of the system over the page.
  if (S_ISLNK(info.st_mode)) {
    batch.report(BackupIsLinkText(backup));
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    batch.report(BackupNotAFileText(backup));
    return false;
  }
  const PathKind target = InspectPath(path);
  if (target == PathKind::Directory || target == PathKind::Other) {
    batch.report(RestoreTargetNotAFileText(path));
    return false;
  }
  std::string bytes;
  // Read without following a link put in its place since the look above.
  if (int error = LoadPlainFile(backup, bytes)) {
    if (error == ELOOP)
      batch.report(BackupIsLinkText(backup));
    else if (error == EINVAL)
      batch.report(BackupNotAFileText(backup));
    else
      batch.report(BackupUnreadableText(backup, GermanErrorReason(error)));
    return false;
  }
  std::string current;
  if (target == PathKind::File && LoadTextFile(path, current) == 0 && current == bytes) {
    batch.say(AlreadyRestoredLine(path));
    return true;
  }
  if (dryRun) {
    batch.say(WouldRestoreLine(path));
    return true;
  }
  StagedPage staged;
  if (staged.page.open(path).problem == PageProblem::None) {
    if (int error = StageReplacement(staged.page, bytes, staged.text)) {
      batch.report(RestoreFailedText(path, GermanErrorReason(error)));
      return false;
    }
    staged.path = path;
    staged.hasText = true;
    batch.add(std::move(staged));
    return true;
  }
  // A missing file is made anew; anything else gets its reason from the
  // write.
  staged = StagedPage();
  if (int error = WriteTextFileSafely(path, bytes)) {
    batch.report(RestoreFailedText(path, GermanErrorReason(error)));
    return false;
  }
  batch.say(RestoredLine(path));
  return true;
}

}  // namespace

int RunRestore(const Command& command) {
  InstallInterruptHandler();
  for (const std::string& problem : command.walkProblems) Report(problem);
  bool allRestored = !command.walkFailed;
  RestoreBatch batch;
  for (std::size_t i = 0; i < command.files.size(); ++i) {
    if (InterruptRequested()) {
      // Each file before is restored whole (and said so); none after begun.
      batch.flush();
      Report(InterruptedNote({}, {}, command.files.size() - i));
      return 1;
    }
    allRestored = RestoreOne(command.files[i], command.dryRun, batch) && allRestored;
  }
  batch.flush();
  return allRestored && !batch.failed() ? 0 : 1;
}

}  // namespace trelvik::cli
