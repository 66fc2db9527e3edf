/*
 * Sizes a run's pool of workers and prepares the driver: the interrupt handler is installed first,
 * then standard input is read whole, once, for all workers.
 */
#include "cli/page_driver.h"

#include <unistd.h>

#include <algorithm>

#include "batch/messages.h"
#include "batch/read_whole.h"
#include "cli/cli_messages.h"

namespace trelvik::cli {

std::size_t WorkerCount(const Command& command) {
  const std::size_t workers = std::min<std::size_t>(command.jobs, command.files.size());
  // The minimum is 0 when there are no files; one worker still runs, so -j 4 over 0 files gives 1.
  return workers == 0 ? 1 : workers;
}

PageDriver::PageDriver(const Command& command, Console& console)
    : command_(command), console_(console) {
  InstallInterruptHandler();
  for (const std::string& file : command.files)
    if (file == "-")
      if (int error = ReadWhole(STDIN_FILENO, stdinBytes_)) {
        console_.message(StdinReadFailed(GermanErrorReason(error)));
        stdinFailed_ = true;
      }
}

}  // namespace trelvik::cli
