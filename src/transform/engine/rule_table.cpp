#include "transform/engine/rule_table.h"

#include <algorithm>
#include <array>

#include "transform/engine/anchor_put_back_scan.h"
#include "transform/engine/blank_run_scan.h"
#include "transform/engine/group_scan.h"
#include "transform/engine/step_text.h"
#include "transform/engine/tag_blank_scan.h"

namespace trelvik::detail {
namespace {

// Whether a check point follows a row (a check point row is one, when
// made).
bool CheckPointAfter(const RuleRow& row, bool made) {
  if (row.kind == RuleKind::CheckPoint) return made;
  return row.after == RuleAfter::CheckPointAlways ||
         (row.after == RuleAfter::CheckPointWhenMade && made);
}

// Steps of a pass made after its work: a pump and an AbortState read per
// match and one at its end, as the pass one by one makes them. Returns
// whether one found AbortState set.
bool MakeSteps(Progress& progress, std::size_t count) {
  bool stopped = false;
  progress.steps(count, stopped);
  return stopped;
}

// The calls of rows that a scan made at once, from its counts: a pass's
// steps, then its check point and gauge value when the row has them. Once
// AbortState is found set, the step is left: the text it would have made
// is never written, so the calls end there.
bool CallsOfScannedRows(std::span<const RuleRow> rows, std::span<const bool> made,
                        const GroupScan& scan, Progress& progress) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].kind == RuleKind::Replacement && made[i] && MakeSteps(progress, scan.found[i] + 1))
      return false;
    if (!CheckPointAfter(rows[i], made[i])) continue;
    if (progress.checkPoint()) return false;
    if (rows[i].gaugeAfter != kNoGaugeValue) progress.setGauge(rows[i].gaugeAfter);
  }
  return true;
}

// The rows of a group that its scan makes (those made as marked in `made`;
// a check point row among them is not the scan's), with their tag blank
// rules.
TagBlankRules ScannedRules(std::span<const RuleRow> rows, std::span<const bool> made) {
  TagBlankRules scanned;
  scanned.count = std::min(rows.size(), kMaxGroupRows);  // GroupSize() keeps to it
  for (std::size_t i = 0; i < scanned.count; ++i) {
    const bool replaces = rows[i].kind == RuleKind::Replacement;
    if (replaces) scanned.rules[i] = TagBlankRuleOf(rows[i].search, rows[i].replacement);
    scanned.made[i] = made[i] && replaces;
  }
  return scanned;
}

// The scan that makes a group of rows of one kind.
GroupScan ScanGroup(std::span<const RuleRow> rows, std::span<const bool> made, StepText& step,
                    const ReplaceProtection& protection) {
  if (rows.front().scan == RuleScan::AnchorPutBack) {
    std::array<PutBackRule, kMaxGroupRows> rules{};
    bool any = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rules[i] = PutBackRuleOf(rows[i].search, rows[i].replacement);
      any = any || made[i];
    }
    if (!any) return {};
    const GroupScan scan = ScanAnchorPutBack(step.view(), std::span(rules).first(rows.size()), made,
                                             protection, step.spare());
    if (scan.changed && !scan.declined) step.takeSpare();
    return scan;
  }
  const TagBlankRules scanned = ScannedRules(rows, made);
  if (!scanned.anyMade()) return {};
  // The rows only take blanks: a text of the step's own is made in place.
  if (std::string* own = step.ownText()) {
    GroupScan scan;
    step.change([&](std::string& text) { scan = ScanTagBlanksInPlace(text, scanned, protection); });
    scan.changed = false;  // nothing left to take
    return scan;
  }
  const GroupScan scan = ScanTagBlanks(step.view(), scanned, protection, step.spare());
  if (scan.changed) step.takeSpare();
  return scan;
}

// The number of consecutive rows from the first of `rows` that a scan of
// its kind makes together. Rows that take blanks at tags keep a check point
// row between them in their group: runs of blanks go through all the rows
// on their own, so the rows after the check point can be made in the same
// scan, and the check point's calls are made from the counts like theirs.
std::size_t GroupSize(std::span<const RuleRow> rows) {
  const RuleScan kind = rows.front().scan;
  std::size_t size = 0;
  std::size_t end = 0;  // behind the last row of the scan's kind
  while (size < rows.size() && size < kMaxGroupRows) {
    if (rows[size].kind == RuleKind::Replacement && rows[size].scan == kind)
      end = ++size;
    else if (rows[size].kind == RuleKind::CheckPoint && kind == RuleScan::TagBlanks)
      ++size;
    else
      break;
  }
  return end;
}

bool MadeByGroupScan(RuleScan scan) {
  return scan == RuleScan::TagBlanks || scan == RuleScan::AnchorPutBack;
}

// The collapse of blank runs in one scan, then the pass's calls: per step
// its gauge value (noted by the scan where it changes), a pump and an
// AbortState read, and one more step at the end with the gauge target.
bool RunBlankRuns(const RuleRow& row, StepText& step, const ReplaceProtection& protection,
                  Progress& progress) {
  const int before = progress.gauge();
  const BlankRunScan scan = ScanBlankRuns(step.view(), protection, std::max(0, before),
                                          row.gaugeTarget, before, step.spare());
  if (scan.changed) step.takeSpare();
  const bool gauged = row.gaugeTarget != kNoGaugeTarget;
  std::size_t made = 0;
  if (gauged) {
    for (const GaugeChange& change : scan.changes) {
      if (MakeSteps(progress, change.step - made)) return false;
      made = change.step;
      progress.setGauge(change.value);
    }
  }
  if (MakeSteps(progress, scan.steps - made)) return false;
  if (gauged) progress.setGauge(row.gaugeTarget);
  return !MakeSteps(progress, 1);
}

// Which of a group's rows are made under `options`.
std::array<bool, kMaxGroupRows> MadeRows(std::span<const RuleRow> group,
                                         const TransformOptions& options) {
  std::array<bool, kMaxGroupRows> made{};
  for (std::size_t i = 0; i < group.size() && i < kMaxGroupRows; ++i)
    made[i] = group[i].when.holds(options);
  return made;
}

}  // namespace

StepOutcome RunRuleTable(std::span<const RuleRow> rows, StepText& step,
                         const TransformOptions& options, Progress& progress) {
  // Read once for the whole step: the options hold for the file.
  const ReplaceProtection protection{options.protectComments, options.protectPre};
  // Rows before this one are made one by one (a scan declined them).
  std::size_t singlyUntil = 0;
  for (std::size_t at = 0; at < rows.size(); ++at) {
    const RuleRow& row = rows[at];
    if (at >= singlyUntil && MadeByGroupScan(row.scan)) {
      const std::span<const RuleRow> group = rows.subspan(at, GroupSize(rows.subspan(at)));
      const std::array<bool, kMaxGroupRows> madeRows = MadeRows(group, options);
      const std::span<const bool> made(madeRows.data(), group.size());
      const GroupScan scan = ScanGroup(group, made, step, protection);
      if (!scan.declined) {
        if (!CallsOfScannedRows(group, made, scan, progress)) return StepOutcome::Left;
        at += group.size() - 1;
        continue;
      }
      singlyUntil = at + group.size();  // this row too goes on below
    }
    const bool made = row.when.holds(options);
    switch (row.kind) {
      case RuleKind::Replacement:
        if (made && row.scan == RuleScan::BlankRuns) {
          if (!RunBlankRuns(row, step, protection, progress)) return StepOutcome::Left;
        } else if (made) {
          step.replaceAll(row.search, row.replacement, row.gaugeTarget,
                          row.continueAfterReplacement, protection, progress);
        }
        break;
      case RuleKind::PunctuationGroup:
        if (made)
          step.change([&](std::string& t) {
            ReplacePunctuationGroup(t, PunctuationRuleOf(row.search, row.replacement), row.marks,
                                    protection, progress);
          });
        break;
      case RuleKind::CheckPoint:
        break;
    }
    if (!CheckPointAfter(row, made)) continue;
    if (progress.checkPoint()) return StepOutcome::Left;
    if (row.gaugeAfter != kNoGaugeValue) progress.setGauge(row.gaugeAfter);
  }
  return StepOutcome::Done;
}

}  // namespace trelvik::detail
