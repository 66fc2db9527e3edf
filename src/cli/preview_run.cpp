#include "cli/preview_run.h"

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "batch/messages.h"
#include "batch/read_whole.h"
#include "cli/cli_frontend.h"
#include "cli/cli_messages.h"
#include "cli/console.h"
#include "cli/diff_output.h"
#include "cli/interrupt.h"
#include "cli/output_streams.h"
#include "cli/site_messages.h"
#include "cli/standard_input.h"
#include "cli/workers.h"
#include "transform/step_host.h"

namespace trelvik::cli {
namespace {

// The command line's front end for messages and progress; the review keeps
// the two texts and writes nothing, and no backup is made.
class PreviewFrontend final : public BatchFrontend {
 public:
  PreviewFrontend(const Command& command, Console& console, std::size_t worker)
      : inner_(command, console, worker) {}

  void attach(BatchRun& run) { inner_.attach(run); }
  void startFile() {
    reviewed_ = false;
    original_.clear();
    modified_.clear();
  }
  bool reviewed() const { return reviewed_; }
  bool errorShown() const { return inner_.errorShown(); }
  const std::string& original() const { return original_; }
  const std::string& modified() const { return modified_; }

  TransformOptions transformOptions() override { return inner_.transformOptions(); }
  bool backupEnabled() override { return false; }
  bool previewEnabled() override { return true; }
  void showMessage(const Message& message) override { inner_.showMessage(message); }
  bool confirm(const Message& message) override { return inner_.confirm(message); }
  void progressOpened(const std::string& path) override { inner_.progressOpened(path); }
  void setGauge(int value) override { inner_.setGauge(value); }
  void progressClosed() override { inner_.progressClosed(); }
  void processEvents() override { inner_.processEvents(); }
  ResultChoice review(FileReview& review) override {
    reviewed_ = true;
    original_ = std::move(review.original);
    modified_ = std::move(review.modified);
    return ResultChoice::WriteNothing;
  }

 private:
  CliFrontend inner_;
  bool reviewed_ = false;
  std::string original_, modified_;
};

// What one file gives: its text for standard output, and how it ended.
struct FileResult {
  bool done = false;
  bool failed = false;
  bool changed = false;
  std::string output;
};

// Standard output in the order of the files, whichever worker finishes first.
class OrderedOutput {
 public:
  OrderedOutput(std::vector<FileResult>& results, Console& console)
      : results_(results), console_(console) {}
  void finished(std::size_t index, FileResult result) {
    std::lock_guard lock(mutex_);
    results_[index] = std::move(result);
    results_[index].done = true;
    while (next_ < results_.size() && results_[next_].done) {
      std::string& text = results_[next_].output;
      if (!WriteStandardOutput(text)) console_.reportOutputFailure();
      std::string().swap(text);
      ++next_;
    }
  }

 private:
  std::mutex mutex_;
  std::vector<FileResult>& results_;
  Console& console_;
  std::size_t next_ = 0;
};

FileResult Review(const Command& command, const std::string& file, FileOutcome outcome,
                  const PreviewFrontend& frontend, Console& console) {
  FileResult result;
  result.failed = outcome != FileOutcome::Written && outcome != FileOutcome::NotWritten;
  if (result.failed || !frontend.reviewed()) return result;
  result.changed = frontend.original() != frontend.modified();
  if (!result.changed) return result;
  if (command.diff) {
    if (LooksBinary(frontend.original()) || LooksBinary(frontend.modified()))
      console.message(BinaryNoDiffText(file));
    else
      result.output = UnifiedDiff(file, frontend.original(), frontend.modified());
  } else {
    result.output = WouldChangeLine(file) + "\n";
  }
  return result;
}

}  // namespace

int RunPreview(const Command& command) {
  InstallInterruptHandler();
  const std::vector<std::string>& files = command.files;
  std::size_t workers = std::min<std::size_t>(command.jobs, files.size());
  if (workers == 0) workers = 1;
  Console console(files.size(), workers, ::isatty(STDERR_FILENO) == 1);

  std::string stdinBytes;
  bool stdinFailed = false;
  for (const std::string& file : files)
    if (file == "-")
      if (int error = ReadWhole(STDIN_FILENO, stdinBytes)) {
        console.message(StdinReadFailed(GermanErrorReason(error)));
        stdinFailed = true;
      }

  std::vector<FileResult> results(files.size());
  OrderedOutput output(results, console);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> errorShown{false};
  auto work = [&](std::size_t worker) {
    PreviewFrontend frontend(command, console, worker);
    BatchRun run(FrameOperation(command.operation), frontend);
    frontend.attach(run);
    for (;;) {
      if (InterruptRequested()) break;
      const std::size_t i = next.fetch_add(1);
      if (i >= files.size()) break;
      run.setAbortState(AbortState::GoOn);
      frontend.startFile();
      std::string unused;
      FileOutcome outcome = FileOutcome::LoadFailed;
      if (files[i] != "-")
        outcome = run.processFile(command.pages[i]);
      else if (!stdinFailed)
        outcome = StandardInputIsText(command, stdinBytes, frontend)
                      ? run.processBuffer("-", stdinBytes, unused)
                      : FileOutcome::Refused;
      output.finished(i, Review(command, files[i], outcome, frontend, console));
      console.fileDone(worker);
    }
    if (frontend.errorShown()) errorShown = true;
  };
  RunOnWorkers(workers, work);
  console.finish();
  if (InterruptRequested()) {
    // Nothing was written; only the files not looked at are worth saying.
    std::size_t notBegun = 0;
    for (const FileResult& result : results) notBegun += result.done ? 0 : 1;
    console.message(StoppedRunNote({}, {}, notBegun));
    return 1;
  }

  bool failed = false, changed = false;
  for (const FileResult& result : results) {
    failed = failed || result.failed || !result.done;
    changed = changed || result.changed;
  }
  return failed || errorShown || (command.check && changed) ? 1 : 0;
}

}  // namespace trelvik::cli
