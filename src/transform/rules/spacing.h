#pragma once
// The tag spacing rules (see RestructureSpacingRules) with their first rows,
// those that take blanks at tags, scanned ahead: while the conversion pass
// still writes the text.

#include <string>

#include "transform/engine/group_scan.h"
#include "transform/engine/tag_blank_scan.h"
#include "transform/options.h"
#include "transform/progress.h"
#include "transform/step.h"

namespace trelvik::detail {

// The rules that the scan of the first rows makes under `options`.
TagBlankRules SpacingRulesFirstScan(const TransformOptions& options);

// The rules on `modified`, the first rows from `ahead` when given (their
// scan of `modified` as it stands, with SpacingRulesFirstScan()'s rules).
StepOutcome RestructureSpacingRulesAfter(std::string& modified, const TransformOptions& options,
                                         Progress& progress, ScannedGroup* ahead);

}  // namespace trelvik::detail
