// Every operation against its literal twin on pages a little over 1 MB, in
// each encoding and under a few option combinations: the fast steps take
// other ways from 1 MB on (growing passes build their result in a second
// buffer instead of the text's own, restructuring sets its room aside at
// once and reads its file in several blocks). The pages are plain text and
// tags with the colliding pieces of the random tests scattered through them,
// a few of those right around the 1 MB mark and at the end, so that the
// literal twins (which search from the start for every match) stay within
// seconds. They run once, at the widest vector width (the random texts of
// the tests named Differential run at every width).

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "differential_support.h"
#include "reference/reference_comments.h"
#include "reference/reference_conversion.h"
#include "reference/reference_rules.h"
#include "reference/reference_utf8.h"
#include "support/option_letters.h"
#include "support/prefix_tap.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"
#include "transform/file_source.h"
#include "transform/operations.h"

namespace trelvik {
namespace {

using testing::Distinct;
using testing::OptionLetters;
using testing::Printable;
using testing::RandomText;
using testing::RecordingHost;

constexpr std::size_t kOneMegabyte = std::size_t{1} << 20;
constexpr std::size_t kPageSize = kOneMegabyte + 100'000;
constexpr std::size_t kSpotEvery = 12'000;
// The stride of the taps that watch the fronts handed over.
constexpr std::size_t kTapStride = 64 * 1024;

// A page of kPageSize bytes or a little more: lines of words and tags, with
// a random piece of the colliding alphabet every kSpotEvery bytes or so,
// and some more around the 1 MB mark and at the end (umlauts in both
// encodings among them).
std::string LargePage(std::uint32_t seed) {
  std::mt19937 rng(seed);
  // Lines that no rule changes, also once their line breaks are blanks:
  // no umlaut, no blank beside a tag, no run of blanks, no punctuation at a
  // tag. The literal twins pay for every match with a copy of the page.
  const std::string lines[] = {
      "Ein Absatz mit<b>fetten</b>Woertern und einem Punkt\r\n",
      "Text<div class=\"kasten\">im Kasten</div>Ende\r\n",
      "Eintrag<li>zwei</li>drei\r\n",
      "Zeile ohne Tag mit einzelnen Leerzeichen\r\n",
  };
  std::string page;
  page.reserve(kPageSize + 4096);
  std::size_t nextSpot = 0;
  while (page.size() < kPageSize) {
    const bool nearTheMark = page.size() + 600 > kOneMegabyte && page.size() < kOneMegabyte + 600;
    if (page.size() >= nextSpot || nearTheMark) {
      page += RandomText(rng, 10);
      nextSpot = page.size() + kSpotEvery / 2 +
                 std::uniform_int_distribution<std::size_t>(0, kSpotEvery)(rng);
    }
    page += lines[std::uniform_int_distribution<std::size_t>(0, std::size(lines) - 1)(rng)];
  }
  page += RandomText(rng, 20);
  return page;
}

struct PageRun {
  std::string text;
  StepOutcome outcome = StepOutcome::Done;
  std::vector<int> gauges;
  std::vector<std::string> messages;
};

template <typename Step>
PageRun RunStep(int startGauge, Step step) {
  RecordingHost host;
  Progress progress(host);
  progress.assumeGauge(startGauge);
  PageRun run;
  run.outcome = step(run.text, progress);
  run.gauges = Distinct(host.gauges);
  for (const Message& m : host.messages) run.messages.push_back(m.text);
  return run;
}

// Compares two runs; on a difference in the text, shows the bytes around
// its first place instead of the whole page.
void ExpectSameRun(const PageRun& fast, const PageRun& literal, const std::string& what) {
  SCOPED_TRACE(what);
  if (fast.text != literal.text) {
    std::size_t at = 0;
    while (at < fast.text.size() && at < literal.text.size() && fast.text[at] == literal.text[at])
      ++at;
    const std::size_t from = at < 60 ? 0 : at - 60;
    ADD_FAILURE() << "texts differ from byte " << at << " (sizes " << fast.text.size() << " and "
                  << literal.text.size() << ")\nfast    " << Printable(fast.text.substr(from, 120))
                  << "\nliteral " << Printable(literal.text.substr(from, 120));
  }
  EXPECT_EQ(fast.outcome, literal.outcome);
  EXPECT_EQ(fast.gauges, literal.gauges);
  EXPECT_EQ(fast.messages, literal.messages);
}

const char kPath[] = "/srv/www/gross.htm";

TEST(LargePages, UmlautsAgreeWithTheirTwins) {
  for (const char* letters : {"", "cp", "u", "ucp"}) {
    const TransformOptions options = OptionLetters(letters);
    const std::string page = LargePage(101);
    const PageRun literal = RunStep(30, [&](std::string& t, Progress& p) {
      t = page;
      return reference::UmlautStep(t, options, p);
    });
    ExpectSameRun(RunStep(30,
                          [&](std::string& t, Progress& p) {
                            t = page;
                            return UmlautStep(t, options, p);
                          }),
                  literal, std::string("umlauts, options '") + letters + "'");
    // Reading the original, handing over the front of its result now and
    // then as a writer of the file would get it.
    testing::PrefixTap tap(kTapStride);
    const PageRun fromOriginal = RunStep(
        30, [&](std::string& t, Progress& p) { return UmlautStepFrom(page, t, options, p, &tap); });
    ExpectSameRun(fromOriginal, literal,
                  std::string("umlauts from the original, options '") + letters + "'");
    EXPECT_GT(tap.calls(), 0u) << letters;
    EXPECT_TRUE(tap.keptTo(fromOriginal.text)) << letters;
    // With room behind the page: built in the page's own buffer.
    testing::PrefixTap ownTap(kTapStride);
    const PageRun inOwnBuffer = RunStep(30, [&](std::string& t, Progress& p) {
      t.reserve(page.size() + page.size() / 4);
      t = page;
      return UmlautStepTapped(t, options, p, &ownTap);
    });
    ExpectSameRun(inOwnBuffer, literal,
                  std::string("umlauts in the page's buffer, options '") + letters + "'");
    EXPECT_GT(ownTap.calls(), 0u) << letters;
    EXPECT_TRUE(ownTap.keptTo(inOwnBuffer.text)) << letters;
  }
}

TEST(LargePages, SpacesAgreeWithTheirTwins) {
  const std::string page = LargePage(202);
  for (const char* letters : {"3", "3tga78cp"}) {
    const TransformOptions options = OptionLetters(letters);
    const PageRun literal = RunStep(6, [&](std::string& t, Progress& p) {
      t = page;
      return reference::SpacesStep(t, options, p);
    });
    ExpectSameRun(RunStep(6,
                          [&](std::string& t, Progress& p) {
                            t = page;
                            return SpacesStep(t, options, p);
                          }),
                  literal, std::string("spaces, options '") + letters + "'");
    ExpectSameRun(RunStep(6, [&](std::string& t,
                                 Progress& p) { return SpacesStepFrom(page, t, options, p); }),
                  literal, std::string("spaces from the original, options '") + letters + "'");
  }
}

TEST(LargePages, CommentsAgreeWithTheirTwins) {
  const std::string page = LargePage(303);
  for (const char* letters : {"", "sd"}) {
    const TransformOptions options = OptionLetters(letters);
    const PageRun literal = RunStep(6, [&](std::string& t, Progress& p) {
      t = page;
      return reference::Comments(t, options, p, kPath);
    });
    ExpectSameRun(RunStep(6,
                          [&](std::string& t, Progress& p) {
                            t = page;
                            return CommentsStep(t, options, p, kPath);
                          }),
                  literal, std::string("comments, options '") + letters + "'");
    testing::PrefixTap tap(kTapStride);
    const PageRun fromOriginal = RunStep(6, [&](std::string& t, Progress& p) {
      return CommentsStepFrom(page, t, options, p, kPath, &tap);
    });
    ExpectSameRun(fromOriginal, literal,
                  std::string("comments from the original, options '") + letters + "'");
    EXPECT_GT(tap.calls(), 0u) << letters;
    EXPECT_TRUE(tap.keptTo(fromOriginal.text)) << letters;
  }
}

TEST(LargePages, Utf8ConversionAgreesWithItsTwin) {
  const std::string page = "<html><head><meta charset=\"iso-8859-1\"></head>" + LargePage(505);
  for (const char* letters : {"", "cp"}) {
    TransformOptions options = OptionLetters(letters);
    options.encoding = TextEncoding::Auto;
    const PageRun literal = RunStep(6, [&](std::string& t, Progress& p) {
      return reference::Utf8Conversion(page, t, options, p, kPath);
    });
    testing::PrefixTap tap(kTapStride);
    const PageRun fast = RunStep(6, [&](std::string& t, Progress& p) {
      return Utf8StepFrom(page, t, options, p, kPath, &tap);
    });
    // The twin sets no gauge: the texts, outcomes and messages agree.
    PageRun same = fast;
    same.gauges = literal.gauges;
    ExpectSameRun(same, literal, std::string("utf-8, options '") + letters + "'");
    EXPECT_GT(tap.calls(), 0u) << letters;
    EXPECT_TRUE(tap.keptTo(fast.text)) << letters;
    // With room behind the page: built in the page's own buffer.
    testing::PrefixTap ownTap(kTapStride);
    bool changed = false;
    PageRun inOwnBuffer = RunStep(6, [&](std::string& t, Progress& p) {
      t.reserve(page.size() + page.size() / 4);
      t = page;
      return Utf8StepTapped(t, options, p, kPath, &ownTap, changed);
    });
    inOwnBuffer.gauges = literal.gauges;
    ExpectSameRun(inOwnBuffer, literal,
                  std::string("utf-8 in the page's buffer, options '") + letters + "'");
    EXPECT_TRUE(changed);
    EXPECT_GT(ownTap.calls(), 0u) << letters;
    EXPECT_TRUE(ownTap.keptTo(inOwnBuffer.text)) << letters;
  }
}

// Line breaks out (mode 1) and indentation (mode 2), read from a file on
// disk as the batch frame reads it.
TEST(LargePages, RestructuringAgreesWithItsTwin) {
  const testing::TempDir dir;
  for (const bool utf8 : {false, true}) {
    const std::string page = LargePage(utf8 ? 404 : 405);
    const std::string path = dir.write(utf8 ? "utf8.htm" : "cp1252.htm", page);
    for (const char* letters : {"", "bga78tcp", "2", "2tcp", "2l"}) {
      TransformOptions options = OptionLetters(letters);
      if (utf8) options.encoding = TextEncoding::Utf8;
      const PageRun literal = RunStep(6, [&](std::string& t, Progress& p) {
        return reference::Restructure(page, options, t, p, kPath,
                                      reference::RestructureSpacingRules);
      });
      const PageRun fast = RunStep(6, [&](std::string& t, Progress& p) {
        FileSource file(path);
        return RestructureStep(file, t, options, p, kPath);
      });
      ExpectSameRun(fast, literal,
                    std::string("restructuring, options '") + letters + (utf8 ? "', UTF-8" : "'"));
    }
  }
}

}  // namespace
}  // namespace trelvik
