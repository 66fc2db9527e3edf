#pragma once
// Ctrl-C, SIGTERM and SIGHUP during a run: the first one asks the run to
// abort at its next check point, so no file is left half-written; a second
// one ends the program at once (the safe write-back still protects the
// files, and nothing of an unfinished new file is visible). A file-size limit
// (SIGXFSZ) and a closed output pipe (SIGPIPE) become errors of the write
// that hit them instead of ending the program.

#include <cstddef>
#include <string>
#include <vector>

namespace trelvik::cli {

void InstallInterruptHandler();

// Whether the run is to stop: a signal came, or standard output or standard
// error can no longer be written (see output_streams.h).
bool InterruptRequested();

// The note of a run that stopped early (InterruptedNote): how the files in
// work stand on disk, and how many were not begun. Empty when no signal came
// and there is nothing of the kind to say (standard output failed with the
// last file's output).
std::string StoppedRunNote(const std::vector<std::string>& finishedAnyway,
                           const std::vector<std::string>& leftUnchanged, std::size_t notBegun);

// The exit status of a run that would end with `status`: after a signal
// 128 + its number (130 after SIGINT, 143 after SIGTERM, 129 after SIGHUP),
// however far the run got; else as the output streams allow
// (OutputExitStatus).
int ExitStatusAfterRun(int status);

}  // namespace trelvik::cli
