// The rule tables are what runs: the fields a scan uses come from each row's
// text, and a table of rows that a scan makes gives the text that the same
// rows give as plain passes, one by one, whatever the rows and their order.

#include "transform/engine/rule_table.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "support/recording_host.h"
#include "transform/engine/step_text.h"
#include "transform/rules/shared_rows.h"

namespace trelvik::detail {
namespace {

TEST(RuleTableRows, TagBlankRowsTellTheirEdgeAndAnchor) {
  struct Case {
    std::string_view search, replacement;
    BlankEdge edge;
    char anchor;
  } cases[] = {
      {"> <", "><", BlankEdge::BetweenOne, 0},  {">  <", "><", BlankEdge::BetweenTwo, 0},
      {"> ", ">", BlankEdge::AfterTag, 0},      {" <", "<", BlankEdge::BeforeTag, 0},
      {"A> ", "A>", BlankEdge::AfterTag, 'A'},  {"a> ", "a>", BlankEdge::AfterTag, 'a'},
      {" <A", "<A", BlankEdge::BeforeTag, 'A'}, {" <a", "<a", BlankEdge::BeforeTag, 'a'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.search));
    const TagBlankRule rule = TagBlankRuleOf(c.search, c.replacement);
    EXPECT_EQ(rule.edge, c.edge);
    EXPECT_EQ(rule.anchor, c.anchor);
  }
  // Rows that the scan cannot make are refused (at compile time in a table).
  for (auto [search, replacement] :
       {std::pair{"> <", ">"}, {">   <", "><"}, {"B> ", "B>"}, {"> ", "> "}, {"<", ""}}) {
    EXPECT_ANY_THROW(TagBlankRuleOf(search, replacement)) << search;
  }
}

TEST(RuleTableRows, PutBackRowsTellTheirSideAndLetter) {
  for (const TextRow& row : kAnchorPutBackRows) {
    const PutBackRule rule = PutBackRuleOf(row.search, row.replacement);
    const bool behind = row.search[1] == '>';
    EXPECT_EQ(rule.side, behind ? PutBackSide::BehindTag : PutBackSide::InFrontOfTag);
    EXPECT_EQ(rule.letter, behind ? row.search[0] : row.search[1]);
  }
  for (auto [search, replacement] : {std::pair{"A>", "A>  "}, {"B>", "B> "}, {"<A", "<A "}}) {
    EXPECT_ANY_THROW(PutBackRuleOf(search, replacement)) << search;
  }
}

TEST(RuleTableRows, PunctuationRowsTellTheirMatchAndBlank) {
  const PunctuationRule after = PunctuationRuleOf("> m", ">m");
  EXPECT_EQ(after.markAt, 2u);
  EXPECT_EQ(after.fixed[0], '>');
  EXPECT_EQ(after.fixed[1], ' ');
  EXPECT_EQ(after.blankAt, 1u);
  EXPECT_FALSE(after.putsBlank);
  const PunctuationRule before = PunctuationRuleOf("m<", "m <");
  EXPECT_EQ(before.markAt, 0u);
  EXPECT_EQ(before.fixed[0], '<');
  EXPECT_EQ(before.fixed[1], 0);
  EXPECT_EQ(before.blankAt, 1u);
  EXPECT_TRUE(before.putsBlank);
  for (auto [search, replacement] : {std::pair{"> m", "m"}, {"m<", "m  <"}, {"mm<", "mm <"}}) {
    EXPECT_ANY_THROW(PunctuationRuleOf(search, replacement)) << search;
  }
}

std::string RandomMarkup(std::mt19937& rng) {
  static const char* const kPieces[] = {"<",     ">",      " ", "  ", "A",    "a",   "<A",
                                        "a>",    ",",      "!", "?",  "<!--", "-->", "<pre",
                                        "<PRE>", "</pre>", "x", ". ", " <a",  "A> "};
  std::string text;
  for (int n = std::uniform_int_distribution<int>(0, 40)(rng); n > 0; --n)
    text += kPieces[std::uniform_int_distribution<std::size_t>(0, std::size(kPieces) - 1)(rng)];
  return text;
}

std::string MakeRows(std::span<const RuleRow> rows, const std::string& input,
                     const TransformOptions& options) {
  testing::RecordingHost host;
  Progress progress(host);
  std::string text = input;
  {
    StepText step(text);
    EXPECT_EQ(RunRuleTable(rows, step, options, progress), StepOutcome::Done);
  }
  return text;
}

// Each row as a plain pass: what the table promises. A punctuation row
// becomes a row per mark, whose texts `texts` keeps.
std::vector<RuleRow> AsPasses(std::span<const RuleRow> rows, std::deque<std::string>& texts) {
  std::vector<RuleRow> passes;
  for (RuleRow row : rows) {
    if (row.kind == RuleKind::PunctuationGroup) {
      for (const char mark : row.marks) {
        std::string& search = texts.emplace_back(row.search);
        std::string& replacement = texts.emplace_back(row.replacement);
        for (char& c : search) c = c == 'm' ? mark : c;
        for (char& c : replacement) c = c == 'm' ? mark : c;
        passes.push_back({.when = row.when, .search = search, .replacement = replacement});
      }
      continue;
    }
    row.scan = RuleScan::Pass;
    passes.push_back(row);
  }
  return passes;
}

// Rows in other orders, and a punctuation rule that no table has yet, made
// by the scans: the same text as the rows made as plain passes.
TEST(RuleTable, ScansMakeWhatTheRowsSayInAnyOrder) {
  const TransformOptions options{.protectComments = true, .protectPre = true};
  constexpr RuleRow kReversed[] = {
      {.search = " <a", .replacement = "<a", .scan = RuleScan::TagBlanks},
      {.search = "> ", .replacement = ">", .scan = RuleScan::TagBlanks},
      {.search = ">  <", .replacement = "><", .scan = RuleScan::TagBlanks},
      {.search = "<a", .replacement = " <a", .scan = RuleScan::AnchorPutBack},
      {.search = "A>", .replacement = "A> ", .scan = RuleScan::AnchorPutBack},
      {.kind = RuleKind::PunctuationGroup, .search = "m >", .replacement = "m>", .marks = "?!"},
  };
  static_assert(RowsAreMade(kReversed));
  std::deque<std::string> texts;
  const std::vector<RuleRow> passes = AsPasses(kReversed, texts);
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    const std::string input = RandomMarkup(rng);
    ASSERT_EQ(MakeRows(kReversed, input, options), MakeRows(passes, input, options)) << input;
  }
}

}  // namespace
}  // namespace trelvik::detail
