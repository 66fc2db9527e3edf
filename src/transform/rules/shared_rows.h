#pragma once
// Rows that the tag spacing rules (modes 1 and 2) and the space removal
// (mode 3) share: the blanks at tags and around anchors, and the closing rows
// (the punctuation rules, then the closing check point, after which the
// frame sets the gauge to 100). Each row is its text; the scans that make
// several rows at once read what they need from it (RowsAreMade() checks
// every table at compile time).

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "transform/engine/rule_table.h"

namespace trelvik::detail {

struct TextRow {
  std::string_view search;
  std::string_view replacement;
};

// Blanks taken at the edges of tags: between two tags, behind '>', in
// front of '<'.
inline constexpr std::array<TextRow, 4> kTagBlankRows = {{
    {"> <", "><"},
    {">  <", "><"},
    {"> ", ">"},
    {" <", "<"},
}};

// Around anchors the blanks are first taken, then exactly one put back.
inline constexpr std::array<TextRow, 4> kAnchorBlankRows = {{
    {"A> ", "A>"},
    {"a> ", "a>"},
    {" <A", "<A"},
    {" <a", "<a"},
}};
inline constexpr std::array<TextRow, 4> kAnchorPutBackRows = {{
    {"A>", "A> "},
    {"a>", "a> "},
    {"<A", " <A"},
    {"<a", " <a"},
}};

// The punctuation marks, in the order of their rows.
inline constexpr std::string_view kPunctuationMarks = ",.;:!?";

// The anchor rows, each pass followed by a check point with the gauge
// value given for it, when it ran.
inline constexpr std::size_t kAnchorRowCount = kAnchorBlankRows.size() + kAnchorPutBackRows.size();

constexpr std::array<RuleRow, kAnchorRowCount> AnchorRows(
    const std::array<int, kAnchorRowCount>& gaugeAfter) {
  std::array<RuleRow, kAnchorRowCount> rows{};
  for (std::size_t i = 0; i < kAnchorRowCount; ++i) {
    const bool removes = i < kAnchorBlankRows.size();
    const TextRow& text =
        removes ? kAnchorBlankRows[i] : kAnchorPutBackRows[i - kAnchorBlankRows.size()];
    rows[i] = {.when = {&TransformOptions::anchorBlanks},
               .search = text.search,
               .replacement = text.replacement,
               .after = RuleAfter::CheckPointWhenMade,
               .gaugeAfter = gaugeAfter[i],
               .scan = removes ? RuleScan::TagBlanks : RuleScan::AnchorPutBack};
  }
  return rows;
}

// How a table makes one of the tag blank rows: when, and what follows it.
struct TagBlankPlan {
  RuleCondition when{};
  RuleAfter after = RuleAfter::Nothing;
  int gaugeAfter = kNoGaugeValue;
};

// The tag blank rows as a table makes them.
constexpr std::array<RuleRow, kTagBlankRows.size()> TagBlankRows(
    const std::array<TagBlankPlan, kTagBlankRows.size()>& plans) {
  std::array<RuleRow, kTagBlankRows.size()> rows{};
  for (std::size_t i = 0; i < kTagBlankRows.size(); ++i)
    rows[i] = {.when = plans[i].when,
               .search = kTagBlankRows[i].search,
               .replacement = kTagBlankRows[i].replacement,
               .after = plans[i].after,
               .gaugeAfter = plans[i].gaugeAfter,
               .scan = RuleScan::TagBlanks};
  return rows;
}

inline constexpr RuleRow kClosingRows[] = {
    // No blank between a tag's end and a punctuation mark.
    {.kind = RuleKind::PunctuationGroup,
     .when = {&TransformOptions::punctAfterTag},
     .search = "> m",
     .replacement = ">m",
     .marks = kPunctuationMarks},
    // A blank between a punctuation mark and a following tag.
    {.kind = RuleKind::PunctuationGroup,
     .when = {&TransformOptions::punctBeforeTag},
     .search = "m<",
     .replacement = "m <",
     .marks = kPunctuationMarks},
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
