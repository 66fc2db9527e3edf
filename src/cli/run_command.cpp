#include "cli/run_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "batch/done_files.h"
#include "batch/messages.h"
#include "batch/read_whole.h"
#include "cli/cli_frontend.h"
#include "cli/cli_messages.h"
#include "cli/commit_batch_size.h"
#include "cli/console.h"
#include "cli/file_looks.h"
#include "cli/interrupt.h"
#include "cli/output_streams.h"
#include "cli/standard_input.h"
#include "cli/workers.h"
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

}  // namespace

int RunCommand(const Command& command) {
  InstallInterruptHandler();
  const std::vector<std::string>& files = command.files;
  std::size_t workers = std::min<std::size_t>(command.jobs, files.size());
  if (workers == 0) workers = 1;
  const bool showProgress = ::isatty(STDERR_FILENO) == 1;
  Console console(files.size(), workers, showProgress,
                  showProgress ? FileSizes(files, workers) : std::vector<std::uint64_t>());

  bool stdinFailed = false;
  std::string stdinBytes;
  for (const std::string& file : files)
    if (file == "-") {
      if (int error = ReadWhole(STDIN_FILENO, stdinBytes)) {
        console.message(StdinReadFailed(GermanErrorReason(error)));
        stdinFailed = true;
      }
    }

  std::vector<std::optional<FileOutcome>> outcomes(files.size());
  std::vector<char> wouldChange(files.size(), 0);
  // Whether Ctrl-C had come when the file's work ended.
  std::vector<char> endedInterrupted(files.size(), 0);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> errorShown{false};
  DoneFiles done;

  // Files are put in place in batches, with a few syncs per batch instead
  // of several per file, and a replaced file's old text becomes its backup
  // without a copy.
  const std::size_t batch = CommitBatchSize(workers);
  auto work = [&](std::size_t worker) {
    CliFrontend frontend(command, console, worker);
    BatchRun run(FrameOperation(command.operation), frontend);
    run.shareDoneFiles(done);
    frontend.attach(run);
    std::unordered_map<std::string, std::size_t> staged;
    if (batch > 0)
      run.deferCommits(batch, [&](const std::string& path, FileOutcome outcome) {
        auto it = staged.find(path);
        if (it == staged.end()) return;
        outcomes[it->second] = outcome;
        endedInterrupted[it->second] = InterruptRequested();
        staged.erase(it);
      });
    for (;;) {
      if (InterruptRequested()) break;
      std::size_t i = next.fetch_add(1);
      if (i >= files.size()) break;
      run.setAbortState(AbortState::GoOn);
      frontend.startFile();
      console.fileStarted(worker, i);
      FileOutcome outcome;
      if (files[i] == "-") {
        if (stdinFailed) {
          frontend.finishFile();
          console.fileDone(worker);
          continue;  // its outcome stays empty: a failure
        }
        std::string output;
        outcome = StandardInputIsText(command, stdinBytes, frontend)
                      ? run.processBuffer("-", std::move(stdinBytes), output)
                      : FileOutcome::Refused;
        if (outcome == FileOutcome::Written && !WriteStandardOutput(output)) {
          console.reportOutputFailure();
          outcome = FileOutcome::SaveFailed;
        }
      } else {
        // Registered first: the batch may be put in place within this call.
        staged.emplace(files[i], i);
        outcome = run.processFile(command.pages[i]);
        if (outcome != FileOutcome::Staged) staged.erase(files[i]);
      }
      if (outcome == FileOutcome::Staged) {
        // Its outcome comes when it is put in place (perhaps it already came).
        frontend.finishFile();
        console.fileDone(worker);
        continue;
      }
      outcomes[i] = outcome;
      endedInterrupted[i] = InterruptRequested();
      wouldChange[i] = frontend.wouldChange() && outcome == FileOutcome::NotWritten;
      frontend.finishFile();
      console.fileDone(worker);
    }
    run.flushCommits();
    if (frontend.errorShown()) errorShown = true;
  };

  RunOnWorkers(workers, work);
  console.finish();

  if (command.dryRun) {
    std::string report;
    for (std::size_t i = 0; i < files.size(); ++i)
      if (wouldChange[i]) report += WouldChangeLine(files[i]) + "\n";
    if (!WriteStandardOutput(report)) console.reportOutputFailure();
  }
  if (InterruptRequested()) {
    // Each file as it stands on disk: written after all, or unchanged.
    std::vector<std::string> finishedAnyway, leftUnchanged;
    std::size_t notBegun = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (!outcomes[i] && !endedInterrupted[i]) {
        ++notBegun;
      } else if (LeftByInterrupt(outcomes[i])) {
        leftUnchanged.push_back(files[i]);
      } else if (endedInterrupted[i] && outcomes[i] && *outcomes[i] == FileOutcome::Written) {
        finishedAnyway.push_back(files[i]);
      }
    }
    console.message(StoppedRunNote(finishedAnyway, leftUnchanged, notBegun));
  }

  for (const auto& outcome : outcomes)
    if (!Succeeded(outcome)) return 1;
  return errorShown ? 1 : 0;
}

}  // namespace trelvik::cli
