// Umlaut correction: the seven passes in both encodings, protection, gauge;
// and against its literal twin on seeded random texts in both encodings, in
// place and from the original.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "differential_support.h"
#include "reference/reference_rules.h"
#include "support/prefix_tap.h"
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

struct UmlautCase {
  const char* input;
  bool protectComments;
  bool protectPre;
  TextEncoding encoding;
  const char* expected;
};

TEST(UmlautStep, ReplacesTheSevenCharacters) {
  const UmlautCase cases[] = {
      // «Grüße aus Köln»
      {"Gr\xFC\xDF"
       "e aus K\xF6ln",
       false, false, TextEncoding::Cp1252, "Gr&uuml;&szlig;e aus K&ouml;ln"},
      {"\xC4\xD6\xDC\xE4\xF6\xFC\xDF", false, false, TextEncoding::Cp1252,
       "&Auml;&Ouml;&Uuml;&auml;&ouml;&uuml;&szlig;"},
      {"<!-- Gr\xF6\xDF"
       "e -->Gr\xF6\xDF"
       "e",
       true, false, TextEncoding::Cp1252,
       "<!-- Gr\xF6\xDF"
       "e -->Gr&ouml;&szlig;e"},
      {"<pre>\xFC"
       "ber</pre>\xFC"
       "ber",
       false, true, TextEncoding::Cp1252,
       "<pre>\xFC"
       "ber</pre>&uuml;ber"},
      {"<!--\xE4--><pre>\xE4</pre>", false, false, TextEncoding::Cp1252,
       "<!--&auml;--><pre>&auml;</pre>"},
      {"<img alt=B\xE4r>", false, false, TextEncoding::Cp1252, "<img alt=B&auml;r>"},
      {"&auml; \xE9\xE0", false, false, TextEncoding::Cp1252, "&auml; \xE9\xE0"},
      // UTF-8 files: the two-byte forms, and nothing else
      {"Gr\xC3\xBC\xC3\x9F"
       "e aus K\xC3\xB6ln",
       false, false, TextEncoding::Utf8, "Gr&uuml;&szlig;e aus K&ouml;ln"},
      {"\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", false, false, TextEncoding::Utf8,
       "&Auml;&Ouml;&Uuml;&auml;&ouml;&uuml;&szlig;"},
      {"\xC3\xA9 \xE4", false, false, TextEncoding::Utf8, "\xC3\xA9 \xE4"},
      {"<!--\xC3\xA4-->\xC3\xA4", true, false, TextEncoding::Utf8, "<!--\xC3\xA4-->&auml;"},
      // cp1252 text read as cp1252: a UTF-8 form is two other characters
      {"\xC3\xA4", false, false, TextEncoding::Cp1252, "\xC3\xA4"},
  };
  for (const UmlautCase& c : cases) {
    SCOPED_TRACE(c.input);
    RecordingHost host;
    Progress progress(host);
    progress.assumeGauge(30);
    TransformOptions options;
    options.protectComments = c.protectComments;
    options.protectPre = c.protectPre;
    options.encoding = c.encoding;
    std::string text = c.input;
    EXPECT_EQ(UmlautStep(text, options, progress), StepOutcome::Done);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(UmlautStep, GaugeRunsFrom40To90WithACheckPointAfterEveryPass) {
  RecordingHost host;
  Progress progress(host);
  progress.assumeGauge(30);
  std::string text = "kein Umlaut";
  EXPECT_EQ(UmlautStep(text, TransformOptions{}, progress), StepOutcome::Done);
  EXPECT_EQ(text, "kein Umlaut");
  EXPECT_EQ(Distinct(host.gauges), (std::vector<int>{40, 50, 60, 70, 80, 90}));
  EXPECT_GE(host.eventCalls, 7);
}

TEST(UmlautStep, SkipDuringAPassLeavesTheFileAtTheCheckPointAfterIt) {
  // AbortState is set when the gauge shows 50, before pass 3 (Ö): the check
  // point after that pass leaves the file, and no later gauge value comes.
  RecordingHost host;
  host.abortAtGauge(50, AbortState::SkipFile);
  Progress progress(host);
  progress.assumeGauge(30);
  std::string text = "\xC4\xE4\xD6\xD6\xF6";
  EXPECT_EQ(UmlautStep(text, TransformOptions{}, progress), StepOutcome::Left);
  EXPECT_EQ(Distinct(host.gauges), (std::vector<int>{40, 50}));
}

TEST(Differential, UmlautStepAgrees) {
  std::mt19937 rng(53);
  for (int round = 0; round < 8000; ++round) {
    const std::string input = RandomText(rng, 80);
    TransformOptions options = OptionsFromBits(round % 4);
    options.encoding = (round / 4) % 2 ? TextEncoding::Utf8 : TextEncoding::Cp1252;
    const AbortScript script = RandomAbort(rng);
    const Outcome fast = Execute(
        [&](std::string& t, Progress& p) { return UmlautStep(t, options, p); }, input, 30, script);
    const Outcome slow =
        Execute([&](std::string& t, Progress& p) { return reference::UmlautStep(t, options, p); },
                input, 30, script);
    const std::string what =
        Describe(round % 4) + (options.encoding == TextEncoding::Utf8 ? " utf-8" : " cp1252");
    ExpectSame(fast, slow, input, what);
    // Reading the original, handing over the front of its result after
    // every replacement.
    testing::PrefixTap tap;
    const Outcome fromOriginal =
        Execute(FromOriginal([&](std::string_view o, std::string& t, Progress& p) {
                  return UmlautStepFrom(o, t, options, p, &tap);
                }),
                input, 30, script);
    ExpectSame(fromOriginal, slow, input, what + " from the original");
    if (fromOriginal.outcome == StepOutcome::Done)
      EXPECT_TRUE(tap.keptTo(fromOriginal.text)) << what;
    // With room behind the text: the result is built in the text's buffer.
    testing::PrefixTap ownTap;
    const Outcome inOwnBuffer = Execute(
        [&](std::string& t, Progress& p) {
          t.reserve(t.size() * 8 + 256);
          return UmlautStepTapped(t, options, p, &ownTap);
        },
        input, 30, script);
    ExpectSame(inOwnBuffer, slow, input, what + " in its own buffer");
    if (inOwnBuffer.outcome == StepOutcome::Done)
      EXPECT_TRUE(ownTap.keptTo(inOwnBuffer.text)) << what;
  }
}

}  // namespace
}  // namespace trelvik
