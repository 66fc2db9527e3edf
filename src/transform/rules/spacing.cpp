// The tag spacing rules that follow the conversion pass of modes 1 and 2.

#include "transform/engine/rule_table.h"
#include "transform/engine/step_text.h"
#include "transform/operations.h"
#include "transform/rules/shared_rows.h"

namespace trelvik {
namespace {

using detail::RuleAfter;
using detail::RuleKind;
using detail::RuleRow;

using detail::TagBlankPlan;

// Unlike the rows in spaces.cpp, every plan here needs options.removeBlanks, and the last two also
// need options.tagBlanks. Each asks for a check point only when it made a change.
constexpr auto kBlankRows = detail::TagBlankRows({
    TagBlankPlan{.when = {&TransformOptions::removeBlanks},
                 .after = RuleAfter::CheckPointWhenMade,
                 .gaugeAfter = 79},
    TagBlankPlan{.when = {&TransformOptions::removeBlanks},
                 .after = RuleAfter::CheckPointWhenMade,
                 .gaugeAfter = 82},
    TagBlankPlan{.when = {&TransformOptions::removeBlanks, &TransformOptions::tagBlanks},
                 .after = RuleAfter::CheckPointWhenMade,
                 .gaugeAfter = 85},
    TagBlankPlan{.when = {&TransformOptions::removeBlanks, &TransformOptions::tagBlanks},
                 .after = RuleAfter::CheckPointWhenMade,
                 .gaugeAfter = 88},
});

// All four rows above are conditional, so this bare check point row still gives the table a check
// point, at gauge 90, before the anchor rows.
constexpr RuleRow kAfterBlankRows[] = {
    {.kind = RuleKind::CheckPoint, .gaugeAfter = 90},
};

// kBlankRows comes from TagBlankRows and joins without detail::Rows. The anchors take gauges 91 to
// 98, and the closing rows shared with spaces.cpp follow them.
constexpr auto kSpacingRules = detail::JoinRows(
    kBlankRows, detail::Rows(kAfterBlankRows), detail::AnchorRows({91, 92, 93, 94, 95, 96, 97, 98}),
    detail::Rows(detail::kClosingRows));
static_assert(detail::RowsAreMade(kSpacingRules));

}  // namespace

StepOutcome RestructureSpacingRules(std::string& modified, const TransformOptions& options,
                                    Progress& progress) {
  StepText step(modified);
  return detail::RunRuleTable(kSpacingRules, step, options, progress);
}

}  // namespace trelvik
