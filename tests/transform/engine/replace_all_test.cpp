// The guarded find-and-replace: single passes, region tests, gauge, abort;
// and against the literal replacement on seeded random searches,
// replacements and texts full of delimiters that the replacements can
// create and destroy, with random aborts.

#include "transform/engine/replace_all.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "differential_support.h"
#include "reference/reference_replace_all.h"
#include "support/recording_host.h"

namespace trelvik {
namespace {

using testing::AbortScript;
using testing::Distinct;
using testing::Execute;
using testing::ExpectSame;
using testing::Outcome;
using testing::Printable;
using testing::RandomAbort;
using testing::RandomText;
using testing::RecordingHost;

// One row of the table of passes: the text, the search and replacement, whether searching resumes
// behind each replacement, which regions are guarded, and the text the pass must leave; name
// becomes the test's name.
struct PassCase {
  const char* name;
  std::string text;
  std::string search;
  std::string replacement;
  // When false, the inserted replacement is searched again, so five blanks become one in
  // BlankRunsCollapse; when true, searching resumes behind it, which is why "A>" -> "A> " ends
  // instead of matching its own output forever.
  bool continueAfterReplacement;
  ReplaceProtection protection;
  std::string expected;
};

// The first field guards comments and the second guards pre blocks, as CommentProtects and
// PreProtectsBothOpenerForms show.
constexpr ReplaceProtection kOff{false, false};
constexpr ReplaceProtection kComments{true, false};
constexpr ReplaceProtection kPre{false, true};

// The table is built once in a function-local static, so ValuesIn and the naming lambda read the
// same vector.
const std::vector<PassCase>& PassCases() {
  static const std::vector<PassCase> cases = {
      {"EmptyText", "", "  ", " ", false, kOff, ""},
      {"BlankRunsCollapse", "a     b  c d", "  ", " ", false, kOff, "a b c d"},
      {"LongRunCollapses", "x" + std::string(1000, ' ') + "y", "  ", " ", false, kOff, "x y"},
      {"ReplacementHoldingSearchDoesNotLoop", "<A>x</A>y", "A>", "A> ", true, kOff, "<A> x</A> y"},
      {"CaseSensitive", "<a><A>", "A>", "A> ", true, kOff, "<a><A> "},
      {"TabRemovalMakesCloser", "<!--x-\t->\xE4", "\t", "", false, kOff, "<!--x-->\xE4"},
      {"CommentProtects", "\xE4<!-- \xE4 -->\xE4", "\xE4", "&auml;", true, kComments,
       "&auml;<!-- \xE4 -->&auml;"},
      {"UmlautRightBeforeCloserStays", "<!--\xE4-->\xE4", "\xE4", "&auml;", true, kComments,
       "<!--\xE4-->&auml;"},
      {"MatchOnCloserEndIsInside", "<!-- x --> y", "> ", ">", true, kComments, "<!-- x --> y"},
      {"UnclosedCommentProtectsRest", "a b<!-- c d e", " ", "_", true, kComments, "a_b<!-- c d e"},
      {"CommentOpenerClosedByArrowInsideOpenerDoesNotClose", "<!-->a", "a", "b", true, kComments,
       "<!-->a"},
      {"CommentsDoNotNest", "<!-- <!-- --> x --> x", "x", "y", true, kComments,
       "<!-- <!-- --> y --> y"},
      {"PreProtectsBothOpenerForms", "\xFC<pre>\xFC</PRE>\xFC<PRE class=x>\xFC</pre>\xFC", "\xFC",
       "&uuml;", true, kPre, "&uuml;<pre>\xFC</PRE>&uuml;<PRE class=x>\xFC</pre>&uuml;"},
      {"BlankAfterPreOpenerIsInside", "<PRE> x", "> ", ">", true, kPre, "<PRE> x"},
      {"PreOpenerNeedsBlankOrBracket", "<PRE\tx>a a</PRE>", " ", "", true, kPre,
       "<PRE\tx>aa</PRE>"},
      {"PreOpenerStraddlingMatch", "<pre a</pre> a", " ", "", false, kPre, "<pre a</pre>a"},
      {"CommentCheckedOnlyWhenAsked", "<!-- \xE4 --><pre>\xE4</pre>", "\xE4", "&auml;", true,
       kComments, "<!-- \xE4 --><pre>&auml;</pre>"},
      {"BothOffReplacesEverywhere", "<!--\t--><pre>\t</pre>", "\t", "", false, kOff,
       "<!----><pre></pre>"},
      {"ProtectedTabsOnlyEndsPass",
       "<!--\t\t--><pre>\t</pre>",
       "\t",
       "",
       false,
       {true, true},
       "<!--\t\t--><pre>\t</pre>"},
      {"ReplacementCreatesOpener", "<!\t-- a", "\t", "", false, kComments, "<!-- a"},
      {"ReplacementCreatesOpenerThenProtects", "<!\t-- \t", "\t", "", false, kComments, "<!-- \t"},
  };
  return cases;
}

class ReplacePass : public ::testing::TestWithParam<PassCase> {};

TEST_P(ReplacePass, GivesExpectedText) {
  const PassCase& c = GetParam();
  RecordingHost host;
  Progress progress(host);
  std::string text = c.text;
  // kNoGaugeTarget asks for no gauge at all; the check of host.gauges below holds the pass to
  // that.
  ReplaceAllInModified(text, c.search, c.replacement, kNoGaugeTarget, c.continueAfterReplacement,
                       c.protection, progress);
  EXPECT_EQ(text, c.expected);
  EXPECT_TRUE(host.gauges.empty());
}

// The lambda names each instance after its row, so every name must be unique and made only of
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, ReplacePass, ::testing::ValuesIn(PassCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct RegionCase {
  const char* text;
  std::size_t position;
  bool inComment;
  bool inPre;
};

// A position counts as inside only behind a complete opener and up to the end of its closer:
// "<pre>x</pre>y" is inside at 11, on the closing tag, and outside at 12.
TEST(RegionTests, AnswerForPositions) {
  const RegionCase cases[] = {
      {"abc", 1, false, false},
      {"<!--abc", 4, true, false},
      {"<!--abc", 0, false, false},   // the opener itself starts at p
      {"<!--abc", 2, true, false},    // an opener reaching past p
      {"<!--a-->b", 7, true, false},  // the closer is not complete before p
      {"<!--a-->b", 8, false, false},
      {"<!-->b", 5, true, false},  // the closer is searched from opener + 4
      {"<!--->b", 6, true, false},
      {"<!---->b", 7, false, false},
      {"<pre>x</pre>y", 5, false, true},
      {"<pre>x</pre>y", 11, false, true},
      {"<pre>x</pre>y", 12, false, false},
      {"<PrE x", 3, false, true},
      {"<pre\nx", 5, false, false},
      {"<pre", 4, false, false},  // no blank or '>' after the name
      {"<pre>", 4, false, true},
      {"<pre></pre><PRE >a", 17, false, true},
  };
  for (const RegionCase& c : cases) {
    // All positions share one test, so the trace tells which text and position failed.
    SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.position));
    EXPECT_EQ(IsInComment(c.text, c.position), c.inComment);
    EXPECT_EQ(IsInPreBlock(c.text, c.position), c.inPre);
  }
}

TEST(ReplaceGauge, MovesTowardsTargetAndEndsThere) {
  RecordingHost host;
  Progress progress(host);
  progress.setGauge(30);
  // Tabs at 0, 10, 20 of a 40-byte text: positions over the shrinking length.
  std::string text =
      "\t" + std::string(9, 'x') + "\t" + std::string(9, 'x') + "\t" + std::string(19, 'x');
  // Gauge starts at 30 and ends at 59, a span of 29 that the match positions divide up; removing
  // three tabs from 40 bytes leaves 37 x.
  ReplaceAllInModified(text, "\t", "", 59, false, kOff, progress);
  EXPECT_EQ(text, std::string(37, 'x'));
  // Steps: p=0 (L=39) -> 30; p=9 (L=38) -> 30+trunc(29*9/38)=36; p=18 (L=37) -> 44; end -> 59.
  EXPECT_EQ(Distinct(host.gauges), (std::vector<int>{30, 36, 44, 59}));
}

// An empty text has no match, so the gauge goes from its start of 6 to the target of 29 with
// nothing between.
TEST(ReplaceGauge, EmptyTextGoesStraightToTarget) {
  RecordingHost host;
  Progress progress(host);
  progress.setGauge(6);
  std::string text;
  ReplaceAllInModified(text, "\t", "", 29, false, kOff, progress);
  EXPECT_EQ(Distinct(host.gauges), (std::vector<int>{6, 29}));
}

TEST(ReplaceGauge, TextEmptiedByThePassCountsAsComplete) {
  RecordingHost host;
  Progress progress(host);
  progress.setGauge(6);
  std::string text = "\t";
  // The only step leaves a text of length zero, and the gauge shows just the start and the target.
  ReplaceAllInModified(text, "\t", "", 29, false, kOff, progress);
  EXPECT_EQ(text, "");
  EXPECT_EQ(Distinct(host.gauges), (std::vector<int>{6, 29}));
}

// Sets AbortState once abortState() has been read a given number of times:
// the pass reads it after every step.
class AbortAfterReads : public RecordingHost {
 public:
  // The first reads-1 reads answer GoOn and every later read answers state; count_ is mutable
  // because abortState is const.
  AbortAfterReads(int reads, AbortState state) : reads_(reads), state_(state) {}
  AbortState abortState() const override { return ++count_ >= reads_ ? state_ : AbortState::GoOn; }

 private:
  int reads_;
  AbortState state_;
  mutable int count_ = 0;
};

// With reads 2, the first tab's step reads GoOn and the second tab's step reads the abort, so two
// of the three tabs go and the pass ends with the third in place, for both abort kinds.
TEST(ReplaceAbort, EndsPassAfterTheStepInWhichItWasSeen) {
  for (AbortState state : {AbortState::SkipFile, AbortState::AbortRun}) {
    AbortAfterReads host(2, state);
    Progress progress(host);
    std::string text = "a\tb\tc\td";
    ReplaceAllInModified(text, "\t", "", kNoGaugeTarget, false, kOff, progress);
    EXPECT_EQ(text, "abc\td") << "two steps made, their replacements kept";
  }
}

// The abort is read only after a step, so one tab goes: the match at 1 over length 2 gives
// 30+trunc(29*1/2)=44, and the aborted pass never moves the gauge on to 59.
TEST(ReplaceAbort, SetBeforeThePassStillMakesOneStep) {
  RecordingHost host;
  host.setAbortState(AbortState::AbortRun);
  Progress progress(host);
  progress.setGauge(30);
  std::string text = "x\t\t";
  ReplaceAllInModified(text, "\t", "", 59, false, kOff, progress);
  EXPECT_EQ(text, "x\t");
  EXPECT_EQ(Distinct(host.gauges), (std::vector<int>{30, 44}));
}

// Arbitrary search and replacement texts over delimiter bytes, so that
// replacements make and break openers and closers, and matches straddle the
// bytes just inserted.
TEST(ReplaceDifferential, SinglePassesAgree) {
  // A fixed seed makes every failing round reproducible.
  std::mt19937 rng(23);
  // The alphabet holds the pieces of comment openers and closers, blanks, a tab, and the letters
  // of pre in mixed case, so random strings keep forming and breaking delimiters.
  const std::string bytes = "<!->- a\tpRe/";
  // Draws a length between minSize and maxSize, then that many bytes of the alphabet.
  auto randomString = [&](int minSize, int maxSize) {
    std::string s;
    for (int n = std::uniform_int_distribution<int>(minSize, maxSize)(rng); n > 0; --n)
      s += bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string search = randomString(1, 4);
    std::string input = RandomText(rng, 25) + randomString(0, 12);
    // Runs of the search text, for the collapse of runs.
    for (int n = std::uniform_int_distribution<int>(0, 6)(rng); n > 0; --n) input += search;
    input += RandomText(rng, 4) + randomString(0, 6);
    const bool cont = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    // Without continuing, only shrinking replacements end (as in the callers);
    // a replacement that begins the search text collapses runs.
    std::string replacement =
        cont ? randomString(0, 5) : randomString(0, static_cast<int>(search.size()) - 1);
    // One round in three uses a proper prefix of the search: a search of two blanks with a
    // one-blank replacement shrinks a run of four blanks to one.
    if (!cont && round % 3 == 0)
      replacement =
          search.substr(0, std::uniform_int_distribution<std::size_t>(0, search.size() - 1)(rng));
    const int target = std::uniform_int_distribution<int>(0, 2)(rng) == 0
                           ? kNoGaugeTarget
                           : std::uniform_int_distribution<int>(31, 99)(rng);
    // Every four rounds cover all four protections: 0 none, 1 comments, 2 pre, 3 both, the number
    // printed as protect in the message.
    const ReplaceProtection protection{round % 2 == 1, (round / 2) % 2 == 1};
    // Both runs get the same script, so their aborts fall at the same reads.
    const AbortScript script = RandomAbort(rng);
    // Adapts either function to the step Execute runs; function is copied into the inner lambda
    // because the outer lambda's parameter is gone once it returns, and the step reports Done
    // whatever the pass did.
    auto pass = [&](auto function) {
      return [&, function](std::string& text, Progress& progress) {
        function(text, search, replacement, target, cont, protection, progress);
        return StepOutcome::Done;
      };
    };
    const Outcome fast = Execute(pass(&ReplaceAllInModified), input, 30, script);
    const Outcome slow = Execute(pass(&reference::ReplaceAllInModified), input, 30, script);
    ExpectSame(fast, slow, input,
               "search '" + Printable(search) + "' -> '" + Printable(replacement) + "' cont " +
                   std::to_string(cont) + " protect " + std::to_string(round % 4));
  }
}

// A replacement, then a protected match, then a further match right behind
// it: the gauge must use the later match's position (a collapsing run once
// kept the protected one).
TEST(ReplaceDifferential, RunBehindAProtectedMatch) {
  // The closer "-->" ends in a '>' that counts as inside the comment, and two more '>' stand right
  // behind it; "x>" gives the earlier replacement.
  const std::string input = "x>" + std::string(40, 'y') + "<!---->>>" + std::string(20, 'z');
  auto pass = [](auto function) {
    return [function](std::string& text, Progress& progress) {
      function(text, ">", "", 90, false, ReplaceProtection{true, false}, progress);
      return StepOutcome::Done;
    };
  };
  // An empty script: no abort in either run.
  const Outcome fast = Execute(pass(&ReplaceAllInModified), input, 30, {});
  const Outcome slow = Execute(pass(&reference::ReplaceAllInModified), input, 30, {});
  // The pass removes the first '>' and the two behind the closer, and keeps the closer whole.
  EXPECT_EQ(slow.text, "x" + std::string(40, 'y') + "<!---->" + std::string(20, 'z'));
  ExpectSame(fast, slow, input, "run behind a protected match");
}

}  // namespace
}  // namespace trelvik
