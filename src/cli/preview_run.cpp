/*
 * Runs the command's frame over every page without writing anything. Each worker drives its own
 * BatchRun through a front end that keeps the old and new text instead of saving, and turns them
 * into a diff or a would-change line. That result goes to an ordered writer that holds a mutex and
 * releases results to standard output strictly in page order, so the output is the same for any
 * -j. After the driver's loop, the exit status comes from every page's result, the shared error
 * flag and, for --check, whether anything changed.
 */
#include "cli/preview_run.h"

#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "batch/messages.h"
#include "cli/cli_frontend.h"
#include "cli/cli_messages.h"
#include "cli/console.h"
#include "cli/diff_output.h"
#include "cli/interrupt.h"
#include "cli/output_streams.h"
#include "cli/page_driver.h"
#include "cli/site_messages.h"
#include "cli/standard_input.h"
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
  // Must run before each page: a page the frame never hands over keeps reviewed_ false, so Review
  // reports no change rather than the previous page's texts.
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
  // Moves both texts out of the frame's object and tells the frame to write nothing.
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
  // Set only by OrderedOutput::finished; a page still false after the run never reached it, and
  // RunPreview counts it as not begun or as failed.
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
  // Stores the result, then writes every consecutive finished result from next_ on: if page 1
  // finishes before page 0, it waits; when page 0 finishes, 0 and then 1 are written.
  void finished(std::size_t index, FileResult result) {
    std::lock_guard lock(mutex_);
    results_[index] = std::move(result);
    results_[index].done = true;
    while (next_ < results_.size() && results_[next_].done) {
      std::string& text = results_[next_].output;
      // A failed write is reported, but later pages are still released.
      if (!WriteStandardOutput(text)) console_.reportOutputFailure();
      // Swapping with an empty string frees the text's memory; the flags stay for the exit status.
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

// Only Written and NotWritten count as success; a success without captured texts, or with equal
// texts, gives no output and no change.
FileResult Review(const Command& command, const std::string& file, FileOutcome outcome,
                  const PreviewFrontend& frontend, Console& console) {
  FileResult result;
  result.failed = outcome != FileOutcome::Written && outcome != FileOutcome::NotWritten;
  if (result.failed || !frontend.reviewed()) return result;
  result.changed = frontend.original() != frontend.modified();
  if (!result.changed) return result;
  if (command.diff) {
    // A side with NUL bytes gets a message instead of a diff, yet the page still counts as
    // changed, so --check still fails for it.
    if (LooksBinary(frontend.original()) || LooksBinary(frontend.modified()))
      console.message(BinaryNoDiffText(file));
    else
      result.output = UnifiedDiff(file, frontend.original(), frontend.modified());
  } else {
    result.output = WouldChangeLine(file) + "\n";
  }
  return result;
}

// One worker of a preview: the text of each page and how it ended, handed
// to the ordered output.
class PreviewWorker {
 public:
  // Shared by all workers; errorShown is atomic because each worker sets it from its own thread in
  // finish.
  struct Shared {
    PageDriver& driver;
    OrderedOutput& output;
    std::atomic<bool> errorShown{false};
  };

  // Held through unique_ptr so that returning the worker by value from the factory keeps the front
  // end and run at the addresses they were given to each other.
  PreviewWorker(Shared& shared, std::size_t worker)
      : shared_(shared),
        worker_(worker),
        frontend_(std::make_unique<PreviewFrontend>(shared.driver.command(),
                                                    shared.driver.console(), worker)),
        run_(std::make_unique<BatchRun>(FrameOperation(shared.driver.command().operation),
                                        *frontend_)) {
    frontend_->attach(*run_);
  }

  void process(std::size_t i) {
    const Command& command = shared_.driver.command();
    // Reset before every page so that an abort or texts from the previous page do not carry over.
    run_->setAbortState(AbortState::GoOn);
    frontend_->startFile();
    std::string unused;
    // Stays LoadFailed when standard input could not be read, which Review counts as a failure.
    FileOutcome outcome = FileOutcome::LoadFailed;
    if (command.files[i] != "-")
      outcome = run_->processFile(command.pages[i]);
    else if (!shared_.driver.stdinFailed())
      outcome = StandardInputIsText(command, shared_.driver.stdinBytes(), *frontend_)
                    ? run_->processBuffer("-", shared_.driver.stdinBytes(), unused)
                    : FileOutcome::Refused;
    // Every page reaches finished, failed ones too, so the ordered output never waits on a gap.
    shared_.output.finished(
        i, Review(command, command.files[i], outcome, *frontend_, shared_.driver.console()));
    shared_.driver.console().fileDone(worker_);
  }

  void finish() {
    // Only ever raises the shared flag, so one worker's shown error keeps the exit status at 1.
    if (frontend_->errorShown()) shared_.errorShown = true;
  }

 private:
  Shared& shared_;
  std::size_t worker_;
  std::unique_ptr<PreviewFrontend> frontend_;
  std::unique_ptr<BatchRun> run_;
};

}  // namespace

int RunPreview(const Command& command) {
  const std::vector<std::string>& files = command.files;
  const std::size_t workers = WorkerCount(command);
  // Progress is drawn only when standard error is a terminal.
  Console console(files.size(), workers, ::isatty(STDERR_FILENO) == 1);
  PageDriver driver(command, console);
  std::vector<FileResult> results(files.size());
  OrderedOutput output(results, console);
  PreviewWorker::Shared shared{driver, output, {}};
  driver.run(workers, [&](std::size_t worker) { return PreviewWorker(shared, worker); });
  if (InterruptRequested()) {
    // Nothing was written; only the files not looked at are worth saying.
    std::size_t notBegun = 0;
    // Pages in work when Ctrl-C came still finish and count as done; only pages never taken count
    // here.
    for (const FileResult& result : results) notBegun += result.done ? 0 : 1;
    console.message(StoppedRunNote({}, {}, notBegun));
    return 1;
  }

  bool failed = false, changed = false;
  for (const FileResult& result : results) {
    // A page that never finished also counts as a failure.
    failed = failed || result.failed || !result.done;
    changed = changed || result.changed;
  }
  // With --check, one changed page among ten is enough to give 1.
  return failed || shared.errorShown || (command.check && changed) ? 1 : 0;
}

}  // namespace trelvik::cli
