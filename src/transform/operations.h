#pragma once
// The six text operations, each as the step that the batch frame calls with
// the modified text prepared (see the frame for the preparation and the gauge
// value at which each step begins). Every step works on bytes; the encoding
// and the line break in `options` are already resolved for the file.
//
// The steps that edit a copy of the original come in two forms: editing
// `modified` in place, or (…StepFrom) reading `original` where it lies and
// leaving the result in `modified`: the same text, without copying the
// original first. A …StepFrom that takes a ResultTap hands it the finished
// front of its result while it builds the rest (see result_tap.h).

#include <string>
#include <string_view>

#include "transform/byte_source.h"
#include "transform/options.h"
#include "transform/progress.h"
#include "transform/result_tap.h"
#include "transform/step.h"

namespace trelvik {

// Umlaut correction: seven guarded passes replacing Ä ä Ö ö Ü ü ß (their
// cp1252 bytes, or their UTF-8 forms for UTF-8 files) by entities.
// Begins with the gauge at 30, sets 40..90, ends with a check point.
StepOutcome UmlautStep(std::string& modified, const TransformOptions& options, Progress& progress);
// The same, handing the front of the result to `tap` while it builds the
// rest. Where `modified` has room behind its text (its capacity), the result
// is built in its own buffer, without a second one.
StepOutcome UmlautStepTapped(std::string& modified, const TransformOptions& options,
                             Progress& progress, ResultTap* tap);
StepOutcome UmlautStepFrom(std::string_view original, std::string& modified,
                           const TransformOptions& options, Progress& progress,
                           ResultTap* tap = nullptr);

// Space and tab removal (mode 3): the rule passes with their gauge values
// 29..99. Begins with the gauge at 6, ends with a check point.
StepOutcome SpacesStep(std::string& modified, const TransformOptions& options, Progress& progress);
StepOutcome SpacesStepFrom(std::string_view original, std::string& modified,
                           const TransformOptions& options, Progress& progress);

// Restructuring, modes 1 and 2: the conversion pass over `file` (read through
// the character reader), then the tag spacing rules. `modified` is empty on
// entry. `displayPath` is the path named in the over-long tag message.
// Begins with the gauge at 6; ends with a check point.
StepOutcome RestructureStep(ByteSource& file, std::string& modified,
                            const TransformOptions& options, Progress& progress,
                            std::string_view displayPath);

// The tag spacing rules that follow the conversion pass: blanks between and
// around tags, around anchors and around punctuation marks, with their check
// points and gauge values 79..98. Used by RestructureStep.
StepOutcome RestructureSpacingRules(std::string& modified, const TransformOptions& options,
                                    Progress& progress);

// Comment and DOCTYPE removal: the scanner with its unclosed-opener messages
// naming `displayPath`. Begins with the gauge at 6; ends with a check point.
StepOutcome CommentsStep(std::string& modified, const TransformOptions& options, Progress& progress,
                         std::string_view displayPath);
// The same, handing the front of the result to `tap` while it builds the
// rest. Both build the result in the text's own buffer.
StepOutcome CommentsStepTapped(std::string& modified, const TransformOptions& options,
                               Progress& progress, std::string_view displayPath, ResultTap* tap);
StepOutcome CommentsStepFrom(std::string_view original, std::string& modified,
                             const TransformOptions& options, Progress& progress,
                             std::string_view displayPath, ResultTap* tap = nullptr);

// Conversion to UTF-8: the text (code page 1252, or UTF-8 already) written
// as UTF-8, its charset declarations changed to UTF-8 (one inserted into
// <head> where there is none), optionally character references decoded.
// `options.encoding` is what was asked for, not resolved: Auto takes valid
// UTF-8 as UTF-8 and anything else as code page 1252; Utf8 refuses a text
// that is not valid UTF-8; Cp1252 re-encodes every byte. Messages name
// `displayPath`. Begins with the gauge at 6; ends with a check point.
StepOutcome Utf8StepFrom(std::string_view original, std::string& modified,
                         const TransformOptions& options, Progress& progress,
                         std::string_view displayPath, ResultTap* tap = nullptr);
// The same in the text's own buffer, where its capacity has room for the
// result behind the text (else in a new one), handing the front of the
// result to `tap`; `changed` tells whether a byte changed.
StepOutcome Utf8StepTapped(std::string& text, const TransformOptions& options, Progress& progress,
                           std::string_view displayPath, ResultTap* tap, bool& changed);

}  // namespace trelvik
