#pragma once
// Runs a parsed command over its files, in parallel workers (one BatchRun
// each), and returns the exit status: 0 all done, 1 some file missing,
// unreadable, unwritable or abandoned.

#include "cli/command_line.h"

namespace trelvik::cli {

int RunCommand(const Command& command);

}  // namespace trelvik::cli
