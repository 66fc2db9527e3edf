// The tag spacing rules that follow the conversion pass of modes 1 and 2.

#include "transform/operations.h"
#include "transform/punctuation_rows.h"
#include "transform/rule_table.h"

namespace trelvik {
namespace {

using detail::RuleAfter;
using detail::RuleCondition;
using detail::RuleRow;

constexpr RuleAfter kWhenMade = RuleAfter::CheckPointWhenMade;
constexpr RuleAfter kAlways = RuleAfter::CheckPointAlways;

// Every rule continues behind its replacement and sets no gauge target.
constexpr RuleRow kOwnRows[] = {
    {RuleCondition::RemoveBlanks, "> <", "><", kNoGaugeTarget, true, kWhenMade, 79},
    {RuleCondition::RemoveBlanks, ">  <", "><", kNoGaugeTarget, true, kWhenMade, 82},
    {RuleCondition::RemoveAndTagBlanks, "> ", ">", kNoGaugeTarget, true, kWhenMade, 85},
    {RuleCondition::RemoveAndTagBlanks, " <", "<", kNoGaugeTarget, true, kWhenMade, 88},
    {RuleCondition::Always, "", "", kNoGaugeTarget, true, kAlways, 90},
    // Blanks around anchors: first removed, then exactly one put back.
    {RuleCondition::AnchorBlanks, "A> ", "A>", kNoGaugeTarget, true, kWhenMade, 91},
    {RuleCondition::AnchorBlanks, "a> ", "a>", kNoGaugeTarget, true, kWhenMade, 92},
    {RuleCondition::AnchorBlanks, " <A", "<A", kNoGaugeTarget, true, kWhenMade, 93},
    {RuleCondition::AnchorBlanks, " <a", "<a", kNoGaugeTarget, true, kWhenMade, 94},
    {RuleCondition::AnchorBlanks, "A>", "A> ", kNoGaugeTarget, true, kWhenMade, 95},
    {RuleCondition::AnchorBlanks, "a>", "a> ", kNoGaugeTarget, true, kWhenMade, 96},
    {RuleCondition::AnchorBlanks, "<A", " <A", kNoGaugeTarget, true, kWhenMade, 97},
    {RuleCondition::AnchorBlanks, "<a", " <a", kNoGaugeTarget, true, kWhenMade, 98},
};

constexpr auto kSpacingRules = detail::WithPunctuationRows(kOwnRows);

}  // namespace

StepOutcome RestructureSpacingRules(std::string& modified, const TransformOptions& options,
                                    Progress& progress) {
  return detail::RunRuleTable(kSpacingRules, modified, options, progress);
}

}  // namespace trelvik
