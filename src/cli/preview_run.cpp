#include "cli/preview_run.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "batch/read_whole.h"
#include "cli/cli_frontend.h"
#include "cli/cli_messages.h"
#include "cli/console.h"
#include "cli/diff_output.h"
#include "cli/interrupt.h"
#include "cli/site_messages.h"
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
  explicit OrderedOutput(std::vector<FileResult>& results) : results_(results) {}
  void finished(std::size_t index, FileResult result) {
    std::lock_guard lock(mutex_);
    results_[index] = std::move(result);
    results_[index].done = true;
    while (next_ < results_.size() && results_[next_].done) {
      std::string& text = results_[next_].output;
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::string().swap(text);
      ++next_;
    }
    std::fflush(stdout);
  }

 private:
  std::mutex mutex_;
  std::vector<FileResult>& results_;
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
  for (const std::string& file : files)
    if (file == "-") (void)ReadWhole(STDIN_FILENO, stdinBytes);

  std::vector<FileResult> results(files.size());
  OrderedOutput output(results);
  std::atomic<std::size_t> next{0};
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
      const FileOutcome outcome =
          files[i] == "-" ? run.processBuffer("-", stdinBytes, unused) : run.processFile(command.pages[i]);
      output.finished(i, Review(command, files[i], outcome, frontend, console));
      console.fileDone(worker);
    }
  };
  RunOnWorkers(workers, work);
  console.finish();
  if (InterruptRequested()) {
    // Nothing was written; only the files not looked at are worth saying.
    std::size_t notBegun = 0;
    for (const FileResult& result : results) notBegun += result.done ? 0 : 1;
    console.message(InterruptedNote({}, {}, notBegun));
    return 1;
  }

  bool failed = false, changed = false;
  for (const FileResult& result : results) {
    failed = failed || result.failed || !result.done;
    changed = changed || result.changed;
  }
  return failed || (command.check && changed) ? 1 : 0;
}

}  // namespace trelvik::cli
