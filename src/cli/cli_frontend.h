#pragma once
// The front end of one worker of trelvik-cli: the options come from the
// command line, messages and progress go to the shared console, there is no
// one to ask (the DOCTYPE flag is its own confirmation; a failed backup is
// skipped with its reason), and the review writes a file only when its text changed.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch_frontend.h"
#include "batch/batch_run.h"
#include "cli/command_line.h"
#include "cli/console.h"

namespace trelvik::cli {

class CliFrontend final : public BatchFrontend {
 public:
  CliFrontend(const Command& command, Console& console, std::size_t worker)
      : command_(command), console_(console), worker_(worker) {}

  // The run whose AbortState Ctrl-C sets.
  void attach(BatchRun& run) { run_ = &run; }
  // Whether the last reviewed file would change (for --dry-run).
  bool wouldChange() const { return wouldChange_; }
  // Whether any file of this worker got an error message (MessageKind::Error):
  // a refusal, a failure, or an operation's error such as an unclosed
  // comment in a file that was written all the same.
  bool errorShown() const { return errorShown_; }
  void startFile();
  // Ends the file: says how often the messages shown only a few times came.
  void finishFile();

  TransformOptions transformOptions() override { return command_.options.transform; }
  bool backupEnabled() override { return command_.options.backup && !command_.dryRun; }
  bool previewEnabled() override { return true; }
  void showMessage(const Message& message) override;
  bool confirm(const Message& message) override;
  bool backupFailed(const std::string& path, const std::string& backupPath, int error) override;
  void progressOpened(const std::string& path) override;
  void setGauge(int value) override;
  void progressClosed() override;
  void processEvents() override;
  ResultChoice review(FileReview& review) override;
  bool reviewKeepsTexts() override { return true; }
  // A changed file is written as the step left it, except in a dry run.
  bool writesChangedResult() override { return !command_.dryRun; }

 private:
  const Command& command_;
  Console& console_;
  std::size_t worker_;
  BatchRun* run_ = nullptr;
  bool wouldChange_ = false;
  bool errorShown_ = false;
  std::string currentName_;  // the file in hand, as the frame names it
  // Identical messages of the file in hand, in the order first shown.
  std::vector<std::pair<std::string, unsigned long>> repeats_;
};

}  // namespace trelvik::cli
