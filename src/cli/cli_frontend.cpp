#include "cli/cli_frontend.h"

#include "cli/interrupt.h"
#include "transform/step_host.h"

namespace trelvik::cli {

void CliFrontend::showMessage(const Message& message) { console_.message(message.text); }

bool CliFrontend::confirm(const Message& message) {
  // --remove-doctype was given on purpose: it is the confirmation.
  if (message.id == MessageId::DoctypeWarning) return true;
  // Nobody can answer: the question is shown and answered No.
  console_.message(message.text);
  return false;
}

void CliFrontend::progressOpened(const std::string&) { console_.gauge(worker_, 0); }

void CliFrontend::setGauge(int value) { console_.gauge(worker_, value); }

void CliFrontend::progressClosed() {}

void CliFrontend::processEvents() {
  if (run_ && InterruptRequested()) run_->setAbortState(kAbortRun);
}

int CliFrontend::review(FileReview& review) {
  wouldChange_ = review.modified != review.original;
  if (command_.dryRun) return kWriteNothing;
  // Standard output always gets the text; a file is rewritten only when it changes.
  if (review.path == "-" || wouldChange_) return kWriteModified;
  return kWriteNothing;
}

}  // namespace trelvik::cli
