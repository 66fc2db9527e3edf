#pragma once
// The rule-based operations as tables: each row is one guarded replacement
// pass (or none, for a row that only marks a check point), the option that
// enables it, and what follows it.

#include <span>
#include <string>
#include <string_view>

#include "transform/options.h"
#include "transform/progress.h"
#include "transform/replace_all.h"
#include "transform/step.h"

namespace trelvik::detail {

// The option, or pair of options, that a row needs.
enum class RuleCondition {
  Always,
  RemoveTabs,          // CheckBox11
  RemoveBlanks,        // CheckBox1
  RemoveAndTagBlanks,  // CheckBox1 and CheckBox2
  TagBlanks,           // CheckBox2
  AnchorBlanks,        // CheckBox4
  PunctAfterTag,       // CheckBox7
  PunctBeforeTag,      // CheckBox8
};

// What follows a row.
enum class RuleAfter {
  Nothing,             // the next row follows at once
  CheckPointWhenMade,  // check point and gauge value, only when the pass ran
  CheckPointAlways,    // check point and gauge value, also when it did not
};

inline constexpr int kNoGaugeValue = -1;

struct RuleRow {
  RuleCondition when;
  std::string_view search;  // empty: the row makes no pass
  std::string_view replacement;
  int gaugeTarget;  // kNoGaugeTarget or the pass's gauge target
  bool continueAfterReplacement;
  RuleAfter after;
  int gaugeAfter;  // kNoGaugeValue: the check point sets no value
};

bool ConditionHolds(RuleCondition when, const TransformOptions& options);

// Runs the rows in order on `text`. Returns Left as soon as a check point
// finds AbortState set, Done after the last row.
StepOutcome RunRuleTable(std::span<const RuleRow> rows, std::string& text,
                         const TransformOptions& options, Progress& progress);

}  // namespace trelvik::detail
