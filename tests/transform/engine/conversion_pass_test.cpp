// The conversion pass of restructuring: the rules of modes 1 and 2 on the
// cases that show them, each run whole and in tiny blocks and checked against
// the literal pass; the tag limit; abort; the gauge.

#include "transform/engine/conversion_pass.h"

#include <gtest/gtest.h>

#include <string>

#include "support/option_letters.h"
#include "support/pass_fixture.h"

namespace trelvik {
namespace {

using testing::PassRun;
using testing::RunPass;
using testing::RunReferencePass;
using Status = ConversionPass::Status;

// Turns option letters into TransformOptions. The expected texts below show what they do: "t"
// drops tabs, "c" and "p" keep comments and PRE blocks as written, "2" indents, "l" ends indented
// lines with LF alone instead of CR LF, and "b" removes extra blanks.
TransformOptions Opts(std::string_view letters) { return testing::OptionLetters(letters); }

// One rule case. Its name also becomes the test name, so every name must be unique and made only
// of letters and digits.
struct PassCase {
  const char* name;
  const char* options;
  std::string input;
  std::string expected;
};

// Each expected text has to come out of the fast pass run whole, the same pass fed in blocks of 1,
// 2, 3 and 7 bytes, and the literal pass. For example, "b" turns "a  \r\n b" into "a b": the
// second blank is dropped, the break becomes a blank that the first blank swallows, and the blank
// after the break goes too.
const PassCase kCases[] = {
    // Line breaks, blanks, tabs.
    {"LineBreakBecomesBlank", "", "a\r\nb", "a b"},
    {"TextWithoutBreaksUnchanged", "", "a  b\tc <b>x</b>", "a  b\tc <b>x</b>"},
    {"BlankBeforeBreakSwallowsIt", "b", "a  \r\n b", "a b"},
    {"BlankWrittenForBreakIsNoPrecedingBlank", "b", "a\r\n  b", "a  b"},
    {"LoneCarriageReturnDropped", "", "a\rb\r", "ab"},
    {"TabsDropped", "t", "a\tb<a\thref>", "ab<ahref>"},
    {"TabsKeptWithoutOption", "b", "a \t b", "a \t b"},
    {"BreakInsideTagBecomesBlank", "", "<a\r\nhref=x>", "<a href=x>"},
    // Anchors.
    {"BlanksBehindAnchorOpenDropped", "b", "<A HREF=x>   Link</A>", "<A HREF=x>Link</A>"},
    {"AnyTagStartingWithA", "b", "<ABBR>  x", "<ABBR>x"},
    {"BreakBehindAnchorOpen", "b", "<a href=x> \r\n y", "<a href=x>  y"},
    {"BlanksBetweenTags", "b", "<B> <I>|<B>  <I>|<B>\r\n <I>", "<B> <I>|<B> <I>|<B>  <I>"},
    // Unfinished tags.
    {"NewTagDropsUnfinishedOne", "", "x < y <b>z</b>", "x <b>z</b>"},
    {"UnfinishedTagAtEndDropped", "", "text <b", "text "},
    // Comments.
    {"ProtectedCommentKeepsBreaks", "c", "<!-- a\r\nb -->\r\n", "<!-- a\r\nb --> "},
    {"UnprotectedCommentIsText", "", "<!-- a\r\nb -->", "<!-- a b -->"},
    {"ThreeDashesCloseAtOnce", "c", "<!--->a\r\nb", "<!--->a b"},
    {"OpenerDashDoesNotClose", "c", "<!-->a\r\nb-->c\r\n", "<!-->a\r\nb-->c "},
    {"CommentWindowCrossesBreak", "c", "<!-- -\r\n-> --\r\n>\r\n", "<!-- -\r\n-> --\r\n>\r\n"},
    {"CommentOpenToTheEnd", "c", "<!-- a\r\n\tb  ", "<!-- a\r\n\tb  "},
    // PRE elements.
    {"ProtectedPre", "pbt", "<pre>a\r\n\t  b</Pre>\r\n", "<pre>a\r\n\t  b</Pre> "},
    {"PreOpenerWithBlank", "p", "<PRE class=x>a\r\nb</pre>", "<PRE class=x>a\r\nb</pre>"},
    {"PreFollowedByBreakIsNoOpener", "p", "<PRE\r\nx>a\r\nb", "<PRE x>a b"},
    {"PreWithoutOptionIsText", "", "<pre>a\r\nb</pre>", "<pre>a b</pre>"},
    {"NoPreOpenerInsideUnprotectedComment", "p", "<!-- <pre>a\r\nb --> <pre>c\r\nd</pre>",
     "<!-- <pre>a b --> <pre>c\r\nd</pre>"},
    // NUL bytes take a place in the windows but add nothing.
    {"NulAddsNothing", "", std::string("a\0b<x\0y>", 8), "ab<xy>"},
    {"NulBreaksCommentCloser", "c", std::string("<!-- --\0> -->\r\n", 15), "<!-- --> --> "},
    {"NulBreaksPreCloser", "p", std::string("<PRE></P\0RE>a\r\nb</PRE>c\r\n", 25),
     "<PRE></PRE>a\r\nb</PRE>c "},
    {"NulInOpener", "c", std::string("<!\0-- a\r\n-->", 12), "<!-- a\r\n-->"},
    {"NulIsNoBlank", "b", std::string("a \0 b", 5), "a  b"},
    // Mode 2: structuring and indentation.
    {"IndentNested", "2", "<HTML><BODY><P>Text</P></BODY></HTML>",
     "<HTML>\r\n  <BODY>\r\n    <P>Text\r\n    </P>\r\n  </BODY>\r\n</HTML>"},
    {"IndentLineFeed", "2l", "<a><b>x</b></a>", "<a>\n  <b>x\n  </b>\n</a>"},
    {"IndentBreakBecomesBlankAtLineEnd", "2", "<B>\r\n</B>", "<B> \r\n</B>"},
    {"IndentBrKeepsLevel", "2", "<br><BR><BR/><x>", "<br>\r\n<BR>\r\n<BR/>\r\n  <x>"},
    {"IndentBrWithAttributesOpens", "2", "<BR CLEAR=ALL><x>", "<BR CLEAR=ALL>\r\n  <x>"},
    {"IndentEmptyTagsKeepLevel", "2", "<p><IMG SRC=x><META NAME=y><!DOCTYPE HTML><x>",
     "<p>\r\n  <IMG SRC=x>\r\n  <META NAME=y>\r\n  <!DOCTYPE HTML>\r\n  <x>"},
    {"IndentFrame", "2", "<FRAME SRC=a><x>|<FRAME><x>",
     "<FRAME SRC=a>\r\n<x>|\r\n  <FRAME>\r\n    <x>"},
    {"IndentObjectLowersLevel", "2", "<OBJECT></OBJECT><x><y>",
     "<OBJECT>\r\n</OBJECT>\r\n<x>\r\n<y>"},
    {"IndentClosingTagFirst", "2", "</x><y>", "\r\n</x>\r\n<y>"},
    {"IndentLeadingBreak", "2", "\r\n<x>", " \r\n<x>"},
    {"IndentKeepsPreOnTagLine", "2p", "<TD><PRE>a\r\nb</PRE></TD>",
     "<TD><PRE>a\r\nb</PRE>\r\n</TD>"},
    {"IndentPreWithoutOption", "2", "<TD><PRE>a\r\nb</PRE></TD>",
     "<TD>\r\n  <PRE>a b\r\n  </PRE>\r\n</TD>"},
    {"IndentCommentFollowsText", "2", "<p>x<!-- <b> -->", "<p>x<!-- \r\n  <b> -->"},
    {"IndentProtectedComment", "2c", "<p>x<!-- <b> -->", "<p>x<!-- <b> -->"},
};

class PassCases : public ::testing::TestWithParam<PassCase> {};

// The one-byte blocks split every opener, closer and CR LF pair across calls, so the pass has to
// carry partial windows between blocks. Gauges are checked as well, because splitting must not
// change how progress is reported.
TEST_P(PassCases, WholeSplitAndLiteralAgree) {
  const PassCase& c = GetParam();
  const TransformOptions options = Opts(c.options);
  PassRun whole = RunPass(c.input, options);
  EXPECT_EQ(whole.text, c.expected);
  EXPECT_EQ(whole.status, Status::Done);
  PassRun literal = RunReferencePass(c.input, options);
  EXPECT_EQ(literal.text, c.expected);
  EXPECT_EQ(literal.gauges, whole.gauges);
  // The literal pass has only the whole-text form.
  for (std::size_t block : {1u, 2u, 3u, 7u}) {
    PassRun split = RunPass(c.input, options, block);
    EXPECT_EQ(split.text, c.expected) << "block size " << block;
    EXPECT_EQ(split.gauges, whole.gauges) << "block size " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, PassCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tag "<" + filler + ">" of `total` characters behind `prefix`.
std::string TagOf(std::size_t total, const std::string& prefix = "") {
  // The total counts "<" and ">", so TagOf(4) gives "<xx>tail". The tail checks that text after
  // the tag is still written.
  return prefix + "<" + std::string(total - 2, 'x') + ">tail";
}

// With a 10000-byte block, a 9990-byte prefix puts the tag's start in the first block and its end
// in the second, and a 7-byte block splits it thousands of times. The limit must count across all
// of these the same way.
TEST(ConversionPassTagLimit, Of14998IsWrittenAnd14999Abandons) {
  // The second prefix puts the tag across the block boundary at 10000.
  for (const std::string& prefix : {std::string(), std::string(9990, 'p')}) {
    for (std::size_t block : {10000u, 7u}) {
      PassRun ok = RunPass(TagOf(14998, prefix), Opts(""), block);
      EXPECT_EQ(ok.status, Status::Done);
      EXPECT_EQ(ok.text, TagOf(14998, prefix));
      PassRun tooLong = RunPass(TagOf(14999, prefix), Opts(""), block);
      EXPECT_EQ(tooLong.status, Status::Abandoned);
      EXPECT_EQ(tooLong.gauges, RunReferencePass(TagOf(14999, prefix), Opts("")).gauges);
    }
  }
}

TEST(ConversionPassTagLimit, CountsBreaksButNotNulsNorDroppedCharacters) {
  // "<", `n` filler characters, then `end`.
  auto tag = [](std::size_t n, std::string_view end) {
    std::string s = "<";
    s.append(n, 'x');
    s.append(end);
    return s;
  };
  // The filler counts add up to 14999 characters if everything counts. The cases therefore show
  // which characters are added to the count: the blank written for LF is, and a CR, a dropped tab
  // or blank, or a NUL is not. "xx" shows that the 14999th character alone abandons the tag,
  // without waiting for ">".
  struct {
    std::string input;
    const char* options;
    Status expected;
  } cases[] = {
      {tag(14996, "\n>"), "", Status::Abandoned},                    // the blank for LF counts
      {tag(14996, "\r>"), "", Status::Done},                         // CR is dropped
      {tag(14996, "\t>"), "t", Status::Done},                        // a dropped tab does not count
      {tag(14995, "  >"), "b", Status::Done},                        // nor a dropped second blank
      {tag(14996, std::string_view("\0\0>", 3)), "", Status::Done},  // nor NUL bytes
      {tag(14996, "xx"), "", Status::Abandoned},                     // no ">" needed
      {"<!-- " + std::string(30000, 'x'), "c", Status::Done},  // an open comment never abandons
  };
  for (const auto& c : cases) {
    // The inputs run to many thousands of bytes, so only their last three characters label a
    // failure.
    const std::string tail = c.input.substr(c.input.size() - 3);
    EXPECT_EQ(RunPass(c.input, Opts(c.options)).status, c.expected) << tail;
    EXPECT_EQ(RunPass(c.input, Opts(c.options), 3).status, c.expected) << tail;
    EXPECT_EQ(RunReferencePass(c.input, Opts(c.options)).status, c.expected) << tail;
  }
}

// About 64 bytes per line, repeated to at least 60000 bytes. That spans several 10000-byte blocks
// and gives enough characters for the gauge to pass through every value.
std::string LongPage() {
  std::string page;
  while (page.size() < 60000)
    page += "<p class=x>Text  mit\r\n\tZeilen</p><!-- c --> <a href=y>z</a>\r\n";
  return page;
}

TEST(ConversionPassAbort, StopsBeforeTheNextCharacterLikeTheLiteralPass) {
  const std::string page = LongPage();
  for (AbortState state : {AbortState::SkipFile, AbortState::AbortRun}) {
    for (std::size_t block : {10000u, 3u}) {
      // At gauge value 40 the page is still being read, so the stop comes in the middle. Status
      // Left and a shorter text show that the pass stopped before the next character was written.
      PassRun fast = RunPass(page, Opts("b2"), block, 40, state);
      PassRun literal = RunReferencePass(page, Opts("b2"), 40, state);
      EXPECT_EQ(fast.status, Status::Left);
      EXPECT_EQ(fast.text, literal.text);
      EXPECT_EQ(fast.gauges, literal.gauges);
      EXPECT_EQ(fast.gauges.back(), 40);
      EXPECT_LT(fast.text.size(), page.size());
    }
  }
}

TEST(ConversionPassAbort, AbortAtTheLastCharacterEndsThePassNormally) {
  // The gauge reaches 76 with the last character; the end of the file comes
  // before AbortState is looked at again.
  PassRun fast = RunPass("abc", Opts(""), 10000, 76, AbortState::SkipFile);
  PassRun literal = RunReferencePass("abc", Opts(""), 76, AbortState::SkipFile);
  EXPECT_EQ(fast.status, Status::Done);
  EXPECT_EQ(literal.status, Status::Done);
  EXPECT_EQ(fast.text, "abc");
}

TEST(ConversionPassGauge, RunsFrom6To76ThroughEveryValueTheCountPasses) {
  // With three characters the values are 29, 52 and 76, as 6 plus 70 times the share read, rounded
  // down: 6+23, 6+46 and 6+70.
  EXPECT_EQ(RunPass("abc", Opts("")).gauges, (std::vector<int>{29, 52, 76}));
  // An empty file leaves the gauge at 6.
  EXPECT_TRUE(RunPass("", Opts("")).gauges.empty());
  PassRun big = RunPass(LongPage(), Opts(""));
  // The long page has far more characters than gauge steps, so each value from 7 to 76 appears
  // once, 70 in all.
  ASSERT_EQ(big.gauges.size(), 70u);
  for (int i = 0; i < 70; ++i) EXPECT_EQ(big.gauges[i], 7 + i);
}

}  // namespace
}  // namespace trelvik

namespace trelvik {
namespace {

// Feeds `input` to a pass in mode 2 whose indented text may grow to `limit`.
ConversionPass::Status IndentWithLimit(const std::string& input, std::uint64_t limit,
                                       std::string& out) {
  testing::RecordingHost host;
  Progress progress(host);
  const TransformOptions options = Opts("2");
  // The pass is built directly here rather than through RunPass so that the output limit can be
  // passed as its last argument. It is told the whole input size up front, gets the input in one
  // feed, and finish reports the status.
  ConversionPass pass(options, out, static_cast<long long>(input.size()), progress, limit);
  pass.feed(input);
  return pass.finish();
}

TEST(ConversionPassOutputLimit, ManyUnclosedTagsStopTheIndentationInsteadOfTheMemory) {
  std::string fewTags, manyTags;
  for (int i = 0; i < 500; ++i) fewTags += "<p>";
  for (int i = 0; i < 2000; ++i) manyTags += "<p>";
  std::string out;
  // 500 levels: about 250,000 blanks, within the limit and as the rules say.
  EXPECT_EQ(IndentWithLimit(fewTags, 1 << 20, out), ConversionPass::Status::Done);
  EXPECT_EQ(out, RunReferencePass(fewTags, Opts("2")).text);
  // 2000 levels would take about 4 MB.
  out.clear();
  // For 2000 levels, 2·(0+…+1999) is about 4,000,000 blanks, past the 1 MiB limit.
  EXPECT_EQ(IndentWithLimit(manyTags, 1 << 20, out), ConversionPass::Status::TooLarge);
  // The pass may overshoot the limit by about one line before it stops. At level 2000 a line has
  // 4000 blanks plus "<p>" and the break, which stays under 5000.
  EXPECT_LT(out.size(), (1u << 20) + 5000);
  // Without an explicit limit: twice the file plus 12 MiB.
  EXPECT_EQ(IndentedOutputLimit(1000), (12u << 20) + 2000);
  EXPECT_EQ(IndentedOutputLimit(100ll << 20), 212ull << 20);
}

}  // namespace
}  // namespace trelvik
