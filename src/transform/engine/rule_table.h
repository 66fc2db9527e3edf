#pragma once
// The rule-based operations as tables of rows, run in order: a guarded
// replacement pass, a group of punctuation rules made in one scan, or a
// check point. Each row names the option that enables it and what follows it.

#include <span>
#include <string>
#include <string_view>

#include "transform/engine/group_scan.h"
#include "transform/engine/punctuation_scan.h"
#include "transform/engine/replace_all.h"
#include "transform/engine/tag_blank_scan.h"
#include "transform/options.h"
#include "transform/progress.h"
#include "transform/step.h"

namespace trelvik {
class StepText;
}

namespace trelvik::detail {

// The options a row needs: none (the row is always made), one, or two that
// must both be set. They name the very members of TransformOptions that the
// option table's rows set, so a row reads what its check box or flag set.
struct RuleCondition {
  bool TransformOptions::*first = nullptr;
  bool TransformOptions::*second = nullptr;

  constexpr bool holds(const TransformOptions& options) const {
    return (!first || options.*first) && (!second || options.*second);
  }
};

enum class RuleKind {
  Replacement,       // one guarded pass: search -> replacement
  PunctuationGroup,  // the rows of one punctuation rule for every mark, in one scan
  CheckPoint,        // no pass: a check point and its gauge value
};

// How a replacement row's pass is made: as a pass of its own, or by a scan
// that makes the same text and the same calls for it (and for the rows that
// belong with it) at once.
enum class RuleScan {
  Pass,
  TagBlanks,      // one of a group of rows that take blanks at tags (see tag_blank_scan.h)
  AnchorPutBack,  // one of the rows that put a blank back at anchors (see anchor_put_back_scan.h)
  BlankRuns,      // "  " -> " " collapsing (see blank_run_scan.h)
};

// What follows a replacement.
enum class RuleAfter {
  Nothing,             // the next row follows at once
  CheckPointWhenMade,  // check point and gauge value, only when the pass ran
  CheckPointAlways,    // check point and gauge value, also when it did not
};

inline constexpr int kNoGaugeValue = -1;

struct RuleRow {
  RuleKind kind = RuleKind::Replacement;
  RuleCondition when{};
  // Replacement:
  std::string_view search{};
  std::string_view replacement{};
  int gaugeTarget = kNoGaugeTarget;  // the pass's gauge target
  bool continueAfterReplacement = true;
  RuleAfter after = RuleAfter::Nothing;
  // PunctuationGroup:
  PunctuationRule punctuation = PunctuationRule::AfterTag;
  // Replacement followed by a check point, and CheckPoint: the gauge value
  // set after it (kNoGaugeValue: none).
  int gaugeAfter = kNoGaugeValue;
  // Replacement: how its pass is made. Consecutive rows of one group scan
  // are made together (TagBlanks rows each by its rule).
  RuleScan scan = RuleScan::Pass;
  TagBlankRule blankRule{};
};

// Runs the rows in order on the step's text. Returns Left as soon as a check
// point finds AbortState set, Done after the last row. `ahead`, when given,
// is the scan of the first rows made ahead: with the rules that
// FirstTagBlankRules() names, on the step's text as it stands.
StepOutcome RunRuleTable(std::span<const RuleRow> rows, StepText& step,
                         const TransformOptions& options, Progress& progress,
                         ScannedGroup* ahead = nullptr);

// The rules that the scan of the table's first rows makes under `options`,
// when those rows take blanks at tags (no rule made otherwise).
TagBlankRules FirstTagBlankRules(std::span<const RuleRow> rows, const TransformOptions& options);

}  // namespace trelvik::detail
