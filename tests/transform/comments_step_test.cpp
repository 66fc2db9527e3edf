// Comment and DOCTYPE removal: the scanner's cases, its messages and gauge,
// checked against the literal scanner; a long file with an unclosed opener.

#include <gtest/gtest.h>

#include <string>

#include "reference/reference_comments.h"
#include "support/option_letters.h"
#include "support/recording_host.h"
#include "transform/operations.h"

namespace trelvik {
namespace {

using testing::Distinct;
using testing::RecordingHost;

// Every message of a step must name this path; Run checks it.
const char kPath[] = "/tmp/seite.htm";

struct CommentRun {
  std::string text;
  StepOutcome outcome;
  std::vector<int> gauges;
  std::vector<MessageId> messages;
};

// Runs a step on its own copy of the text, which the step edits in place, with the gauge assumed
// at 6 first; messages are kept as ids in order after each is checked to contain kPath.
template <typename Step>
CommentRun Run(std::string text, const TransformOptions& options, Step step) {
  RecordingHost host;
  Progress progress(host);
  progress.assumeGauge(6);
  CommentRun run;
  run.outcome = step(text, options, progress, kPath);
  run.text = std::move(text);
  run.gauges = Distinct(host.gauges);
  for (const Message& m : host.messages) {
    EXPECT_NE(m.text.find(kPath), std::string::npos);
    run.messages.push_back(m.id);
  }
  return run;
}

CommentRun Fast(std::string text, const TransformOptions& options) {
  return Run(std::move(text), options, CommentsStep);
}
CommentRun Literal(std::string text, const TransformOptions& options) {
  return Run(std::move(text), options, reference::Comments);
}

// s: keep "<!--#" comments, d: remove the DOCTYPE declaration.
TransformOptions Opts(std::string_view letters) { return testing::OptionLetters(letters); }

constexpr MessageId kComment = MessageId::UnclosedComment;
constexpr MessageId kDeclaration = MessageId::UnclosedDeclaration;

struct CommentCase {
  const char* name;
  const char* options;
  std::string input;
  std::string expected;
  std::vector<MessageId> messages;
};

// Cases shared by both scanners, with the message ids expected in order. NoSearchBehindTheRemoval:
// removing "<!-- x -->" joins '<' and "!-- y -->" into a new opener that stays, because scanning
// resumes after the removal point. UnclosedStopsLaterOnes: after an unclosed opener nothing more
// is removed, yet each later opener still brings a message.
const CommentCase kCases[] = {
    {"Removed", "", "a<!-- x -->b", "ab", {}},
    {"AdjacentComments", "", "<!-- a --><!-- b -->", "", {}},
    {"LineKeepsIndentAndBreak", "", "<p>\r\n  <!-- c -->\r\n</p>", "<p>\r\n  \r\n</p>", {}},
    {"NoNesting", "", "<!-- a <!-- b --> c -->", " c -->", {}},
    {"OpenerCloserOverlap", "", "a<!-->b", "ab", {}},
    {"SsiKept", "s", "<!--#include file=x --><!-- y -->z", "<!--#include file=x -->z", {}},
    {"SsiRemoved", "", "<!--#include file=x --><!-- y -->z", "z", {}},
    {"SsiTooShortAtEnd", "s", "x<!--", "x<!--", {kComment}},
    {"DoctypeKept", "", "<!DOCTYPE html><!doctype x>a<!-- -->", "<!DOCTYPE html><!doctype x>a", {}},
    {"DoctypeRemoved", "d", "<!DOCTYPE html>a<!doctype x>b", "ab", {}},
    {"DoctypeEndsAtFirstGreater", "d", "<!DOCTYPE html a<!-- -->b", "b", {}},
    {"DoctypeUnclosed",
     "d",
     "<!DOCTYPE html a<!-- x",
     "<!DOCTYPE html a<!-- x",
     {kDeclaration, kComment}},
    {"ShortDoctypeIsComment", "", "<!DOCTYP>x-->y", "y", {}},
    {"ConditionalToNextCloser", "", "<![if !IE]>x<!-- y -->z", "z", {}},
    {"ConditionalUnclosed", "", "<![if !IE]>x", "<![if !IE]>x", {kComment}},
    {"CommentAtTheVeryEnd", "", "a<!-- b -->", "a", {}},
    {"UnclosedStopsLaterOnes",
     "",
     "<!-- a -->b<!-- c<!-- d",
     "b<!-- c<!-- d",
     {kComment, kComment}},
    {"CloserWithoutOpenerStays", "", "a -->b", "a -->b", {}},
    {"CommentInsidePre", "", "<pre><!-- x --></pre>", "<pre></pre>", {}},
    {"NoSearchBehindTheRemoval", "", "<<!-- x -->!-- y -->z", "<!-- y -->z", {}},
};

class CommentCases : public ::testing::TestWithParam<CommentCase> {};

// The literal scanner's outcome goes unchecked; its gauge values must match the fast one's.
TEST_P(CommentCases, FastAndLiteralScannerAgree) {
  const CommentCase& c = GetParam();
  CommentRun fast = Fast(c.input, Opts(c.options));
  EXPECT_EQ(fast.text, c.expected);
  EXPECT_EQ(fast.messages, c.messages);
  EXPECT_EQ(fast.outcome, StepOutcome::Done);
  CommentRun literal = Literal(c.input, Opts(c.options));
  EXPECT_EQ(literal.text, c.expected);
  EXPECT_EQ(literal.messages, c.messages);
  EXPECT_EQ(literal.gauges, fast.gauges);
}

INSTANTIATE_TEST_SUITE_P(Scanner, CommentCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommentsStepGauge, FollowsThePositionOfEachRemoval) {
  // Removals at 1 of the 12 characters left, then at 2 of 2.
  EXPECT_EQ(Fast("a<!-- x -->b<!-- y -->", Opts("")).gauges, (std::vector<int>{13, 100}));
  // The expected values fit 6 + 94 × position / length left, truncated: 1 of 12 gives 13, 2 of 2
  // gives 100, and here 2 of the 4 bytes of "abcd" gives 53.
  EXPECT_EQ(Fast("ab<!-- x -->cd", Opts("")).gauges, (std::vector<int>{53}));
  // A text emptied by the last removal counts as complete.
  EXPECT_EQ(Fast("<!-- x -->", Opts("")).gauges, (std::vector<int>{100}));
  // Without a removal the gauge is never set.
  EXPECT_TRUE(Fast("no comments", Opts("")).gauges.empty());
}

TEST(CommentsStepAbort, CheckPointAfterTheScanLeavesTheFile) {
  RecordingHost host;
  // SkipFile is requested before the step starts, so the check after the scan returns Left even
  // though a comment was found.
  host.setAbortState(AbortState::SkipFile);
  Progress progress(host);
  std::string text = "a<!-- x -->b";
  EXPECT_EQ(CommentsStep(text, Opts(""), progress, kPath), StepOutcome::Left);
}

TEST(CommentsStepLinear, UnclosedOpenerBeforeManyOthers) {
  // An unclosed "<!--" at the start of a long text followed by many openers:
  // each brings its message, and the text stays as it is. A scanner that
  // searched the whole rest for every opener would take hours here.
  std::string text = "<!--";
  std::string doctypes = "<!DOCTYPE x";
  const std::string filler(200, 'f');
  // Each "<!x" opens a comment that never closes; with the first "<!--" that makes 20001 unclosed
  // openers, hence 20001 messages.
  for (int i = 0; i < 20000; ++i) {
    text += filler + "<!x";
    doctypes += filler + "<!DOCTYPE x";
  }
  // The 4 MiB tail holds no '-' or '>', so every search for a closer runs to the end of the text.
  text += std::string(4 * 1024 * 1024, 'e');
  doctypes += std::string(4 * 1024 * 1024, 'e');
  CommentRun comments = Fast(text, Opts(""));
  EXPECT_EQ(comments.text, text);
  EXPECT_EQ(comments.messages.size(), 20001u);
  CommentRun declarations = Fast(doctypes, Opts("d"));
  EXPECT_EQ(declarations.text, doctypes);
  EXPECT_EQ(declarations.messages.size(), 20001u);
  // With d the first "<!DOCTYPE x" reports an unclosed declaration first.
  EXPECT_EQ(declarations.messages.front(), kDeclaration);
}

}  // namespace
}  // namespace trelvik
