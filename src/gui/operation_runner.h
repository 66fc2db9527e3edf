#pragma once
// What the four operation buttons of the main window start: one batch run
// at a time over the files selected in the window's file list.

#include <QString>
#include <QStringList>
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

  // Runs `operation` over the files below `root`, in it and in all folders
  // under it, that `masks` pick (links to directories are not followed).
  // The walk's problems are shown in one box, and the user is asked with
  // the count of files before anything is done.
  void runOverTree(Operation operation, const QString& root, const QStringList& masks);

  // The main window closes: the run that goes on, if any, ends at its next
  // check point, as the abort command does, and the program quits when it
  // has ended (whatever window was still up while the close came).
  void endRunAndQuit();

 private:
  struct Running;
  class RunInProgress;
  // The part of a run between its set-up and its report: returns what the
  // run did and sets `files` to how many files it was to do.
  using RunBody = std::function<RunSummary(BatchRun&, GuiBatchFrontend&, std::size_t& files)>;

  // One run of `operation`: the window's lists are locked, the front end is
  // made with the window's options and boxes, `body` runs, and what it did
  // is reported.
  void drive(Operation operation, const RunBody& body);

  MainWindow& window_;
  RunHooks hooks_;
  // Shared with the run on the stack, which may outlive the window.
  std::shared_ptr<Running> running_;
};

}  // namespace trelvik::gui
