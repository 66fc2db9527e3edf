// Space and tab removal (mode 3): blank and tab rules only, line breaks stay.

#include "transform/engine/rule_table.h"
#include "transform/engine/step_text.h"
#include "transform/operations.h"
#include "transform/rules/shared_rows.h"

namespace trelvik {
namespace {

using detail::RuleAfter;
using detail::RuleRow;

// The tab row runs only with options.removeTabs; the blank row has no condition, so runs of blanks
// collapse on every run of this step. Their gauges go from 29 to 30 and from 59 to 60.
constexpr RuleRow kBlankRows[] = {
    // Tabs go first, so that blank-tab-blank collapses to one blank below.
    {.when = {&TransformOptions::removeTabs},
     .search = "\t",
     .replacement = "",
     .gaugeTarget = 29,
     .continueAfterReplacement = false,
     .after = RuleAfter::CheckPointAlways,
     .gaugeAfter = 30},
    // Runs of blanks collapse step by step to one blank.
    {.search = "  ",
     .replacement = " ",
     .gaugeTarget = 59,
     .continueAfterReplacement = false,
     .after = RuleAfter::CheckPointAlways,
     .gaugeAfter = 60,
     .scan = detail::RuleScan::BlankRuns},
};

using detail::TagBlankPlan;

// The first two tag-blank plans hold under any options, and the last two only with
// options.tagBlanks. The third asks for its check point only when it made a change.
constexpr auto kTagBlankRows = detail::TagBlankRows({
    TagBlankPlan{.after = RuleAfter::CheckPointAlways, .gaugeAfter = 79},
    TagBlankPlan{.after = RuleAfter::CheckPointAlways, .gaugeAfter = 82},
    TagBlankPlan{.when = {&TransformOptions::tagBlanks},
                 .after = RuleAfter::CheckPointWhenMade,
                 .gaugeAfter = 85},
    TagBlankPlan{.when = {&TransformOptions::tagBlanks},
                 .after = RuleAfter::CheckPointAlways,
                 .gaugeAfter = 88},
});

// The table runs in this order: blanks, tags, anchors, then closing rows. The gauge rises from 30
// through 60 and 79..88 to 90..99.
constexpr auto kSpacesRules = detail::JoinRows(detail::Rows(kBlankRows), kTagBlankRows,
                                               detail::AnchorRows({90, 91, 92, 93, 94, 96, 98, 99}),
                                               detail::Rows(detail::kClosingRows));
// Compilation stops here unless RowsAreMade holds for the whole joined table.
static_assert(detail::RowsAreMade(kSpacesRules));

}  // namespace

StepOutcome SpacesStep(std::string& modified, const TransformOptions& options, Progress& progress) {
  StepText step(modified);
  return detail::RunRuleTable(kSpacesRules, step, options, progress);
}

StepOutcome SpacesStepFrom(std::string_view original, std::string& modified,
                           const TransformOptions& options, Progress& progress) {
  StepText step(original, modified);
  const StepOutcome outcome = detail::RunRuleTable(kSpacesRules, step, options, progress);
  // finish() is called whatever outcome the table returns, Left included.
  step.finish();
  return outcome;
}

}  // namespace trelvik
