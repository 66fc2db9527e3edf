#pragma once
// The batch frame's front end in the desktop program: a progress dialog per
// file, the busy cursor while a file is worked on, message boxes for the
// engine's messages, event processing at the frame's check points and in its
// pauses, and the review of a file in the result dialog.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "batch/batch_frontend.h"
#include "gui/message_box.h"
#include "gui/progress_dialog.h"
#include "gui/result_dialog.h"

class QWidget;

namespace trelvik::gui {

class ResultDialog;

// Where the run reads the main window's options, at the moments it needs them.
struct GuiOptionSource {
  std::function<TransformOptions()> transformOptions;
  std::function<bool()> backupEnabled;   // CheckBox9
  std::function<bool()> previewEnabled;  // CheckBox3
};

class GuiBatchFrontend : public BatchFrontend {
 public:
  // `owner`: the main window (owner of the dialogs and message boxes);
  // `startDir`: where the preview files go, ending in a separator.
  GuiBatchFrontend(QWidget* owner, QString startDir, GuiOptionSource options);
  ~GuiBatchFrontend() override;

  // The progress dialog's skip and abort commands end up here (AbortState).
  void setAbortSink(std::function<void(AbortState)> sink) { abortSink_ = std::move(sink); }
  // The boxes of the engine's messages and of the review (on screen unless
  // other boxes are given; `boxes` must outlive the front end).
  void setMessageBoxes(MessageBoxes& boxes) { boxes_ = &boxes; }
  // Called with every new gauge value the progress dialog shows.
  void setGaugeObserver(std::function<void(int)> observer) { gaugeObserver_ = std::move(observer); }
  // Called with the result dialog once it is up (modal), e.g. by tests that
  // answer the review; also where the preview opener is set.
  void setReviewHook(std::function<void(ResultDialog&)> hook) { reviewHook_ = std::move(hook); }

  ProgressDialog* progressDialog() const { return progress_; }
  // Whether the rest of the run takes the modified texts without a review.
  bool acceptsRest() const { return acceptRest_; }

  TransformOptions transformOptions() override;
  bool backupEnabled() override;
  bool previewEnabled() override;
  void showMessage(const Message& message) override;
  bool confirm(const Message& message) override;
  void progressOpened(const std::string& path) override;
  void setGauge(int value) override;
  void progressClosed() override;
  void processEvents() override;
  void pause(std::chrono::milliseconds duration) override;
  ResultChoice review(FileReview& review) override;
  void runEnded() override;

 private:
  void showAtOnce(QWidget* window);
  void setBusyCursor();
  void restoreCursor();

  QPointer<QWidget> owner_;
  MessageBoxes* boxes_ = &ScreenMessageBoxes();
  QString startDir_;
  GuiOptionSource options_;
  std::function<void(AbortState)> abortSink_;
  std::function<void(int)> gaugeObserver_;
  std::function<void(ResultDialog&)> reviewHook_;
  QPointer<ProgressDialog> progress_;
  bool busyCursor_ = false;
  // The review's choices that hold for the rest of the run: the modified
  // texts taken without a dialog each, and where the last dialog stood.
  bool acceptRest_ = false;
  std::optional<ResultPlacement> placement_;
};

}  // namespace trelvik::gui
