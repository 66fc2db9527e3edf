#pragma once
// The pages of a run, made from the names on the command line: each named
// file once (under any of its names), the directories walked with -r (see
// WalkTree), and for restore the pages whose backups are named or lie in
// the walked directories. The parser only reads the words; this is where
// the file system is looked at.

#include "cli/command_line.h"

namespace trelvik::cli {

// Fills `command.files` and `command.pages` from `command.named`, and the
// walk's problems. A directory without -r, or a repeated "-", makes the
// command a usage error.
void CollectPages(Command& command);

}  // namespace trelvik::cli
