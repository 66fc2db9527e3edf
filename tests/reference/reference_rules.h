#pragma once
// The rule-based operations written step by step as their descriptions read,
// on top of the literal reference replacement. Compared with the fast steps
// by the differential tests.

#include <string>

#include "transform/options.h"
#include "transform/progress.h"
#include "transform/step.h"

namespace trelvik::reference {

StepOutcome UmlautStep(std::string& modified, const TransformOptions& options, Progress& progress);
StepOutcome SpacesStep(std::string& modified, const TransformOptions& options, Progress& progress);
StepOutcome RestructureSpacingRules(std::string& modified, const TransformOptions& options,
                                    Progress& progress);

}  // namespace trelvik::reference
