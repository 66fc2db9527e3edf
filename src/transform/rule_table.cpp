#include "transform/rule_table.h"

#include <algorithm>
#include <array>

#include "transform/blank_run_scan.h"
#include "transform/step_text.h"
#include "transform/tag_blank_group.h"

namespace trelvik::detail {
namespace {

// Whether a check point follows a replacement row.
bool CheckPointAfter(const RuleRow& row, bool made) {
  return row.after == RuleAfter::CheckPointAlways ||
         (row.after == RuleAfter::CheckPointWhenMade && made);
}

// Where a group's calls ended: all made, or AbortState found set at the
// n-th question for it (a read or a check point); the work is then redone
// one pass at a time up to there.
struct GroupEnd {
  std::size_t question = 0;  // 0: never found set
};

// The rows that take blanks at tags in one scan, then each row's calls
// from its count: a pass makes a step (a pump and an AbortState read) per
// match and one at its end, then its check point and gauge value when the
// row has them. The new text is taken only when no question found
// AbortState set.
GroupEnd RunTagBlankGroup(std::span<const RuleRow> rows, StepText& step,
                          const TransformOptions& options, const ReplaceProtection& protection,
                          Progress& progress) {
  std::array<TagBlankRule, kMaxTagBlankRules> rules{};
  std::array<bool, kMaxTagBlankRules> made{};
  bool any = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rules[i] = rows[i].blankRule;
    made[i] = rows[i].when.holds(options);
    any = any || made[i];
  }
  const std::span<const TagBlankRule> used(rules.data(), rows.size());
  const TagBlankScan scan =
      any ? ScanTagBlanks(step.view(), used, std::span<const bool>(made.data(), rows.size()),
                          protection, step.spare())
          : TagBlankScan{};
  std::size_t questions = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (made[i]) {
      bool stopped = false;
      questions += progress.steps(scan.found[i] + 1, stopped);
      if (stopped) return {.question = questions};
    }
    if (!CheckPointAfter(rows[i], made[i])) continue;
    ++questions;
    if (progress.checkPoint()) return {.question = questions};
    if (rows[i].gaugeAfter != kNoGaugeValue) progress.setGauge(rows[i].gaugeAfter);
  }
  if (scan.changed) step.takeSpare();
  return {};
}

// The number of consecutive rows from the first of `rows` that take blanks
// at tags.
std::size_t TagBlankGroupSize(std::span<const RuleRow> rows) {
  std::size_t size = 0;
  while (size < rows.size() && size < kMaxTagBlankRules && rows[size].scan == RuleScan::TagBlanks)
    ++size;
  return size;
}

// Steps of a pass made ahead of its work, counted into `questions`;
// returns whether one found AbortState set.
bool MakeSteps(Progress& progress, std::size_t count, std::size_t& questions) {
  bool stopped = false;
  questions += progress.steps(count, stopped);
  return stopped;
}

// The collapse of blank runs in one scan, then the pass's calls: per step
// its gauge value (noted by the scan where it changes), a pump and an
// AbortState read, and one more step at the end with the gauge target.
GroupEnd RunBlankRuns(const RuleRow& row, StepText& step, const ReplaceProtection& protection,
                      Progress& progress) {
  const int before = progress.gauge();
  const BlankRunScan scan = ScanBlankRuns(step.view(), protection, std::max(0, before),
                                          row.gaugeTarget, before, step.spare());
  const bool gauged = row.gaugeTarget != kNoGaugeTarget;
  std::size_t questions = 0;
  std::size_t made = 0;
  if (gauged) {
    for (const GaugeChange& change : scan.changes) {
      if (MakeSteps(progress, change.step - made, questions)) return {.question = questions};
      made = change.step;
      progress.setGauge(change.value);
    }
  }
  if (MakeSteps(progress, scan.steps - made, questions)) return {.question = questions};
  if (gauged) progress.setGauge(row.gaugeTarget);
  if (MakeSteps(progress, 1, questions)) return {.question = questions};
  if (scan.changed) step.takeSpare();
  return {};
}

StepOutcome RunRows(std::span<const RuleRow> rows, StepText& step, const TransformOptions& options,
                    Progress& progress, bool groups) {
  // Read once for the whole step: the options hold for the file.
  const ReplaceProtection protection{options.protectComments, options.protectPre};
  for (std::size_t at = 0; at < rows.size(); ++at) {
    const RuleRow& row = rows[at];
    if (groups && row.scan == RuleScan::TagBlanks) {
      const std::size_t size = TagBlankGroupSize(rows.subspan(at));
      const GroupEnd end =
          RunTagBlankGroup(rows.subspan(at, size), step, options, protection, progress);
      if (end.question != 0) {
        // The text stands as before the group: the passes one by one, whose
        // calls up to that question the host has already seen.
        progress.muteUntilQuestion(end.question);
        return RunRows(rows.subspan(at), step, options, progress, false);
      }
      at += size - 1;
      continue;
    }
    const bool made = row.when.holds(options);
    bool checkPoint = false;
    switch (row.kind) {
      case RuleKind::Replacement:
        if (made && groups && row.scan == RuleScan::BlankRuns) {
          const GroupEnd end = RunBlankRuns(row, step, protection, progress);
          if (end.question != 0) {
            progress.muteUntilQuestion(end.question);
            return RunRows(rows.subspan(at), step, options, progress, false);
          }
        } else if (made) {
          step.replaceAll(row.search, row.replacement, row.gaugeTarget,
                          row.continueAfterReplacement, protection, progress);
        }
        checkPoint = CheckPointAfter(row, made);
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

}  // namespace

StepOutcome RunRuleTable(std::span<const RuleRow> rows, StepText& step,
                         const TransformOptions& options, Progress& progress) {
  return RunRows(rows, step, options, progress, true);
}

}  // namespace trelvik::detail
