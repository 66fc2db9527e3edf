#include "transform/rule_table.h"

#include "transform/punctuation_group.h"

namespace trelvik::detail {
namespace {

constexpr std::string_view kMarks = ",.;:!?";

bool IsMark(char c) { return kMarks.find(c) != std::string_view::npos; }

// The mark of a punctuation row of `rule`'s form ("> m" -> ">m" or
// "m<" -> "m <", continuing, no gauge, no check point), or 0.
char PunctuationMark(const RuleRow& row, PunctuationRule rule) {
  if (!row.continueAfterReplacement || row.gaugeTarget != kNoGaugeTarget ||
      row.after != RuleAfter::Nothing)
    return 0;
  const std::string_view s = row.search;
  const std::string_view r = row.replacement;
  if (rule == PunctuationRule::AfterTag && s.size() == 3 && s[0] == '>' && s[1] == ' ' &&
      IsMark(s[2]) && r.size() == 2 && r[0] == '>' && r[1] == s[2])
    return s[2];
  if (rule == PunctuationRule::BeforeTag && s.size() == 2 && IsMark(s[0]) && s[1] == '<' &&
      r.size() == 3 && r[0] == s[0] && r[1] == ' ' && r[2] == '<')
    return s[0];
  return 0;
}

// The number of rows from `first` on that form one run of punctuation rows
// under one condition, each mark once (0 or 1: no group), with their marks.
std::size_t PunctuationRun(std::span<const RuleRow> rows, std::size_t first, PunctuationRule& rule,
                           std::string& marks) {
  const RuleCondition when = rows[first].when;
  if (when != RuleCondition::PunctAfterTag && when != RuleCondition::PunctBeforeTag) return 0;
  rule =
      when == RuleCondition::PunctAfterTag ? PunctuationRule::AfterTag : PunctuationRule::BeforeTag;
  marks.clear();
  std::size_t i = first;
  for (; i < rows.size() && rows[i].when == when; ++i) {
    const char mark = PunctuationMark(rows[i], rule);
    if (mark == 0 || marks.find(mark) != std::string::npos) break;
    marks += mark;
  }
  return i - first;
}

}  // namespace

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
  GuardedReplacer replacer;
  std::string marks;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RuleRow& row = rows[i];
    const bool made = ConditionHolds(row.when, options);
    // A run of punctuation rows is made in one scan; its rows set no check point.
    PunctuationRule rule{};
    const std::size_t run = made ? PunctuationRun(rows, i, rule, marks) : 0;
    if (run > 1) {
      ReplacePunctuationGroup(text, rule, marks, protection, progress);
      replacer.forgetText();
      i += run - 1;
      continue;
    }
    if (made && !row.search.empty())
      replacer.replaceAll(text, row.search, row.replacement, row.gaugeTarget,
                          row.continueAfterReplacement, protection, progress);
    const bool checkPoint = row.after == RuleAfter::CheckPointAlways ||
                            (row.after == RuleAfter::CheckPointWhenMade && made);
    if (!checkPoint) continue;
    if (progress.checkPoint()) return StepOutcome::Left;
    if (row.gaugeAfter != kNoGaugeValue) progress.setGauge(row.gaugeAfter);
  }
  return StepOutcome::Done;
}

}  // namespace trelvik::detail
