#pragma once
// The rows that end both the tag spacing rules (modes 1 and 2) and the space
// removal (mode 3): the blanks around punctuation marks, then the closing
// check point, after which the frame sets the gauge to 100.

#include <array>
#include <cstddef>
#include <string_view>

#include "transform/rule_table.h"

namespace trelvik::detail {

// A punctuation row: it continues behind its replacements and sets neither a
// gauge value nor a check point.
constexpr RuleRow PunctuationRow(RuleCondition when, std::string_view search,
                                 std::string_view replacement) {
  return {when, search, replacement, kNoGaugeTarget, true, RuleAfter::Nothing, kNoGaugeValue};
}

inline constexpr RuleRow kPunctuationRows[] = {
    // No blank between a tag's end and a punctuation mark.
    PunctuationRow(RuleCondition::PunctAfterTag, "> ,", ">,"),
    PunctuationRow(RuleCondition::PunctAfterTag, "> .", ">."),
    PunctuationRow(RuleCondition::PunctAfterTag, "> ;", ">;"),
    PunctuationRow(RuleCondition::PunctAfterTag, "> :", ">:"),
    PunctuationRow(RuleCondition::PunctAfterTag, "> !", ">!"),
    PunctuationRow(RuleCondition::PunctAfterTag, "> ?", ">?"),
    // A blank between a punctuation mark and a following tag.
    PunctuationRow(RuleCondition::PunctBeforeTag, ",<", ", <"),
    PunctuationRow(RuleCondition::PunctBeforeTag, ".<", ". <"),
    PunctuationRow(RuleCondition::PunctBeforeTag, ";<", "; <"),
    PunctuationRow(RuleCondition::PunctBeforeTag, ":<", ": <"),
    PunctuationRow(RuleCondition::PunctBeforeTag, "!<", "! <"),
    PunctuationRow(RuleCondition::PunctBeforeTag, "?<", "? <"),
    // The closing check point.
    {RuleCondition::Always, "", "", kNoGaugeTarget, true, RuleAfter::CheckPointAlways,
     kNoGaugeValue},
};

// An operation's own rows followed by the punctuation rows, as one table.
template <std::size_t N>
constexpr std::array<RuleRow, N + std::size(kPunctuationRows)> WithPunctuationRows(
    const RuleRow (&own)[N]) {
  std::array<RuleRow, N + std::size(kPunctuationRows)> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = own[i];
  for (std::size_t i = 0; i < std::size(kPunctuationRows); ++i) rows[N + i] = kPunctuationRows[i];
  return rows;
}

}  // namespace trelvik::detail
