/*
 * Records the first stop signal in an atomic that the run polls, ignores SIGPIPE so that a closed
 * pipe shows up as a write error, and turns the recorded signal into the closing note and exit
 * status.
 */
#include "cli/interrupt.h"

#include <signal.h>

#include <atomic>

#include "batch/file_size_limit.h"
#include "cli/cli_messages.h"
#include "cli/output_streams.h"

namespace trelvik::cli {
namespace {

// The first signal that came (0: none).
std::atomic<int> interruptSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnInterrupt(int signal) {
  int none = 0;
  // Only a 0 is replaced, so a later signal of another kind leaves the first one as the cause.
  interruptSignal.compare_exchange_strong(none, signal);
}

}  // namespace

void InstallInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the second signal takes the default action
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  TreatFileSizeLimitAsError();
}

bool InterruptRequested() { return interruptSignal.load() != 0 || OutputFailed(); }

std::string StoppedRunNote(const std::vector<std::string>& finishedAnyway,
                           const std::vector<std::string>& leftUnchanged, std::size_t notBegun) {
  // Without a signal, and with nothing finished, left or waiting, there is nothing to report, even
  // when output failed.
  if (interruptSignal.load() == 0 && finishedAnyway.empty() && leftUnchanged.empty() &&
      notBegun == 0)
    return {};
  return InterruptedNote(finishedAnyway, leftUnchanged, notBegun);
}

int ExitStatusAfterRun(int status) {
  // A signal outranks any output failure: SIGINT (2) gives 130.
  if (const int signal = interruptSignal.load()) return 128 + signal;
  return OutputExitStatus(status);
}

}  // namespace trelvik::cli
