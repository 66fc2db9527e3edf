#pragma once
// The conversion to UTF-8 written the slow way, as its rules read: the
// markup read by a tag-tokenizer state machine, every region test walking
// the text from its start, the output built character by character.
// Compared with the fast step by the differential tests.

#include <string>
#include <string_view>

#include "transform/options.h"
#include "transform/progress.h"
#include "transform/step.h"

namespace trelvik::reference {

StepOutcome Utf8Conversion(const std::string& original, std::string& modified,
                           const TransformOptions& options, Progress& progress,
                           std::string_view path);

}  // namespace trelvik::reference
