// The tag spacing rules of modes 1 and 2 after the conversion pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/option_letters.h"
#include "support/recording_host.h"
#include "transform/operations.h"

namespace trelvik {
namespace {

using testing::Distinct;
using testing::RecordingHost;

enum Option : unsigned {
  kBlanks = 1,
  kTagBlanks = 2,
  kAnchors = 4,
  kPunctAfter = 8,
  kPunctBefore = 16,
  kComments = 32,
};

// The options of `bits`, one letter per bit of Option.
TransformOptions Options(unsigned bits) { return testing::OptionBits(bits, "bga78c"); }

struct RulesCase {
  const char* input;
  unsigned options;
  const char* expected;
  std::vector<int> gauges;
};

TEST(RestructureSpacingRules, RulesAndGaugeValues) {
  const RulesCase cases[] = {
      {"<B> <I>", kBlanks, "<B><I>", {79, 82, 90}},
      {"<B>  <I>", kBlanks, "<B><I>", {79, 82, 90}},
      {"<B> <I>", 0, "<B> <I>", {90}},
      // The blanks just inside a tag's neighbours go only with both options.
      {"a <b> c", kTagBlanks, "a <b> c", {90}},
      {"a <b> c", kBlanks | kTagBlanks, "a<b>c", {79, 82, 85, 88, 90}},
      {"Text<A HREF=x>Link</A>Text",
       kAnchors,
       "Text <A HREF=x>Link</A> Text",
       {90, 91, 92, 93, 94, 95, 96, 97, 98}},
      {"<a>  x", kAnchors, " <a>  x", {90, 91, 92, 93, 94, 95, 96, 97, 98}},
      {"</b> , und", kPunctAfter, "</b>, und", {90}},
      {"Ende.<br>", kPunctBefore, "Ende. <br>", {90}},
      {"<!-- <b> <i> -->x <b>",
       kBlanks | kTagBlanks | kComments,
       "<!-- <b> <i> -->x<b>",
       {79, 82, 85, 88, 90}},
  };
  for (const RulesCase& c : cases) {
    SCOPED_TRACE(c.input);
    RecordingHost host;
    Progress progress(host);
    progress.assumeGauge(76);
    std::string text = c.input;
    EXPECT_EQ(RestructureSpacingRules(text, Options(c.options), progress), StepOutcome::Done);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(Distinct(host.gauges), c.gauges);
  }
}

TEST(RestructureSpacingRules, SkipBeforeTheUngatedRulesIsLeftAtTheClosingCheckPoint) {
  // AbortState is set at gauge 90; the punctuation rules follow without a
  // check point, and the closing check point leaves the file.
  RecordingHost host;
  host.abortAtGauge(90, AbortState::SkipFile);
  Progress progress(host);
  progress.assumeGauge(76);
  std::string text = "</b> , a</b> , b.<br>.<br>";
  EXPECT_EQ(RestructureSpacingRules(text, Options(kPunctAfter | kPunctBefore), progress),
            StepOutcome::Left);
  EXPECT_EQ(Distinct(host.gauges).back(), 90);
}

}  // namespace
}  // namespace trelvik
