#include "transform/rule_table.h"

#include "transform/step_text.h"

namespace trelvik::detail {

StepOutcome RunRuleTable(std::span<const RuleRow> rows, StepText& step,
                         const TransformOptions& options, Progress& progress) {
  // Read once for the whole step: the options hold for the file.
  const ReplaceProtection protection{options.protectComments, options.protectPre};
  for (const RuleRow& row : rows) {
    const bool made = row.when.holds(options);
    bool checkPoint = false;
    switch (row.kind) {
      case RuleKind::Replacement:
        if (made)
          step.replaceAll(row.search, row.replacement, row.gaugeTarget,
                          row.continueAfterReplacement, protection, progress);
        checkPoint = row.after == RuleAfter::CheckPointAlways ||
                     (row.after == RuleAfter::CheckPointWhenMade && made);
        break;
      case RuleKind::PunctuationGroup:
        if (made)
          step.change([&](std::string& t) {
            ReplacePunctuationGroup(t, row.punctuation, kPunctuationMarks, protection, progress);
          });
        break;
      case RuleKind::CheckPoint:
        checkPoint = made;
        break;
    }
    if (!checkPoint) continue;
    if (progress.checkPoint()) return StepOutcome::Left;
    if (row.gaugeAfter != kNoGaugeValue) progress.setGauge(row.gaugeAfter);
  }
  return StepOutcome::Done;
}

}  // namespace trelvik::detail
