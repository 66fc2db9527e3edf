/*
 * Sets SIGXFSZ to be ignored, with an empty signal mask, for the whole process.
 */
#include "batch/file_size_limit.h"

#include <signal.h>

namespace trelvik {

void TreatFileSizeLimitAsError() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace trelvik
