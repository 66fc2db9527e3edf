#pragma once
// Rows that the tag spacing rules (modes 1 and 2) and the space removal
// (mode 3) share: the blanks around anchors, and the closing rows (the
// punctuation rules, then the closing check point, after which the frame
// sets the gauge to 100).

#include <algorithm>
#include <array>
#include <cstddef>

#include "transform/engine/anchor_put_back_scan.h"
#include "transform/engine/rule_table.h"
#include "transform/engine/tag_blank_scan.h"

namespace trelvik::detail {

// The anchor rows: the blanks around "<A" and "A>" (either case) first
// removed (rows that take blanks at tags), then exactly one put back; each
// pass followed by a check point with the gauge value given for it, when it
// ran.
inline constexpr std::size_t kAnchorRowCount = 8;

constexpr std::array<RuleRow, kAnchorRowCount> AnchorRows(
    const std::array<int, kAnchorRowCount>& gaugeAfter) {
  std::array<RuleRow, kAnchorRowCount> rows{};
  for (std::size_t i = 0; i < kAnchorRowCount; ++i) {
    const bool removes = i < kAnchorBlankRules.size();
    const std::size_t k = removes ? i : i - kAnchorBlankRules.size();
    rows[i] = {.when = {&TransformOptions::anchorBlanks},
               .search = removes ? kAnchorBlankRules[k].search : kAnchorPutBackRows[k].search,
               .replacement =
                   removes ? kAnchorBlankRules[k].replacement : kAnchorPutBackRows[k].replacement,
               .after = RuleAfter::CheckPointWhenMade,
               .gaugeAfter = gaugeAfter[i],
               .scan = removes ? RuleScan::TagBlanks : RuleScan::AnchorPutBack,
               .blankRule = removes ? kAnchorBlankRules[k] : TagBlankRule{}};
  }
  return rows;
}

// How a table makes one of the tag blank rows: when, and what follows it.
struct TagBlankPlan {
  RuleCondition when{};
  RuleAfter after = RuleAfter::Nothing;
  int gaugeAfter = kNoGaugeValue;
};

// The tag blank rows "> <", ">  <", "> ", " <" as a table makes them.
constexpr std::array<RuleRow, kTagBlankRules.size()> TagBlankRows(
    const std::array<TagBlankPlan, kTagBlankRules.size()>& plans) {
  std::array<RuleRow, kTagBlankRules.size()> rows{};
  for (std::size_t i = 0; i < kTagBlankRules.size(); ++i)
    rows[i] = {.when = plans[i].when,
               .search = kTagBlankRules[i].search,
               .replacement = kTagBlankRules[i].replacement,
               .after = plans[i].after,
               .gaugeAfter = plans[i].gaugeAfter,
               .scan = RuleScan::TagBlanks,
               .blankRule = kTagBlankRules[i]};
  return rows;
}

inline constexpr RuleRow kClosingRows[] = {
    // No blank between a tag's end and a punctuation mark: "> m" -> ">m".
    {.kind = RuleKind::PunctuationGroup,
     .when = {&TransformOptions::punctAfterTag},
     .punctuation = PunctuationRule::AfterTag},
    // A blank between a punctuation mark and a following tag: "m<" -> "m <".
    {.kind = RuleKind::PunctuationGroup,
     .when = {&TransformOptions::punctBeforeTag},
     .punctuation = PunctuationRule::BeforeTag},
    {.kind = RuleKind::CheckPoint},
};

// The rows of `parts`, in order, as one table.
template <std::size_t... N>
constexpr auto JoinRows(const std::array<RuleRow, N>&... parts) {
  std::array<RuleRow, (N + ...)> rows{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), rows.begin() + at), at += N), ...);
  return rows;
}

template <std::size_t N>
constexpr std::array<RuleRow, N> Rows(const RuleRow (&rows)[N]) {
  return std::to_array(rows);
}

}  // namespace trelvik::detail
