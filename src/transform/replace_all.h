#pragma once
// The guarded find-and-replace through which the rule-based operations change
// the modified text: every occurrence of a text is replaced, case-sensitively,
// except inside comments (protectComments) and PRE elements (protectPre).
// Runs in time linear in the text, with the same results as replacing one
// match at a time and testing each match against the text as it then stands.

#include <string>
#include <string_view>
#include <vector>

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
// kNoGaugeTarget, pumps events, and ends early when AbortState is not 0.
void ReplaceAllInModified(std::string& text, std::string_view search, std::string_view replacement,
                          int gaugeTarget, bool continueAfterReplacement,
                          const ReplaceProtection& protection, Progress& progress);

// The same passes, keeping the working buffers from one pass to the next so
// that an operation's many passes over one text allocate nothing after the
// first, and keeping where the comment and PRE openers of the text can start
// so that the passes of one step find them once. A pass that finds nothing
// to replace leaves the text untouched. Whoever changes the text between two
// passes by other means calls forgetText() before the next pass.
class GuardedReplacer {
 public:
  void replaceAll(std::string& text, std::string_view search, std::string_view replacement,
                  int gaugeTarget, bool continueAfterReplacement,
                  const ReplaceProtection& protection, Progress& progress);
  void forgetText() { startsValid_ = false; }

 private:
  class Pass;
  std::string out_;      // the result: the frozen text in front of the search position
  std::string pending_;  // replaced bytes that are searched again (no continueAfterReplacement)
  std::string window_;   // pending_ followed by the next input bytes
  // The opener starts of the text as the last pass left it, and of the
  // result of the pass under way.
  std::vector<std::size_t> starts_;
  std::vector<std::size_t> nextStarts_;
  bool startsValid_ = false;
  const char* startsData_ = nullptr;
  std::size_t startsSize_ = 0;
};

// The region tests on a whole text: whether position p lies inside a comment
// or inside a PRE element. Used by the tests and by tools; the replacement
// itself keeps incremental versions of them.
bool IsInComment(std::string_view text, std::size_t p);
bool IsInPreBlock(std::string_view text, std::size_t p);

}  // namespace trelvik
