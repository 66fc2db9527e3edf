// Space and tab removal (mode 3): the rule order, options and gauge values;
// and against its literal twin on seeded random texts under every option
// combination, in place, from the original and with an abort flag.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "differential_support.h"
#include "reference/reference_rules.h"
#include "support/option_letters.h"
#include "support/recording_host.h"
#include "transform/operations.h"

namespace trelvik {
namespace {

using testing::AbortScript;
using testing::Describe;
using testing::Distinct;
using testing::Execute;
using testing::ExpectSame;
using testing::FromOriginal;
using testing::OptionsFromBits;
using testing::Outcome;
using testing::RandomAbort;
using testing::RandomText;
using testing::RecordingHost;

// Bit values of the options. They combine with |, so 0x7F sets all seven, and Options maps each
// bit to its letter in "tga78cp": bit 1 to t, bit 2 to g, and so on.
enum Option : unsigned {
  kTabs = 1,
  kTagBlanks = 2,
  kAnchors = 4,
  kPunctAfter = 8,
  kPunctBefore = 16,
  kComments = 32,
  kPre = 64,
};

// Mode 3 with the options of `bits`, one letter per bit of Option.
TransformOptions Options(unsigned bits) { return testing::OptionBits(bits, "tga78cp", "3"); }

// One rules case: the input, the Option bits it runs under, and the text SpacesStep must leave
// behind.
struct SpacesCase {
  const char* input;
  unsigned options;
  const char* expected;
};

// Each case pins one rule. For example, "a \t b" under kTabs loses its tab and the two blanks left
// become one, giving "a b"; without kTabs, "a\tb" stays as it is.
TEST(SpacesStep, Rules) {
  const SpacesCase cases[] = {
      {"<p>    Text</p> <p>x</p>", 0, "<p> Text</p><p>x</p>"},
      {"a\tb", kTabs, "ab"},
      {"a\tb", 0, "a\tb"},
      {"a \t b", kTabs, "a b"},
      {"  indent\r\n  more  \r\n", 0, " indent\r\n more \r\n"},
      {"NoBlankNoTag", 0x7F, "NoBlankNoTag"},
      {"a > b", kTagBlanks, "a >b"},
      {"<b>Hallo</b> Welt", kTagBlanks, "<b>Hallo</b>Welt"},
      {"Text<A HREF=x>Link</A>Text", kAnchors, "Text <A HREF=x>Link</A> Text"},
      {"</a> <a href=y>", kAnchors, "</a>  <a href=y>"},
      {"<TEXTAREA>x</TEXTAREA>y <abbr>", kAnchors, "<TEXTAREA> x</TEXTAREA> y <abbr>"},
      {"</b> , und", kPunctAfter, "</b>, und"},
      {"</b>  , und", kPunctAfter, "</b>, und"},
      {"Ende.<br>", kPunctBefore, "Ende. <br>"},
      {"Ende.<br>", kPunctBefore | kTagBlanks, "Ende. <br>"},
      {"x <!--  a\t> <b -->  y", kComments | kTabs | kTagBlanks, "x<!--  a\t> <b --> y"},
      {"<PRE>  a\t\tb  </PRE>  c", kPre | kTabs, "<PRE>  a\t\tb  </PRE> c"},
      {"<pre class=x> > <</pre> > <", kPre, "<pre class=x> > <</pre> ><"},
      {"<!--\t\t-->\t", kComments | kTabs, "<!--\t\t-->"},
  };
  for (const SpacesCase& c : cases) {
    SCOPED_TRACE(c.input);
    RecordingHost host;
    Progress progress(host);
    // Every run here starts with the gauge at 6, the same start the differential runs pass to
    // Execute.
    progress.assumeGauge(6);
    std::string text = c.input;
    // The host has no abort scripted, so the step must finish Done.
    EXPECT_EQ(SpacesStep(text, Options(c.options), progress), StepOutcome::Done);
    EXPECT_EQ(text, c.expected);
  }
}

// A text with no blank runs still shows every pass's gauge values. Over the six values of plain
// mode 3, kTabs adds 29, kTagBlanks adds 85, kAnchors adds 90 to 99 with gaps, and the two
// punctuation options add none.
TEST(SpacesStep, GaugeValuesDependOnTheOptions) {
  struct GaugeCase {
    unsigned options;
    std::vector<int> gauges;
  };
  const GaugeCase cases[] = {
      {0, {30, 59, 60, 79, 82, 88}},
      {kTabs, {29, 30, 59, 60, 79, 82, 88}},
      {kTagBlanks, {30, 59, 60, 79, 82, 85, 88}},
      {kAnchors, {30, 59, 60, 79, 82, 88, 90, 91, 92, 93, 94, 96, 98, 99}},
      {kPunctAfter | kPunctBefore, {30, 59, 60, 79, 82, 88}},
  };
  for (const GaugeCase& c : cases) {
    SCOPED_TRACE(c.options);
    RecordingHost host;
    Progress progress(host);
    progress.assumeGauge(6);
    std::string text = "Nichts zu tun";
    EXPECT_EQ(SpacesStep(text, Options(c.options), progress), StepOutcome::Done);
    EXPECT_EQ(Distinct(host.gauges), c.gauges);
  }
}

TEST(SpacesStep, BlankCollapseMovesTheGaugeWithinItsPass) {
  RecordingHost host;
  Progress progress(host);
  progress.assumeGauge(6);
  // Blank runs spread over the text: the gauge climbs from 30 towards 59.
  std::string text;
  // Ten words, each followed by six blanks, make 100 bytes, so the collapse pass has runs all
  // across the text to report progress on.
  for (int i = 0; i < 10; ++i) text += "wort" + std::string(6, ' ');
  EXPECT_EQ(SpacesStep(text, Options(0), progress), StepOutcome::Done);
  const std::vector<int> gauges = Distinct(host.gauges);
  // At least eight distinct values, in rising order and with the third already above 30, show
  // values reported between the pass's start at 30 and its end at 59.
  ASSERT_GE(gauges.size(), 8u);
  EXPECT_EQ(gauges.front(), 30);
  EXPECT_TRUE(std::is_sorted(gauges.begin(), gauges.end()));
  EXPECT_GT(gauges[2], 30) << "intermediate values between 30 and 59";
}

TEST(SpacesStep, AbortAtAnyCheckPointLeavesTheFile) {
  // AbortState set as the gauge reaches a check point's value: the next pass
  // makes one step, the check point after it leaves the file.
  const std::pair<int, int> cases[] = {{30, 60}, {60, 79}, {79, 82}, {82, 88},
                                       {88, 90}, {90, 91}, {94, 96}, {98, 99}};
  for (const auto& [abortGauge, nextCheckPoint] : cases) {
    SCOPED_TRACE(abortGauge);
    RecordingHost host;
    host.abortAtGauge(abortGauge, AbortState::AbortRun);
    Progress progress(host);
    progress.assumeGauge(6);
    // The text holds blank runs, an anchor and a tag, so every kAnchors pass from 90 to 99 has
    // work to do before the abort.
    std::string text = "a  <A>b</A> <i>";
    EXPECT_EQ(SpacesStep(text, Options(kAnchors), progress), StepOutcome::Left);
    const std::vector<int> gauges = Distinct(host.gauges);
    EXPECT_EQ(std::count(gauges.begin(), gauges.end(), nextCheckPoint), 0);
    EXPECT_LT(gauges.back(), nextCheckPoint);
  }
}

TEST(Differential, SpacesStepAgrees) {
  std::mt19937 rng(37);
  // The fixed seed 37 makes each of the 8000 rounds reproducible. The fast step and the variant
  // reading the original must both match the reference step under the same abort script.
  for (int round = 0; round < 8000; ++round) {
    const std::string input = RandomText(rng, 80);
    const unsigned bits = std::uniform_int_distribution<unsigned>(0, 255)(rng);
    const TransformOptions options = OptionsFromBits(bits);
    // A fresh abort script is drawn each round, and the very same script drives the fast run, the
    // reference run and the from-original run.
    const AbortScript script = RandomAbort(rng);
    const Outcome fast = Execute(
        [&](std::string& t, Progress& p) { return SpacesStep(t, options, p); }, input, 6, script);
    const Outcome slow =
        Execute([&](std::string& t, Progress& p) { return reference::SpacesStep(t, options, p); },
                input, 6, script);
    ExpectSame(fast, slow, input, Describe(bits));
    const Outcome fromOriginal =
        Execute(FromOriginal([&](std::string_view o, std::string& t, Progress& p) {
                  return SpacesStepFrom(o, t, options, p);
                }),
                input, 6, script);
    ExpectSame(fromOriginal, slow, input, Describe(bits) + " from the original");
    // The flagged run is compared against the reference only for scripts with zero reads.
    if (script.reads == 0) {
      const Outcome flagged =
          Execute([&](std::string& t, Progress& p) { return SpacesStep(t, options, p); }, input, 6,
                  script, 0, true);
      ExpectSame(flagged, slow, input, Describe(bits) + " with a flag");
    }
  }
}

}  // namespace
}  // namespace trelvik
