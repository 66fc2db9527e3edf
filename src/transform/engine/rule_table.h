#pragma once
// The rule-based operations as tables of rows, run in order: a guarded
// replacement pass, a group of punctuation rules made in one scan, or a
// check point. Each row names the option that enables it and what follows it.

#include <span>
#include <string>
#include <string_view>

#include "transform/engine/anchor_put_back_scan.h"
#include "transform/engine/blank_run_scan.h"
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
  // Replacement, and PunctuationGroup with 'm' for each of its marks:
  std::string_view search{};
  std::string_view replacement{};
  int gaugeTarget = kNoGaugeTarget;  // the pass's gauge target
  bool continueAfterReplacement = true;
  RuleAfter after = RuleAfter::Nothing;
  // PunctuationGroup: the marks, one row each.
  std::string_view marks{};
  // Replacement followed by a check point, and CheckPoint: the gauge value
  // set after it (kNoGaugeValue: none).
  int gaugeAfter = kNoGaugeValue;
  // Replacement: how its pass is made. Consecutive rows of one group scan
  // are made together, each by the rule that its text makes.
  RuleScan scan = RuleScan::Pass;
};

// Checks at compile time that a scan can make each row that names it, and
// that its fields say what the row's text says: a row edited into one its
// scan cannot make fails the build with the reason (a pass of its own,
// RuleScan::Pass, makes any row). Use: static_assert(RowsAreMade(table)).
consteval bool RowsAreMade(std::span<const RuleRow> rows) {
  const auto fail = [](const char* why) { throw why; };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RuleRow& row = rows[i];
    if (row.kind == RuleKind::PunctuationGroup) {
      PunctuationRuleOf(row.search, row.replacement);
      if (row.marks.empty() || row.marks.size() > kMaxPunctuationMarks)
        fail("a punctuation row names one to six marks");
      for (std::size_t k = 0; k < row.marks.size(); ++k) {
        const char m = row.marks[k];
        // The filter finds the marks among the bytes between 0x20 and 0x40.
        if (m <= 0x20 || m >= 0x40 || m == '>')
          fail("a punctuation mark is a byte between blank and '@', not '>'");
        if (row.marks.find(m) != k) fail("a punctuation mark is named once");
      }
      continue;
    }
    if (row.kind != RuleKind::Replacement) continue;
    if (row.search.empty()) fail("a replacement row searches a text");
    if (row.scan == RuleScan::Pass) continue;
    if (row.gaugeTarget != kNoGaugeTarget)
      if (row.scan != RuleScan::BlankRuns) fail("only a blank run row's scan moves the gauge");
    switch (row.scan) {
      case RuleScan::TagBlanks:
        TagBlankRuleOf(row.search, row.replacement);
        if (!row.continueAfterReplacement) fail("a tag blank row continues behind its match");
        break;
      case RuleScan::AnchorPutBack:
        PutBackRuleOf(row.search, row.replacement);
        if (!row.continueAfterReplacement) fail("a put-back row continues behind its match");
        for (std::size_t j = 0; j < i; ++j)
          if (rows[j].scan == RuleScan::AnchorPutBack && rows[j].search == row.search)
            fail("a put-back row comes once");
        break;
      case RuleScan::BlankRuns:
        if (row.search != kBlankPair || row.replacement != kOneBlank ||
            row.continueAfterReplacement)
          fail("the blank run scan makes \"  \" -> \" \" searched again at its match");
        break;
      case RuleScan::Pass:
        break;
    }
  }
  return true;
}

// Runs the rows in order on the step's text. Returns Left as soon as a check
// point finds AbortState set (the text is then of no further use: the frame
// leaves the file), Done after the last row.
StepOutcome RunRuleTable(std::span<const RuleRow> rows, StepText& step,
                         const TransformOptions& options, Progress& progress);

}  // namespace trelvik::detail
