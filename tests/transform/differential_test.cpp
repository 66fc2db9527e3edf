// The fast operations against their literal twins on thousands of seeded
// random texts, under every combination of the options that act on them:
// same text, same gauge values, same messages, same outcome.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "random_html.h"
#include "reference/reference_comments.h"
#include "support/option_letters.h"
#include "support/pass_fixture.h"
#include "support/prefix_tap.h"
#include "transform/operations.h"

namespace trelvik {
namespace {

using testing::Distinct;
using testing::PassRun;
using testing::RandomHtml;
using testing::RecordingHost;
using testing::RunPass;
using testing::RunReferencePass;

// The seed of a run: fixed, or from TRELVIK_DIFF_SEED to explore further.
std::uint32_t Seed(std::uint32_t fixed) {
  const char* env = std::getenv("TRELVIK_DIFF_SEED");
  return env ? static_cast<std::uint32_t>(std::strtoul(env, nullptr, 10)) : fixed;
}

// The options that act on the conversion pass, from the bits of `combo`.
TransformOptions PassOptions(unsigned combo) { return testing::OptionBits(combo, "btcp2l"); }

std::string Show(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 32 && c < 127)
      out += static_cast<char>(c);
    else
      out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
  }
  return out.size() > 300 ? out.substr(0, 300) + "..." : out;
}

TEST(Differential, ConversionPassMatchesTheLiteralPass) {
  RandomHtml random(Seed(20261212));
  const std::size_t kBlocks[] = {1, 2, 3, 7, 64, 10000};
  int failures = 0;
  for (int n = 0; n < 700 && failures < 5; ++n) {
    const std::string input = random.text(40);
    for (unsigned combo = 0; combo < 64; ++combo) {
      // The long texts (a tag near the limit) under a quarter of the combinations.
      if (input.size() > 1000 && random.below(4) != 0) continue;
      const TransformOptions options = PassOptions(combo);
      const std::size_t block = kBlocks[random.below(6)];
      PassRun fast = RunPass(input, options, block);
      PassRun literal = RunReferencePass(input, options);
      const bool same = fast.text == literal.text && fast.status == literal.status &&
                        fast.gauges == literal.gauges;
      EXPECT_TRUE(same) << "input " << Show(input) << "\ncombo " << combo << " block " << block
                        << "\nfast    " << Show(fast.text) << "\nliteral " << Show(literal.text);
      if (!same) {
        ++failures;
        break;
      }
      // Skip or abort requested at one of the gauge values the pass shows.
      if (!literal.gauges.empty() && random.below(4) == 0) {
        const int at =
            literal.gauges[random.below(static_cast<std::uint32_t>(literal.gauges.size()))];
        const AbortState state = random.below(2) == 0 ? AbortState::SkipFile : AbortState::AbortRun;
        PassRun fastAbort = RunPass(input, options, block, at, state);
        PassRun literalAbort = RunReferencePass(input, options, at, state);
        EXPECT_EQ(fastAbort.text, literalAbort.text) << Show(input) << " combo " << combo;
        EXPECT_EQ(fastAbort.status, literalAbort.status) << Show(input) << " combo " << combo;
        EXPECT_EQ(fastAbort.gauges, literalAbort.gauges) << Show(input) << " combo " << combo;
      }
    }
  }
}

struct CommentsRun {
  std::string text;
  StepOutcome outcome;
  std::vector<int> gauges;
  std::vector<std::string> messages;
};

template <typename Step>
CommentsRun RunComments(std::string text, const TransformOptions& options, Step step) {
  RecordingHost host;
  Progress progress(host);
  progress.assumeGauge(6);
  CommentsRun run;
  run.outcome = step(text, options, progress, "/pfad/x.htm");
  run.text = std::move(text);
  run.gauges = Distinct(host.gauges);
  for (const Message& m : host.messages) run.messages.push_back(m.text);
  return run;
}

TEST(Differential, CommentRemovalMatchesTheLiteralScanner) {
  RandomHtml random(Seed(4711));
  int failures = 0;
  for (int n = 0; n < 4000 && failures < 5; ++n) {
    const std::string input = random.text(60);
    for (unsigned combo = 0; combo < 4; ++combo) {
      const TransformOptions options = testing::OptionBits(combo, "sd");
      CommentsRun literal = RunComments(input, options, reference::Comments);
      // Both forms: editing the text in its own buffer, and reading the
      // original where it lies, each handing over the front of its result
      // after every removal.
      testing::PrefixTap tap, ownTap;
      const CommentsRun forms[] = {
          RunComments(input, options,
                      [&ownTap](std::string& text, const TransformOptions& o, Progress& p,
                                std::string_view path) {
                        return CommentsStepTapped(text, o, p, path, &ownTap);
                      }),
          RunComments(input, options,
                      [&tap](std::string& text, const TransformOptions& o, Progress& p,
                             std::string_view path) {
                        const std::string original = std::move(text);
                        text = std::string();
                        return CommentsStepFrom(original, text, o, p, path, &tap);
                      }),
      };
      EXPECT_TRUE(tap.keptTo(forms[1].text)) << "input " << Show(input) << "\ncombo " << combo;
      EXPECT_TRUE(ownTap.keptTo(forms[0].text)) << "input " << Show(input) << "\ncombo " << combo;
      for (const CommentsRun& fast : forms) {
        const bool same = fast.text == literal.text && fast.outcome == literal.outcome &&
                          fast.gauges == literal.gauges && fast.messages == literal.messages;
        EXPECT_TRUE(same) << "input " << Show(input) << "\ncombo " << combo << "\nfast    "
                          << Show(fast.text) << "\nliteral " << Show(literal.text);
        if (!same) ++failures;
      }
    }
  }
}

}  // namespace
}  // namespace trelvik
