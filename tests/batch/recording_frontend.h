#pragma once
// A BatchFrontend that records what the frame does (every gauge value,
// message, question and write) and plays the user: it answers questions,
// chooses in the review, and presses skip or abort at a given moment. The
// press takes effect at the next processing of events, as a click would.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_frontend.h"
#include "batch/batch_run.h"

namespace trelvik::testing {

class RecordingFrontend : public BatchFrontend {
 public:
  // --- what the user has set
  TransformOptions options;
  bool backup = true;
  bool preview = false;
  std::map<MessageId, bool> answers;                  // confirm(); unset ids answer No
  ResultChoice choice = ResultChoice::WriteModified;  // the review's ResultChoice
  std::function<void(FileReview&)> edit;              // edits made in the review
  bool keepsTexts = false;     // reviewKeepsTexts(): promises that `edit` stays unset
  bool writesAsBuilt = false;  // writesChangedResult()
  // Press skip or abort (pressState) when the gauge of the file whose name ends in
  // `pressFile` reaches `pressGauge` (or, with pressGauge -1, at its
  // `pressPause`-th pause at 100 %).
  std::string pressFile;
  int pressGauge = -2, pressPause = 0;
  AbortState pressState = AbortState::GoOn;
  // Called when a gauge value is set (to change files on disk mid-run).
  std::function<void(const std::string& path, int gauge)> onGauge;

  // --- what the frame did
  std::vector<std::string> log;                    // in order
  std::map<std::string, std::vector<int>> gauges;  // per file
  std::vector<Message> messages;                   // shown and asked
  std::vector<FileReview> reviews;
  int runsEnded = 0;

  void attach(BatchRun& run) { run_ = &run; }

  TransformOptions transformOptions() override { return options; }
  bool backupEnabled() override { return backup; }
  bool previewEnabled() override { return preview; }
  void showMessage(const Message& message) override;
  bool confirm(const Message& message) override;
  void progressOpened(const std::string& path) override;
  void setGauge(int value) override;
  void progressClosed() override;
  void processEvents() override;
  void pause(std::chrono::milliseconds duration) override;
  ResultChoice review(FileReview& review) override;
  bool reviewKeepsTexts() override { return keepsTexts; }
  bool writesChangedResult() override { return writesAsBuilt; }
  void fileWritten(const std::string& path, ResultChoice resultChoice) override;
  void runEnded() override { ++runsEnded; }

 private:
  bool current(const std::string& suffix) const;
  BatchRun* run_ = nullptr;
  std::string path_;
  int pauses_ = 0;
  std::optional<AbortState> pending_;  // pressed, not yet seen by the run
};

// A file list over fixed entries.
class VectorEntryList : public EntryList {
 public:
  std::string dir;
  std::vector<std::string> names;
  std::vector<bool> selected;
  std::size_t count() override { return names.size(); }
  bool isSelected(std::size_t i) override { return selected[i]; }
  std::string directory() override { return dir; }
  std::string fileName(std::size_t i) override { return names[i]; }
};

inline bool RecordingFrontend::current(const std::string& suffix) const {
  return !suffix.empty() && path_.ends_with(suffix);
}

inline void RecordingFrontend::showMessage(const Message& message) {
  messages.push_back(message);
  log.push_back("message " + std::to_string(static_cast<int>(message.id)));
}

inline bool RecordingFrontend::confirm(const Message& message) {
  messages.push_back(message);
  bool yes = answers.count(message.id) && answers[message.id];
  log.push_back("confirm " + std::to_string(static_cast<int>(message.id)) + (yes ? " yes" : " no"));
  return yes;
}

inline void RecordingFrontend::progressOpened(const std::string& path) {
  path_ = path;
  pauses_ = 0;
  gauges[path].push_back(0);
  log.push_back("open " + path);
  if (current(pressFile) && pressGauge == 0) pending_ = pressState;
}

inline void RecordingFrontend::setGauge(int value) {
  gauges[path_].push_back(value);
  if (current(pressFile) && value == pressGauge) pending_ = pressState;
  if (onGauge) onGauge(path_, value);
}

inline void RecordingFrontend::progressClosed() { log.push_back("close"); }

inline void RecordingFrontend::processEvents() {
  if (pending_ && run_) {
    run_->setAbortState(*pending_);
    pending_.reset();
  }
}

inline void RecordingFrontend::pause(std::chrono::milliseconds duration) {
  ++pauses_;
  log.push_back("pause " + std::to_string(duration.count()));
  if (current(pressFile) && pressGauge == -1 && pauses_ == pressPause) pending_ = pressState;
}

inline ResultChoice RecordingFrontend::review(FileReview& review) {
  reviews.push_back(review);  // as the review shows it, before any edit
  if (edit) edit(review);
  log.push_back("review");
  return choice;
}

inline void RecordingFrontend::fileWritten(const std::string& path, ResultChoice resultChoice) {
  log.push_back("written " + path + " " + std::to_string(static_cast<int>(resultChoice)));
}

}  // namespace trelvik::testing
