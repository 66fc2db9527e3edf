#pragma once
// What the four operation buttons of the main window start.

#include <functional>

#include "batch/batch_run.h"

namespace trelvik::gui {

class GuiBatchFrontend;
class MainWindow;
class ResultDialog;

// Ways to watch and answer a run (tests): every gauge value shown, the
// result dialog once it is up, the front end before the run starts.
struct RunHooks {
  std::function<void(int)> gaugeObserver;
  std::function<void(ResultDialog&)> reviewHook;
  std::function<void(GuiBatchFrontend&)> frontendReady;
};

// Runs `operation` over the files selected in the main window's file list.
void RunOperation(MainWindow& window, trelvik::Operation operation);
void RunOperation(MainWindow& window, trelvik::Operation operation, const RunHooks& hooks);

// The main window closes: the run that goes on, if any, ends at its next
// check point, as the abort command does, and the program quits when it has
// ended (whatever window was still up while the close came).
void EndRunningOperationAndQuit();

// Test seam: the hooks that the buttons' runs use (empty by default).
RunHooks& TestRunHooks();

}  // namespace trelvik::gui
