#pragma once
// Ctrl-C (and SIGTERM) during a run: the first one asks the run to abort at
// its next check point, so no file is left half-written; a second one ends
// the program at once (the safe write-back still protects the files).

namespace trelvik::cli {

void InstallInterruptHandler();
bool InterruptRequested();

}  // namespace trelvik::cli
