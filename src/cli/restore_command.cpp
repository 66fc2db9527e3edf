#include "cli/restore_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "batch/deferred_commits.h"
#include "batch/locked_page.h"
#include "batch/messages.h"
#include "batch/restore_page.h"
#include "batch/site_messages.h"
#include "batch/text_file.h"
#include "cli/cli_messages.h"
#include "cli/commit_batch_size.h"
#include "cli/interrupt.h"
#include "cli/output_streams.h"
#include "cli/page_driver.h"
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

  DeferredCommits& commits() { return commits_; }
  // A page was added to commits(): the batch is put in place when full.
  void added() {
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

// Puts one backup back; false when it cannot. A page staged in `batch` is
// reported when the batch is put in place.
bool RestoreOne(const PageRef& page, bool dryRun, RestoreBatch& batch) {
  const RestoreResult r = RestorePage(page, dryRun, batch.commits());
  if (r.status == RestoreStatus::Staged) {
    batch.added();
    return true;
  }
  const std::string line = RestoreResultText(page.path, r);
  if (RestoreSucceeded(r.status)) {
    batch.say(line);
    return true;
  }
  batch.report(line);
  return false;
}

}  // namespace

int RunRestore(const Command& command) {
  for (const std::string& problem : command.walkProblems) Report(problem);
  // One worker: restored pages are reported in the order of the pages, and
  // their batch keeps their locks until it is put in place.
  Console console(command.files.size(), 1, false);
  PageDriver driver(command, console);
  RestoreBatch batch;
  bool allRestored = !command.walkFailed;
  std::size_t taken = 0;
  struct Worker {
    const Command& command;
    RestoreBatch& batch;
    bool& allRestored;
    std::size_t& taken;
    void process(std::size_t i) {
      allRestored = RestoreOne(command.pages[i], command.dryRun, batch) && allRestored;
      taken = i + 1;
    }
    void finish() { batch.flush(); }
  };
  driver.run(1, [&](std::size_t) { return Worker{command, batch, allRestored, taken}; });
  if (InterruptRequested()) {
    // Each page before is restored whole (and said so); none after begun.
    Report(InterruptedNote({}, {}, command.files.size() - taken));
    return 1;
  }
  return allRestored && !batch.failed() ? 0 : 1;
}

}  // namespace trelvik::cli
