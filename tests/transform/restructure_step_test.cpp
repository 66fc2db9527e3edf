// The whole restructuring step: conversion pass, then the tag spacing rules;
// the over-long tag and its message; skip and abort; a real file on disk;
// and the step against its literal twin on random texts.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "random_html.h"
#include "reference/reference_conversion.h"
#include "reference/reference_rules.h"
#include "support/option_letters.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"
#include "transform/byte_source.h"
#include "transform/engine/conversion_pass.h"
#include "transform/file_source.h"
#include "transform/operations.h"

namespace trelvik {
namespace {

using testing::Distinct;
using testing::RecordingHost;

const char kPath[] = "/srv/www/seite.htm";

struct StepRun {
  std::string text;
  StepOutcome outcome;
  std::vector<int> gauges;
  std::vector<Message> messages;
};

StepRun RestructureFrom(ByteSource& source, const TransformOptions& options, RecordingHost& host) {
  Progress progress(host);
  progress.assumeGauge(6);
  StepRun run;
  run.outcome = RestructureStep(source, run.text, options, progress, kPath);
  run.gauges = Distinct(host.gauges);
  run.messages = host.messages;
  return run;
}

StepRun Restructure(const std::string& input, const TransformOptions& options,
                    RecordingHost& host) {
  MemorySource source(input);
  return RestructureFrom(source, options, host);
}

StepRun Restructure(const std::string& input, const TransformOptions& options) {
  RecordingHost host;
  return Restructure(input, options, host);
}

StepRun Literal(const std::string& input, const TransformOptions& options, RecordingHost& host) {
  Progress progress(host);
  progress.assumeGauge(6);
  StepRun run;
  run.outcome = reference::Restructure(input, options, run.text, progress, kPath,
                                       reference::RestructureSpacingRules);
  run.gauges = Distinct(host.gauges);
  run.messages = host.messages;
  return run;
}

TransformOptions Opts(std::string_view letters) { return testing::OptionLetters(letters); }

struct StepCase {
  const char* name;
  const char* options;
  std::string input;
  std::string expected;
};

const StepCase kCases[] = {
    {"BlankBetweenTags", "b", "<B> <I>|<B>  <I>|<B>\r\n <I>", "<B><I>|<B><I>|<B><I>"},
    {"AnchorBlanks", "a", "Text<A HREF=x>Link</A>Text", "Text <A HREF=x>Link</A> Text"},
    {"BlankAtLineEndGoes", "2bg", "<B>\r\n</B>", "<B>\r\n</B>"},
    {"IndentLosesOneBlank", "2bg", "<a><b><c>", "<a>\r\n <b>\r\n   <c>"},
    {"PunctuationAfterTag", "7", "<b>x</b> , y", "<b>x</b>, y"},
    {"PunctuationBeforeTag", "8", "x.<b>", "x. <b>"},
    {"ProtectedCommentKeepsBlanks", "bgc", "<!-- <b> <i> -->", "<!-- <b> <i> -->"},
};

class StepCases : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepCases, PassThenRules) {
  const StepCase& c = GetParam();
  StepRun run = Restructure(c.input, Opts(c.options));
  EXPECT_EQ(run.outcome, StepOutcome::Done);
  EXPECT_EQ(run.text, c.expected);
  EXPECT_TRUE(run.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Restructure, StepCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RestructureStep, OverLongTagShowsItsMessageAndRunsNoRule) {
  std::string input = "<p>Text</p><img src=\"";
  input.append(20000, 'x');
  input += "\">";
  StepRun run = Restructure(input, Opts("bga78"));
  EXPECT_EQ(run.outcome, StepOutcome::Abandoned);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_EQ(run.messages[0].id, MessageId::TagTooLong);
  EXPECT_EQ(run.messages[0].title, "Fehler");
  EXPECT_EQ(run.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(run.messages[0].text.substr(run.messages[0].text.size() - sizeof kPath + 1), kPath);
  // The rules set 79 and above; none of them ran.
  ASSERT_FALSE(run.gauges.empty());
  EXPECT_LT(run.gauges.back(), 79);
}

TEST(RestructureStep, SkipDuringThePassLeavesTheFile) {
  std::string input;
  while (input.size() < 50000) input += "<p>Ein  Absatz\r\n</p> ";
  for (AbortState state : {AbortState::SkipFile, AbortState::AbortRun}) {
    RecordingHost host;
    host.abortAtGauge(30, state);
    StepRun run = Restructure(input, Opts("bg"), host);
    EXPECT_EQ(run.outcome, StepOutcome::Left);
    EXPECT_EQ(run.gauges.back(), 30);
  }
}

// An open descriptor is read from its start in pieces larger than the
// reader's blocks; the result is that of the same bytes from memory, and the
// descriptor's own offset stays where it was.
TEST(RestructureStep, ReadsAnOpenFileFromItsStartLikeTheBytesInMemory) {
  testing::TempDir dir;
  std::string content;
  for (int i = 0; content.size() < (std::size_t{5} << 19); ++i)
    content += "<P>Zeile " + std::to_string(i) + "  mit\tText</P>\r\n<!-- k -->\r\n";
  const std::string path = dir.write("gross.htm", content);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 1234, SEEK_SET), 1234);
  auto run = [&](ByteSource& source) {
    RecordingHost host;
    Progress progress(host);
    progress.assumeGauge(6);
    std::string modified;
    EXPECT_EQ(RestructureStep(source, modified, Opts("2bg"), progress, kPath), StepOutcome::Done);
    return modified;
  };
  FileSource file(fd);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.size(), static_cast<long long>(content.size()));
  MemorySource memory(content);
  EXPECT_EQ(run(file), run(memory));
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 1234);
  EXPECT_EQ(::close(fd), 0);  // the source never closes a descriptor it was given
}

TEST(RestructureStep, ReadsARealFileWithItsLengthForTheGauge) {
  testing::TempDir dir;
  const std::string content = "<HTML>\r\n<BODY>\r\n<P>Text</P>\r\n</BODY>\r\n</HTML>\r\n";
  FileSource file(dir.write("seite.htm", content));
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.size(), static_cast<long long>(content.size()));
  RecordingHost host;
  Progress progress(host);
  progress.assumeGauge(6);
  std::string modified;
  EXPECT_EQ(RestructureStep(file, modified, Opts("2bg"), progress, kPath), StepOutcome::Done);
  EXPECT_EQ(modified, "<HTML>\r\n <BODY>\r\n   <P>Text\r\n   </P>\r\n </BODY>\r\n</HTML>");
  // The pass moved the gauge up to 76 over the file's length.
  std::vector<int> gauges = Distinct(host.gauges);
  EXPECT_NE(std::find(gauges.begin(), gauges.end(), 76), gauges.end());
}

// The pass, then the spacing rules scanned after it.
StepRun PassThenRules(ByteSource& source, const TransformOptions& options, RecordingHost& host) {
  Progress progress(host);
  progress.assumeGauge(6);
  StepRun run;
  const ConversionPass::Status status = RunConversionPass(source, run.text, options, progress);
  run.outcome = status == ConversionPass::Status::Done
                    ? RestructureSpacingRules(run.text, options, progress)
                    : StepOutcome::Left;
  run.gauges = Distinct(host.gauges);
  run.messages = host.messages;
  return run;
}

// A page of `bytes` bytes or a few more, out of lines of markup with blanks around tags,
// anchors, punctuation, comments and PRE elements, joined by delimiters
// that the lines cut and join: regions opened in one line and closed lines
// later, or never. Its indentation stays within the limit.
std::string LargePage(std::size_t bytes) {
  const std::string lines[] = {"<p align=justify>   Text , mehr Text .  </p>   \r\n",
                               "    <A HREF=#oben>  nach oben  </A>  \r\n",
                               "<!-- Meldung  <b> </b> -->   <div> x </div>  ",
                               "<PRE>  a   b  <i> </i> </PRE>  ",
                               "<br>Text? <img src=x>  ;  <a name=m4>  </a>",
                               std::string(70, ' ') + "<td>  \t </td>"};
  const char* const pieces[] = {"<!--", "-->", "<!-", "PRE>", "A>", "a>", "x>",   "</a>",
                                "<br>", " ",   "  ",  "\t",   ".",  ",",  "\r\n", "x"};
  testing::RandomHtml random(7);
  std::string page;
  while (page.size() < bytes) {
    for (std::uint32_t n = random.below(4); n > 0; --n) page += pieces[random.below(16)];
    page += lines[random.below(6)];
    page += std::string(random.below(20), ' ');
  }
  return page;
}

void ExpectSameRun(const StepRun& inRoom, const StepRun& after, const std::string& what) {
  ASSERT_TRUE(after.messages.empty()) << "the pass must take the whole text";
  ASSERT_EQ(inRoom.outcome, after.outcome) << what;
  ASSERT_EQ(inRoom.gauges, after.gauges) << what;
  ASSERT_EQ(inRoom.messages.size(), after.messages.size()) << what;
  // A file left at a check point is not written: its text is not compared.
  if (after.outcome != StepOutcome::Left) ASSERT_TRUE(inRoom.text == after.text) << what;
}

// A large text, made in the room set aside for it (its spacing rows then
// work in that buffer): the text, gauge values, messages and outcome of the
// pass and the rules made one after the other on a text of its own, also
// when AbortState is set at a check point among those rows or during the
// pass.
TEST(RestructureStep, LargeTextInItsRoomMatchesThePassThenTheRules) {
  const std::string input = LargePage(std::size_t{3} << 19);
  testing::RandomHtml random(11);
  std::vector<unsigned> combos = {1023, 511, 0x1ff & ~0x3u, 3 | 0x100, 4 | 0x200};
  for (int i = 0; i < 4; ++i) combos.push_back(random.below(1024));
  for (unsigned combo : combos) {
    const TransformOptions o = testing::OptionBits(combo, "bga78tcp2l");
    for (int abortGauge : {-1, 79, 85, 90, 40}) {
      RecordingHost inRoomHost, afterHost;
      if (abortGauge >= 0) {
        inRoomHost.abortAtGauge(abortGauge, AbortState::SkipFile);
        afterHost.abortAtGauge(abortGauge, AbortState::SkipFile);
      }
      MemorySource afterSource(input);
      ExpectSameRun(Restructure(input, o, inRoomHost), PassThenRules(afterSource, o, afterHost),
                    "combo " + std::to_string(combo) + " abort at " + std::to_string(abortGauge));
    }
  }
}

// A file that grew after it was opened: its length, taken then (1 MB), is
// far shorter than what is read (20 MB), and the text outgrows the room
// set aside for the length taken: it grows as it needs, and the whole file
// is made.
TEST(RestructureStep, AFileThatGrewSinceItWasOpenedIsMadeWhole) {
  class GrownSource final : public ByteSource {
   public:
    explicit GrownSource(std::string_view data) : data_(data) {}
    long long read(char* buffer, std::size_t size) override { return data_.read(buffer, size); }
    long long size() const override { return 1 << 20; }

   private:
    MemorySource data_;
  };
  const std::string input = LargePage(std::size_t{20} << 20);
  const TransformOptions o = testing::OptionLetters("a");  // line breaks out, anchor blanks
  RecordingHost inRoomHost, afterHost;
  GrownSource inRoomSource(input), afterSource(input);
  const StepRun after = PassThenRules(afterSource, o, afterHost);
  const std::uint64_t room = IndentedOutputLimit(1 << 20) + (1 << 20);
  ASSERT_GT(after.text.size(), room) << "the text must outgrow the room";
  ExpectSameRun(RestructureFrom(inRoomSource, o, inRoomHost), after, "grown file");
}

TEST(Differential, RestructuringMatchesTheLiteralStep) {
  testing::RandomHtml random(99);
  int failures = 0;
  for (int n = 0; n < 1000 && failures < 5; ++n) {
    const std::string input = random.text(30);
    if (input.size() > 1000) continue;
    for (unsigned combo = 0; combo < 1024; combo += 1 + random.below(40)) {
      const TransformOptions o = testing::OptionBits(combo, "bga78tcp2l");
      RecordingHost fastHost, literalHost;
      StepRun fast = Restructure(input, o, fastHost);
      StepRun literal = Literal(input, o, literalHost);
      const bool same = fast.text == literal.text && fast.outcome == literal.outcome &&
                        fast.gauges == literal.gauges &&
                        fast.messages.size() == literal.messages.size();
      EXPECT_TRUE(same) << "combo " << combo << " input size " << input.size();
      if (!same) ++failures;
    }
  }
}

}  // namespace
}  // namespace trelvik
