#pragma once
// The tag spacing rules of restructuring as their table reads, one guarded
// replacement per rule with the check points and gauge values between them,
// over a given find-and-replace (the literal one, for the comparisons).

#include <string>
#include <string_view>

#include "transform/options.h"
#include "transform/progress.h"
#include "transform/replace_all.h"
#include "transform/step.h"

namespace trelvik::reference {

using ReplaceAllFunction = void (*)(std::string& text, std::string_view search,
                                    std::string_view replacement, int gaugeTarget,
                                    bool continueAfterReplacement,
                                    const ReplaceProtection& protection, Progress& progress);

StepOutcome SpacingRules(std::string& text, const TransformOptions& options, Progress& progress,
                         ReplaceAllFunction replaceAll);

}  // namespace trelvik::reference
