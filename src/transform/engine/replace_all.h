#pragma once
// The guarded find-and-replace through which the rule-based operations change
// the modified text: every occurrence of a text is replaced, case-sensitively,
// except inside comments (protectComments) and PRE elements (protectPre).
// Runs in time linear in the text, with the same results as replacing one
// match at a time and testing each match against the text as it then stands.

#include <string>
#include <string_view>

#include "transform/progress.h"

namespace trelvik {

inline constexpr int kNoGaugeTarget = -1;

struct ReplaceProtection {
  bool comments = false;  // CheckBox10
  bool pre = false;       // CheckBox12
};

// Replaces every unprotected occurrence of `search` (never empty) in `text`
// by `replacement`. With `continueAfterReplacement` the next search starts
// behind the inserted text; without it, at the insertion point, so that runs
// collapse ("  " -> " "). Moves the gauge towards `gaugeTarget` unless it is
// kNoGaugeTarget, pumps events, and ends early when AbortState asks to skip
// or abort.
// (A step's passes run through StepText, which keeps what one pass learns
// of the text for the next.)
void ReplaceAllInModified(std::string& text, std::string_view search, std::string_view replacement,
                          int gaugeTarget, bool continueAfterReplacement,
                          const ReplaceProtection& protection, Progress& progress);

// The region tests on a whole text: whether position p lies inside a comment
// or inside a PRE element. Used by the tests and by tools; the replacement
// itself keeps incremental versions of them.
bool IsInComment(std::string_view text, std::size_t p);
bool IsInPreBlock(std::string_view text, std::size_t p);

}  // namespace trelvik
