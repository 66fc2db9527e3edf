#pragma once
// What the four operation buttons of the main window start: one batch run
// at a time over the files selected in the window's file list.

#include <QString>
#include <functional>
#include <memory>

#include "batch/batch_run.h"

namespace trelvik::gui {

class GuiBatchFrontend;
class MainWindow;
class ResultDialog;

// Ways to watch and answer the runs of one main window: every gauge value
// shown, the result dialog once it is up, the front end before the run
// starts. All empty unless set (tests set them).
struct RunHooks {
  std::function<void(int)> gaugeObserver;
  std::function<void(ResultDialog&)> reviewHook;
  std::function<void(GuiBatchFrontend&)> frontendReady;
  // Where the summary of a run goes besides the main window's line (by
  // default the desktop's notification service).
  std::function<void(const QString& title, const QString& body)> notifier;
};

// Owned by the main window. The run's dialogs and message boxes use the
// window's MessageBoxes.
class OperationRunner {
 public:
  explicit OperationRunner(MainWindow& window);
  ~OperationRunner();
  OperationRunner(const OperationRunner&) = delete;
  OperationRunner& operator=(const OperationRunner&) = delete;

  void setHooks(RunHooks hooks) { hooks_ = std::move(hooks); }

  // Runs `operation` over the files selected in the window's file list. A
  // second start while a run goes on is ignored.
  void run(Operation operation);

  // The main window closes: the run that goes on, if any, ends at its next
  // check point, as the abort command does, and the program quits when it
  // has ended (whatever window was still up while the close came).
  void endRunAndQuit();

 private:
  struct Running;
  class RunInProgress;

  MainWindow& window_;
  RunHooks hooks_;
  // Shared with the run on the stack, which may outlive the window.
  std::shared_ptr<Running> running_;
};

}  // namespace trelvik::gui
