#pragma once
// Ctrl-C, SIGTERM and SIGHUP during a run: the first one asks the run to
// abort at its next check point, so no file is left half-written; a second
// one ends the program at once (the safe write-back still protects the
// files, and nothing of an unfinished new file is visible). A file-size limit
// (SIGXFSZ) and a closed output pipe (SIGPIPE) become errors of the write
// that hit them instead of ending the program.

namespace trelvik::cli {

void InstallInterruptHandler();
bool InterruptRequested();

}  // namespace trelvik::cli
