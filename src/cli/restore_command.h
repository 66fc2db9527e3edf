#pragma once
// trelvik-cli restore: puts each file's backup (FILE.kesto_backup) back over
// the file, through the same safe write as every other write (temporary
// file, then rename), and keeps the backup. A missing backup, a backup that
// is a symbolic link or no regular file is reported and the file left as
// it is; the run goes on with the next file. Returns the exit status: 0
// every file restored (or already like its backup), 1 otherwise.

#include "cli/command_line.h"

namespace trelvik::cli {

int RunRestore(const Command& command);

}  // namespace trelvik::cli
