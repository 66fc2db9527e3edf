#pragma once
// --diff and --check: runs the operation over every file exactly as a real
// run would (same frame, same options, same messages), but writes nothing
// and makes no backups. --diff writes each file's unified diff to standard
// output, in the order of the files; --check names each file that would
// change and ends with 1 when there is one. Returns the exit status.

#include "cli/command_line.h"

namespace trelvik::cli {

int RunPreview(const Command& command);

}  // namespace trelvik::cli
