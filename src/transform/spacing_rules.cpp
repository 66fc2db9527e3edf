// The tag spacing rules that follow the conversion pass of modes 1 and 2.

#include "transform/operations.h"
#include "transform/rule_table.h"
#include "transform/shared_rule_rows.h"
#include "transform/step_text.h"

namespace trelvik {
namespace {

using detail::RuleAfter;
using detail::RuleKind;
using detail::RuleRow;

// The four blank rows are keyed on removeBlanks, the last two also on tagBlanks, and each checks
// in only when it made a replacement; the closing CheckPoint row sets the gauge to 90 before the
// anchor rows run.
constexpr RuleRow kBlankRows[] = {
    {.when = {&TransformOptions::removeBlanks},
     .search = "> <",
     .replacement = "><",
     .after = RuleAfter::CheckPointWhenMade,
     .gaugeAfter = 79},
    {.when = {&TransformOptions::removeBlanks},
     .search = ">  <",
     .replacement = "><",
     .after = RuleAfter::CheckPointWhenMade,
     .gaugeAfter = 82},
    {.when = {&TransformOptions::removeBlanks, &TransformOptions::tagBlanks},
     .search = "> ",
     .replacement = ">",
     .after = RuleAfter::CheckPointWhenMade,
     .gaugeAfter = 85},
    {.when = {&TransformOptions::removeBlanks, &TransformOptions::tagBlanks},
     .search = " <",
     .replacement = "<",
     .after = RuleAfter::CheckPointWhenMade,
     .gaugeAfter = 88},
    {.kind = RuleKind::CheckPoint, .gaugeAfter = 90},
};

// Order matters: blank rows first, then the anchor rows carrying the gauge values 91 to 98, then
// the shared closing rows, all joined into one table at compile time.
constexpr auto kSpacingRules =
    detail::JoinRows(detail::Rows(kBlankRows), detail::AnchorRows({91, 92, 93, 94, 95, 96, 97, 98}),
                     detail::Rows(detail::kClosingRows));

}  // namespace

StepOutcome RestructureSpacingRules(std::string& modified, const TransformOptions& options,
                                    Progress& progress) {
  // StepText takes modified over and moves it back in its destructor, which runs after
  // RunRuleTable has produced the outcome, so the caller always gets the text back, changed or
  // not.
  StepText step(modified);
  return detail::RunRuleTable(kSpacingRules, step, options, progress);
}

}  // namespace trelvik
