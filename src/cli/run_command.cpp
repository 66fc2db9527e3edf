#include "cli/run_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "batch/done_files.h"
#include "batch/messages.h"
#include "cli/cli_frontend.h"
#include "cli/cli_messages.h"
#include "cli/commit_batch_size.h"
#include "cli/console.h"
#include "cli/file_looks.h"
#include "cli/interrupt.h"
#include "cli/output_streams.h"
#include "cli/page_driver.h"
#include "cli/standard_input.h"
#include "transform/step_host.h"

namespace trelvik::cli {
namespace {

// A file whose work ended because of Ctrl-C and that stayed as it was.
bool LeftByInterrupt(const std::optional<FileOutcome>& outcome) {
  return outcome && *outcome == FileOutcome::Left;
}

bool Succeeded(const std::optional<FileOutcome>& outcome) {
  return outcome && (*outcome == FileOutcome::Written || *outcome == FileOutcome::NotWritten);
}

// The sizes of the files, for the progress bar (0 where unknown).
std::vector<std::uint64_t> FileSizes(const std::vector<std::string>& files, std::size_t threads) {
  std::vector<std::uint64_t> sizes(files.size(), 0);
  const std::vector<FileLook> looks = LookAtFiles(files, threads);
  for (std::size_t i = 0; i < files.size(); ++i)
    if (looks[i].found && S_ISREG(looks[i].st.st_mode))
      sizes[i] = static_cast<std::uint64_t>(looks[i].st.st_size);
  return sizes;
}

// One worker of a run: its front end and frame, and the pages it has staged
// whose outcome comes when their batch is put in place.
class RunWorker {
 public:
  struct Shared {
    const Command& command;
    PageDriver& driver;
    DoneFiles done;
    std::vector<std::optional<FileOutcome>> outcomes;
    std::vector<char> wouldChange;
    // Whether Ctrl-C had come when the file's work ended.
    std::vector<char> endedInterrupted;
    std::atomic<bool> errorShown{false};
    std::size_t batch;
  };

  RunWorker(Shared& shared, std::size_t worker)
      : shared_(shared),
        worker_(worker),
        frontend_(std::make_unique<CliFrontend>(shared.command, shared.driver.console(), worker)),
        run_(std::make_unique<BatchRun>(FrameOperation(shared.command.operation), *frontend_)) {
    run_->shareDoneFiles(shared.done);
    frontend_->attach(*run_);
    if (shared.batch > 0)
      run_->deferCommits(
          shared.batch,
          [this](const std::string& path, FileOutcome outcome) {
            auto it = staged_.find(path);
            if (it == staged_.end()) return;
            shared_.outcomes[it->second] = outcome;
            shared_.endedInterrupted[it->second] = InterruptRequested();
            staged_.erase(it);
          },
          kBatchesInFlight);
  }

  void process(std::size_t i) {
    const Command& command = shared_.command;
    Console& console = shared_.driver.console();
    run_->setAbortState(AbortState::GoOn);
    frontend_->startFile();
    console.fileStarted(worker_, i);
    std::optional<FileOutcome> outcome;
    if (command.files[i] == "-") {
      if (!shared_.driver.stdinFailed()) outcome = processStandardInput();
    } else {
      // Registered first: the batch may be put in place within this call.
      staged_.emplace(command.files[i], i);
      outcome = run_->processFile(command.pages[i]);
      if (outcome != FileOutcome::Staged) staged_.erase(command.files[i]);
    }
    // A staged page's outcome comes when it is put in place (perhaps it
    // already came); a failed standard input keeps none: a failure.
    if (outcome && *outcome != FileOutcome::Staged) {
      shared_.outcomes[i] = outcome;
      shared_.endedInterrupted[i] = InterruptRequested();
      shared_.wouldChange[i] = frontend_->wouldChange() && outcome == FileOutcome::NotWritten;
    }
    frontend_->finishFile();
    console.fileDone(worker_);
  }

  void finish() {
    run_->flushCommits();
    if (frontend_->errorShown()) shared_.errorShown = true;
  }

 private:
  FileOutcome processStandardInput() {
    std::string& bytes = shared_.driver.stdinBytes();
    if (!StandardInputIsText(shared_.command, bytes, *frontend_)) return FileOutcome::Refused;
    std::string output;
    FileOutcome outcome = run_->processBuffer("-", std::move(bytes), output);
    if (outcome == FileOutcome::Written && !WriteStandardOutput(output)) {
      shared_.driver.console().reportOutputFailure();
      outcome = FileOutcome::SaveFailed;
    }
    return outcome;
  }

  Shared& shared_;
  std::size_t worker_;
  std::unique_ptr<CliFrontend> frontend_;
  std::unique_ptr<BatchRun> run_;
  std::unordered_map<std::string, std::size_t> staged_;
};

}  // namespace

int RunCommand(const Command& command) {
  const std::vector<std::string>& files = command.files;
  const std::size_t workers = WorkerCount(command);
  const bool showProgress = ::isatty(STDERR_FILENO) == 1;
  Console console(files.size(), workers, showProgress,
                  showProgress ? FileSizes(files, workers) : std::vector<std::uint64_t>());
  PageDriver driver(command, console);
  // Files are put in place in batches, with a few syncs per batch instead
  // of several per file, and a replaced file's old text becomes its backup
  // without a copy.
  RunWorker::Shared shared{command,
                           driver,
                           {},
                           std::vector<std::optional<FileOutcome>>(files.size()),
                           std::vector<char>(files.size(), 0),
                           std::vector<char>(files.size(), 0),
                           {},
                           CommitBatchSize(workers)};
  driver.run(workers, [&](std::size_t worker) { return RunWorker(shared, worker); });

  if (command.dryRun) {
    std::string report;
    for (std::size_t i = 0; i < files.size(); ++i)
      if (shared.wouldChange[i]) report += WouldChangeLine(files[i]) + "\n";
    if (!WriteStandardOutput(report)) console.reportOutputFailure();
  }
  if (InterruptRequested()) {
    // Each file as it stands on disk: written after all, or unchanged.
    std::vector<std::string> finishedAnyway, leftUnchanged;
    std::size_t notBegun = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const auto& outcome = shared.outcomes[i];
      if (!outcome && !shared.endedInterrupted[i]) {
        ++notBegun;
      } else if (LeftByInterrupt(outcome)) {
        leftUnchanged.push_back(files[i]);
      } else if (shared.endedInterrupted[i] && outcome && *outcome == FileOutcome::Written) {
        finishedAnyway.push_back(files[i]);
      }
    }
    console.message(StoppedRunNote(finishedAnyway, leftUnchanged, notBegun));
  }

  for (const auto& outcome : shared.outcomes)
    if (!Succeeded(outcome)) return 1;
  return shared.errorShown ? 1 : 0;
}

}  // namespace trelvik::cli
