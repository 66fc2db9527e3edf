// Space and tab removal (mode 3): blank and tab rules only, line breaks stay.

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

constexpr RuleRow kOwnRows[] = {
    // Tabs go first, so that blank-tab-blank collapses to one blank below.
    {RuleCondition::RemoveTabs, "\t", "", 29, false, kAlways, 30},
    // Runs of blanks collapse step by step to one blank.
    {RuleCondition::Always, "  ", " ", 59, false, kAlways, 60},
    {RuleCondition::Always, "> <", "><", kNoGaugeTarget, true, kAlways, 79},
    {RuleCondition::Always, ">  <", "><", kNoGaugeTarget, true, kAlways, 82},
    {RuleCondition::TagBlanks, "> ", ">", kNoGaugeTarget, true, kWhenMade, 85},
    {RuleCondition::TagBlanks, " <", "<", kNoGaugeTarget, true, kAlways, 88},
    // Blanks around anchors: first removed, then exactly one put back.
    {RuleCondition::AnchorBlanks, "A> ", "A>", kNoGaugeTarget, true, kWhenMade, 90},
    {RuleCondition::AnchorBlanks, "a> ", "a>", kNoGaugeTarget, true, kWhenMade, 91},
    {RuleCondition::AnchorBlanks, " <A", "<A", kNoGaugeTarget, true, kWhenMade, 92},
    {RuleCondition::AnchorBlanks, " <a", "<a", kNoGaugeTarget, true, kWhenMade, 93},
    {RuleCondition::AnchorBlanks, "A>", "A> ", kNoGaugeTarget, true, kWhenMade, 94},
    {RuleCondition::AnchorBlanks, "a>", "a> ", kNoGaugeTarget, true, kWhenMade, 96},
    {RuleCondition::AnchorBlanks, "<A", " <A", kNoGaugeTarget, true, kWhenMade, 98},
    {RuleCondition::AnchorBlanks, "<a", " <a", kNoGaugeTarget, true, kWhenMade, 99},
};

constexpr auto kSpacesRules = detail::WithPunctuationRows(kOwnRows);

}  // namespace

StepOutcome SpacesStep(std::string& modified, const TransformOptions& options, Progress& progress) {
  return detail::RunRuleTable(kSpacesRules, modified, options, progress);
}

}  // namespace trelvik
