#include "cli/cli_frontend.h"

#include <algorithm>

#include "batch/messages.h"
#include "batch/quoted_name.h"
#include "cli/cli_messages.h"
#include "cli/interrupt.h"
#include "transform/step_host.h"

namespace trelvik::cli {

namespace {

// A message that comes again and again within one file (an unclosed comment
// in every line, say) is shown this many times, then only counted.
constexpr unsigned long kRepeatsShown = 3;

// The operations' own messages, which end with the file's name as the frame
// handed it to the operation, unquoted.
bool EndsWithPlainName(MessageId id) {
  return id == MessageId::TagTooLong || id == MessageId::UnclosedComment ||
         id == MessageId::UnclosedDeclaration || id == MessageId::ResultTooLarge;
}

// The text of `message` with the name of the file in hand shown as every
// other name is (QuotedName).
std::string ShownText(const Message& message, const std::string& name) {
  if (!EndsWithPlainName(message.id) || !NameNeedsQuoting(name) || !message.text.ends_with(name))
    return message.text;
  return message.text.substr(0, message.text.size() - name.size()) + QuotedName(name);
}

}  // namespace

void CliFrontend::startFile() {
  wouldChange_ = false;
  currentName_.clear();
  repeats_.clear();
}

void CliFrontend::finishFile() {
  for (const auto& [text, count] : repeats_)
    if (count > kRepeatsShown) console_.message(MoreOfTheSameNote(count - kRepeatsShown));
  repeats_.clear();
}

void CliFrontend::showMessage(const Message& message) {
  // Every error message is a file that did not end as asked, also when the
  // file was written all the same (an unclosed comment): the run ends with 1.
  if (message.kind == MessageKind::Error) errorShown_ = true;
  const std::string text = ShownText(message, currentName_);
  auto it = std::find_if(repeats_.begin(), repeats_.end(),
                         [&](const auto& seen) { return seen.first == text; });
  if (it == repeats_.end()) {
    repeats_.emplace_back(text, 1);
  } else if (++it->second > kRepeatsShown) {
    return;
  }
  console_.message(text);
}

bool CliFrontend::backupFailed(const std::string& path, const std::string& backupPath, int error) {
  showMessage(BackupFailedNotice(path, backupPath, error));
  return false;
}

bool CliFrontend::confirm(const Message& message) {
  // --remove-doctype was given on purpose: it is the confirmation.
  if (message.id == MessageId::DoctypeWarning) return true;
  // Nobody can answer: the question is shown and answered No.
  console_.message(message.text);
  return false;
}

void CliFrontend::progressOpened(const std::string& path) {
  currentName_ = path;
  console_.gauge(worker_, 0);
}

void CliFrontend::setGauge(int value) { console_.gauge(worker_, value); }

void CliFrontend::progressClosed() {}

void CliFrontend::processEvents() {
  if (run_ && InterruptRequested()) run_->setAbortState(AbortState::AbortRun);
}

ResultChoice CliFrontend::review(FileReview& review) {
  wouldChange_ = review.modified != review.original;
  if (command_.dryRun) return ResultChoice::WriteNothing;
  // Standard output always gets the text; a file is rewritten only when it changes.
  if (review.path == "-" || wouldChange_) return ResultChoice::WriteModified;
  return ResultChoice::WriteNothing;
}

}  // namespace trelvik::cli
