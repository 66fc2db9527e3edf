#pragma once
// The conversion pass of restructuring, one character at a time exactly as
// the rules are written: every character read through ReferenceReader, the
// comment and PRE windows kept as the last characters read, the gauge set
// for every character, AbortState tested after every read.

#include <string>
#include <string_view>

#include "transform/options.h"
#include "transform/progress.h"
#include "transform/step.h"

namespace trelvik::reference {

enum class PassEnd { Done, Left, Abandoned };

// Builds `out` from the bytes of `file`.
PassEnd ConversionPass(std::string_view file, const TransformOptions& options, std::string& out,
                       Progress& progress);

// The whole restructuring step over `file`: the pass, then (when a
// spacing-rule function is given) the tag spacing rules; the over-long tag
// message naming `path`.
using SpacingRules = StepOutcome (*)(std::string&, const TransformOptions&, Progress&);
StepOutcome Restructure(std::string_view file, const TransformOptions& options, std::string& out,
                        Progress& progress, std::string_view path, SpacingRules rules);

}  // namespace trelvik::reference
