/*
 * Lets standard input through unless automatic encoding finds it is not text; the refusal is then
 * shown under the name "-".
 */
#include "cli/standard_input.h"

#include "batch/messages.h"

namespace trelvik::cli {

bool StandardInputIsText(const Command& command, std::string_view bytes, BatchFrontend& frontend) {
  if (command.options.transform.encoding != TextEncoding::Auto) return true;
  const std::string_view reason = NotATextReason(bytes);
  if (reason.empty()) return true;
  frontend.showMessage(NotATextMessage("-", reason));
  return false;
}

}  // namespace trelvik::cli
