#include "transform/rule_table.h"

#include "transform/step_text.h"

namespace trelvik::detail {

bool ConditionHolds(RuleCondition when, const TransformOptions& options) {
  switch (when) {
    case RuleCondition::Always:
      return true;
    case RuleCondition::RemoveTabs:
      return options.removeTabs;
    case RuleCondition::RemoveBlanks:
      return options.removeBlanks;
    case RuleCondition::RemoveAndTagBlanks:
      return options.removeBlanks && options.tagBlanks;
    case RuleCondition::TagBlanks:
      return options.tagBlanks;
    case RuleCondition::AnchorBlanks:
      return options.anchorBlanks;
    case RuleCondition::PunctAfterTag:
      return options.punctAfterTag;
    case RuleCondition::PunctBeforeTag:
      return options.punctBeforeTag;
  }
  return false;
}

StepOutcome RunRuleTable(std::span<const RuleRow> rows, std::string& text,
                         const TransformOptions& options, Progress& progress) {
  // Read once for the whole step: the options hold for the file.
  const ReplaceProtection protection{options.protectComments, options.protectPre};
  StepText step(text);
  for (const RuleRow& row : rows) {
    const bool made = ConditionHolds(row.when, options);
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
