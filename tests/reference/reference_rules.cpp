/*
 * Defines the fixed replacement passes: umlaut characters into named entities, and blank rules
 * around tags, anchors and punctuation. Each rule is one ReplaceAllInModified pass under the
 * options' comment and PRE protection. After most passes, checkPoint can end the step early with
 * Left, and between passes the gauge is set to fixed values. SpacesStep runs the rules as a step
 * of their own. RestructureSpacingRules is the form Restructure receives, with the tag-pair rules
 * guarded by removeBlanks.
 */
#include "reference/reference_rules.h"

#include "reference/reference_replace_all.h"

namespace trelvik::reference {
namespace {

// One pass with no gauge target that continues behind its replacement.
void Rule(std::string& text, const char* search, const char* replacement,
          const TransformOptions& options, Progress& progress) {
  // Continuing behind the replacement keeps a rule such as "A>" to "A> " from matching its own
  // output again.
  reference::ReplaceAllInModified(text, search, replacement, kNoGaugeTarget, true,
                                  {options.protectComments, options.protectPre}, progress);
}

}  // namespace

StepOutcome UmlautStep(std::string& modified, const TransformOptions& options, Progress& progress) {
  // Column 0 holds the one-byte form and column 1 the two-byte UTF-8 form of each character. The
  // encoding picks the column.
  const bool utf8 = options.encoding == TextEncoding::Utf8;
  const char* characters[7][2] = {
      {"\xC4", "\xC3\x84"}, {"\xE4", "\xC3\xA4"}, {"\xD6", "\xC3\x96"}, {"\xF6", "\xC3\xB6"},
      {"\xDC", "\xC3\x9C"}, {"\xFC", "\xC3\xBC"}, {"\xDF", "\xC3\x9F"},
  };
  const char* entities[7] = {"&Auml;", "&auml;", "&Ouml;", "&ouml;", "&Uuml;", "&uuml;", "&szlig;"};
  for (int pass = 1; pass <= 7; ++pass) {
    // Passes 2 to 7 first set the gauge to 40..90. Pass 1 keeps the gauge it came in with.
    if (pass > 1) progress.setGauge(30 + 10 * (pass - 1));
    Rule(modified, characters[pass - 1][utf8 ? 1 : 0], entities[pass - 1], options, progress);
    if (progress.checkPoint()) return StepOutcome::Left;
  }
  return StepOutcome::Done;
}

StepOutcome SpacesStep(std::string& modified, const TransformOptions& options, Progress& progress) {
  const ReplaceProtection protection{options.protectComments, options.protectPre};
  // 1
  if (options.removeTabs)
    reference::ReplaceAllInModified(modified, "\t", "", 29, false, protection, progress);
  if (progress.checkPoint()) return StepOutcome::Left;
  progress.setGauge(30);
  // 2
  reference::ReplaceAllInModified(modified, "  ", " ", 59, false, protection, progress);
  if (progress.checkPoint()) return StepOutcome::Left;
  progress.setGauge(60);
  // 3
  Rule(modified, "> <", "><", options, progress);
  if (progress.checkPoint()) return StepOutcome::Left;
  progress.setGauge(79);
  // 4
  Rule(modified, ">  <", "><", options, progress);
  if (progress.checkPoint()) return StepOutcome::Left;
  progress.setGauge(82);
  // 5a, 5b
  if (options.tagBlanks) {
    Rule(modified, "> ", ">", options, progress);
    if (progress.checkPoint()) return StepOutcome::Left;
    progress.setGauge(85);
    Rule(modified, " <", "<", options, progress);
  }
  if (progress.checkPoint()) return StepOutcome::Left;
  progress.setGauge(88);
  // 6a .. 6h
  if (options.anchorBlanks) {
    // Blanks are first stripped after "A>" and before "<A", then one is added back. For example,
    // "</A>x" and "</A> x" both end as "</A> x". "<A" also matches prefixes such as "<AREA".
    const char* rules[8][2] = {{"A> ", "A>"}, {"a> ", "a>"}, {" <A", "<A"}, {" <a", "<a"},
                               {"A>", "A> "}, {"a>", "a> "}, {"<A", " <A"}, {"<a", " <a"}};
    const int gauges[8] = {90, 91, 92, 93, 94, 96, 98, 99};
    for (int i = 0; i < 8; ++i) {
      Rule(modified, rules[i][0], rules[i][1], options, progress);
      if (progress.checkPoint()) return StepOutcome::Left;
      progress.setGauge(gauges[i]);
    }
  }
  // 7
  if (options.punctAfterTag) {
    Rule(modified, "> ,", ">,", options, progress);
    Rule(modified, "> .", ">.", options, progress);
    Rule(modified, "> ;", ">;", options, progress);
    Rule(modified, "> :", ">:", options, progress);
    Rule(modified, "> !", ">!", options, progress);
    Rule(modified, "> ?", ">?", options, progress);
  }
  // 8
  if (options.punctBeforeTag) {
    // Only a mark directly before '<' matches, so ",<B>" becomes ", <B>" and ", <B>" is left as it
    // is.
    Rule(modified, ",<", ", <", options, progress);
    Rule(modified, ".<", ". <", options, progress);
    Rule(modified, ";<", "; <", options, progress);
    Rule(modified, ":<", ": <", options, progress);
    Rule(modified, "!<", "! <", options, progress);
    Rule(modified, "?<", "? <", options, progress);
  }
  // 9
  if (progress.checkPoint()) return StepOutcome::Left;
  return StepOutcome::Done;
}

StepOutcome RestructureSpacingRules(std::string& modified, const TransformOptions& options,
                                    Progress& progress) {
  // Here the "> <" and ">  <" rules run only with removeBlanks, while SpacesStep always runs them.
  if (options.removeBlanks) {
    Rule(modified, "> <", "><", options, progress);  // 1
    if (progress.checkPoint()) return StepOutcome::Left;
    progress.setGauge(79);
    Rule(modified, ">  <", "><", options, progress);  // 2
    if (progress.checkPoint()) return StepOutcome::Left;
    progress.setGauge(82);
    if (options.tagBlanks) {
      Rule(modified, "> ", ">", options, progress);  // 3
      if (progress.checkPoint()) return StepOutcome::Left;
      progress.setGauge(85);
      Rule(modified, " <", "<", options, progress);  // 4
      if (progress.checkPoint()) return StepOutcome::Left;
      progress.setGauge(88);
    }
  }
  if (progress.checkPoint()) return StepOutcome::Left;
  progress.setGauge(90);
  if (options.anchorBlanks) {  // 5 .. 12
    const char* rules[8][2] = {{"A> ", "A>"}, {"a> ", "a>"}, {" <A", "<A"}, {" <a", "<a"},
                               {"A>", "A> "}, {"a>", "a> "}, {"<A", " <A"}, {"<a", " <a"}};
    for (int i = 0; i < 8; ++i) {
      Rule(modified, rules[i][0], rules[i][1], options, progress);
      if (progress.checkPoint()) return StepOutcome::Left;
      // Raises the gauge from 91 to 98 by one per anchor rule.
      progress.setGauge(91 + i);
    }
  }
  if (options.punctAfterTag) {  // 13 .. 18
    for (const char* mark : {",", ".", ";", ":", "!", "?"})
      Rule(modified, (std::string("> ") + mark).c_str(), (std::string(">") + mark).c_str(), options,
           progress);
  }
  if (options.punctBeforeTag) {  // 19 .. 24
    for (const char* mark : {",", ".", ";", ":", "!", "?"})
      Rule(modified, (std::string(mark) + "<").c_str(), (std::string(mark) + " <").c_str(), options,
           progress);
  }
  // The punctuation rules have no checkPoint of their own, so this one covers them.
  if (progress.checkPoint()) return StepOutcome::Left;
  return StepOutcome::Done;
}

}  // namespace trelvik::reference
