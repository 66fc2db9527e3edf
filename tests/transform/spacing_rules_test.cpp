// The tag spacing rules of modes 1 and 2 after the conversion pass; and
// against their literal twin on seeded random texts under every option
// combination, with long runs of blanks across the scan's windows and an
// abort at every read of AbortState (there with the spaces step too).

#include <gtest/gtest.h>

#include <iterator>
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
using testing::OptionsFromBits;
using testing::Outcome;
using testing::RandomAbort;
using testing::RandomText;
using testing::RecordingHost;
using testing::ScriptedHost;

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

// AbortState found set at each read of AbortState in turn (the n-th read of
// a whole step, for every n up to the last): the step is left at the same
// check point as the passes one by one, with the same gauge values, and
// never ends Done.
TEST(Differential, AbortAtEveryReadAgrees) {
  std::mt19937 rng(43);
  // Blanks at tag edges and anchors, and a PRE opener that a blank put in
  // front of an anchor would complete.
  const std::string blanks[] = {" ",    "  ", "   ", "> ",     " <",    "> <",
                                ">  <", "a>", "<A",  "<pre<a", "<PrE<A"};
  auto blankHeavy = [&] {
    std::string text;
    for (int n = std::uniform_int_distribution<int>(0, 14)(rng); n > 0; --n)
      text +=
          std::uniform_int_distribution<int>(0, 1)(rng) == 0
              ? RandomText(rng, 2)
              : blanks[std::uniform_int_distribution<std::size_t>(0, std::size(blanks) - 1)(rng)];
    return text;
  };
  using Step = StepOutcome (*)(std::string&, const TransformOptions&, Progress&);
  const std::pair<Step, Step> steps[] = {
      {&SpacesStep, &reference::SpacesStep},
      {&RestructureSpacingRules, &reference::RestructureSpacingRules}};
  for (int round = 0; round < 1000; ++round) {
    const std::string input = blankHeavy();
    const unsigned bits = std::uniform_int_distribution<unsigned>(0, 255)(rng);
    const TransformOptions options = OptionsFromBits(bits);
    for (const auto& [fastStep, slowStep] : steps) {
      auto fast = [&](std::string& t, Progress& p) { return fastStep(t, options, p); };
      auto slow = [&](std::string& t, Progress& p) { return slowStep(t, options, p); };
      // The reads of a whole run: the n-th read is the last one that can stop it.
      struct CountingHost : ScriptedHost {
        using ScriptedHost::ScriptedHost;
        AbortState abortState() const override {
          ++reads;
          return ScriptedHost::abortState();
        }
        mutable int reads = 0;
      } counting(0, -1, AbortState::GoOn);
      {
        Progress progress(counting);
        std::string text = input;
        slowStep(text, options, progress);
      }
      for (int n = 1; n <= counting.reads; ++n) {
        const AbortScript script{.reads = n,
                                 .state = n % 2 ? AbortState::SkipFile : AbortState::AbortRun};
        ExpectSame(Execute(fast, input, 6, script), Execute(slow, input, 6, script), input,
                   Describe(bits) + " abort at read " + std::to_string(n));
      }
    }
  }
}

TEST(Differential, SpacingRulesAgree) {
  std::mt19937 rng(41);
  for (int round = 0; round < 8000; ++round) {
    const std::string input = RandomText(rng, 80);
    const unsigned bits = std::uniform_int_distribution<unsigned>(0, 255)(rng);
    const TransformOptions options = OptionsFromBits(bits);
    const AbortScript script = RandomAbort(rng);
    const Outcome fast =
        Execute([&](std::string& t, Progress& p) { return RestructureSpacingRules(t, options, p); },
                input, 76, script);
    const Outcome slow =
        Execute([&](std::string& t,
                    Progress& p) { return reference::RestructureSpacingRules(t, options, p); },
                input, 76, script);
    ExpectSame(fast, slow, input, Describe(bits));
    if (script.reads == 0) {
      const Outcome flagged = Execute(
          [&](std::string& t, Progress& p) { return RestructureSpacingRules(t, options, p); },
          input, 76, script, 0, true);
      ExpectSame(flagged, slow, input, Describe(bits) + " with a flag");
    }
  }
}

// Runs of blanks of any length up to 70 between tags' edges, anchor
// letters and region openers and closers, shifted across the 64-byte
// windows in which the scan of the tag blank rows finds them.
TEST(Differential, SpacingRulesAgreeOnLongRuns) {
  const std::vector<std::string> edges = {">",     "<",      "A>",   "a>",   "<A", "<a",
                                          "<pre>", "</pre>", "<!--", "-->",  "x",  ".",
                                          "\r\n",  "<pre",   "><",   "A><A", "b>", "<b"};
  std::mt19937 rng(43);
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  for (int round = 0; round < 3000; ++round) {
    std::string input(below(64), 'x');
    for (std::size_t k = below(10); k > 0; --k) {
      input += edges[below(edges.size())];
      input += std::string(below(71), ' ');
    }
    input += edges[below(edges.size())];
    const unsigned bits = static_cast<unsigned>(below(256));
    const TransformOptions options = OptionsFromBits(bits);
    const AbortScript script = round % 4 == 0 ? RandomAbort(rng) : AbortScript{};
    const Outcome fast =
        Execute([&](std::string& t, Progress& p) { return RestructureSpacingRules(t, options, p); },
                input, 76, script);
    const Outcome slow =
        Execute([&](std::string& t,
                    Progress& p) { return reference::RestructureSpacingRules(t, options, p); },
                input, 76, script);
    ExpectSame(fast, slow, input, Describe(bits));
    const Outcome spaces = Execute(
        [&](std::string& t, Progress& p) { return SpacesStep(t, options, p); }, input, 6, script);
    const Outcome spacesSlow =
        Execute([&](std::string& t, Progress& p) { return reference::SpacesStep(t, options, p); },
                input, 6, script);
    ExpectSame(spaces, spacesSlow, input, Describe(bits) + " spaces");
  }
}

}  // namespace
}  // namespace trelvik
