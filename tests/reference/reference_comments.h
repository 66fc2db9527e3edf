#pragma once
// Comment and DOCTYPE removal as the scanner is written: search "<!" from the
// search start, delete the whole comment from the text and search again from
// where it began, messages for unclosed openers, gauge after each removal.

#include <string>
#include <string_view>

#include "transform/options.h"
#include "transform/progress.h"
#include "transform/step.h"

namespace trelvik::reference {

StepOutcome Comments(std::string& text, const TransformOptions& options, Progress& progress,
                     std::string_view path);

}  // namespace trelvik::reference
