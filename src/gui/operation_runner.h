#pragma once
// What the four operation buttons of the main window start.

#include "batch/batch_run.h"

namespace trelvik::gui {

class MainWindow;

// Runs `operation` over the files selected in the main window's file list.
void RunOperation(MainWindow& window, trelvik::Operation operation);

}  // namespace trelvik::gui
