#pragma once
// Standard input as the file "-": in automatic encoding mode its bytes get
// the same not-a-text check as a file's (a UTF-16 or UTF-32 byte-order
// mark, NUL bytes in the first 64 KiB), so that nothing is made of them and
// nothing is written to standard output.

#include <string_view>

#include "batch/batch_frontend.h"
#include "cli/command_line.h"

namespace trelvik::cli {

// Whether the bytes of standard input may be processed. When not, the
// refusal that a file gets is shown through `frontend`.
bool StandardInputIsText(const Command& command, std::string_view bytes, BatchFrontend& frontend);

}  // namespace trelvik::cli
