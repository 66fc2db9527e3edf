/*
 * Applies the tag spacing rules of restructuring in a fixed order, each as one whole-text
 * replacement through the given replaceAll, with a check point before every gauge update. A
 * request to leave the file therefore stops the step between two rules. The option flags alone
 * choose which rules run.
 */
#include "reference/reference_spacing_rules.h"

namespace trelvik::reference {

StepOutcome SpacingRules(std::string& text, const TransformOptions& o, Progress& progress,
                         ReplaceAllFunction replaceAll) {
  const ReplaceProtection protection{o.protectComments, o.protectPre};
  // Every rule passes no gauge target, asks the search to go on after each replacement, and uses
  // the same comment and PRE protection.
  auto rule = [&](std::string_view search, std::string_view replacement) {
    replaceAll(text, search, replacement, kNoGaugeTarget, true, protection, progress);
  };
  // A check point, then the gauge; true when the file is to be left.
  auto checkThenGauge = [&](int gauge) {
    if (progress.checkPoint()) return true;
    progress.setGauge(gauge);
    return false;
  };

  if (o.removeBlanks) {
    rule("> <", "><");
    if (checkThenGauge(79)) return StepOutcome::Left;
    rule(">  <", "><");
    if (checkThenGauge(82)) return StepOutcome::Left;
    // Tag blanks are applied only when blank removal is also on.
    if (o.tagBlanks) {
      rule("> ", ">");
      if (checkThenGauge(85)) return StepOutcome::Left;
      rule(" <", "<");
      if (checkThenGauge(88)) return StepOutcome::Left;
    }
  }
  if (checkThenGauge(90)) return StepOutcome::Left;
  if (o.anchorBlanks) {
    // The first four rows strip a blank beside an anchor tag and the last four put one back, so
    // "a> x" and "a>x" both end as "a> x".
    const char* const rules[8][2] = {{"A> ", "A>"}, {"a> ", "a>"}, {" <A", "<A"}, {" <a", "<a"},
                                     {"A>", "A> "}, {"a>", "a> "}, {"<A", " <A"}, {"<a", " <a"}};
    for (int i = 0; i < 8; ++i) {
      rule(rules[i][0], rules[i][1]);
      if (checkThenGauge(91 + i)) return StepOutcome::Left;
    }
  }
  if (o.punctAfterTag)
    for (const char* p : {",", ".", ";", ":", "!", "?"})
      rule(std::string("> ") + p, std::string(">") + p);
  if (o.punctBeforeTag)
    for (const char* p : {",", ".", ";", ":", "!", "?"})
      rule(std::string(p) + "<", std::string(p) + " <");
  return progress.checkPoint() ? StepOutcome::Left : StepOutcome::Done;
}

}  // namespace trelvik::reference
