#pragma once
// Restructuring (modes 1 and 2) of one file as the frame runs it: the
// conversion pass over the file's bytes, read a second time through the
// character reader, then the tag spacing rules. An over-long tag, or an
// indentation that would outgrow memory, shows its message and abandons the
// file.

#include <string>
#include <string_view>

#include "transform/byte_source.h"
#include "transform/options.h"
#include "transform/progress.h"
#include "transform/step.h"

namespace trelvik {

StepOutcome RestructureFile(ByteSource& file, std::string& modified,
                            const TransformOptions& options, Progress& progress,
                            std::string_view displayPath);

}  // namespace trelvik
