// The fast guarded replacement and the rule-based steps against their literal
// reference twins, on seeded random texts full of delimiters that the
// replacements can create and destroy, with every option combination.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "reference/reference_replace_all.h"
#include "reference/reference_rules.h"
#include "support/recording_host.h"
#include "transform/operations.h"
#include "transform/replace_all.h"

namespace trelvik {
namespace {

using testing::Distinct;
using testing::RecordingHost;

const std::vector<std::string>& Alphabet() {
  static const std::vector<std::string> pieces = {
      "<!--",     "-->",      "<!-",      "<!--#",    "<!DOCTYPE", "<!doctype",
      "<PRE>",    "<pre ",    "</PRE>",   "</pre>",   "<Pre>",     "<A",
      "<a",       "A>",       "a>",       "> <",      ">  <",      " ",
      "  ",       "    ",     "\t",       "\t\t",     "\r",        "\n",
      "\r\n",     "-",        ">",        "<",        "\xC4",      "\xE4",
      "\xD6",     "\xF6",     "\xDC",     "\xFC",     "\xDF",      "\xC3\x84",
      "\xC3\xA4", "\xC3\xB6", "\xC3\xBC", "\xC3\x9F", "\xC3",      std::string(1, '\0'),
      ",",        ".",        ";",        ":",        "!",         "?",
      "x",        "b",        "A",        "a",        "pre",       "PRE",
      "/",
  };
  return pieces;
}

std::string RandomText(std::mt19937& rng, int maxPieces) {
  const auto& pieces = Alphabet();
  std::uniform_int_distribution<int> count(0, maxPieces);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::string text;
  for (int n = count(rng); n > 0; --n) text += pieces[pick(rng)];
  return text;
}

// AbortState becomes `state` at the n-th read (0: never), or when the gauge
// reaches `gauge`: both engines read it and set the gauge at the same steps.
class ScriptedHost : public RecordingHost {
 public:
  ScriptedHost(int reads, int gauge, int state) : reads_(reads), state_(state) {
    if (gauge >= 0) abortAtGauge(gauge, state);
  }
  int abortState() const override {
    if (reads_ > 0 && ++count_ >= reads_) return state_;
    return RecordingHost::abortState();
  }

 private:
  int reads_, state_;
  mutable int count_ = 0;
};

struct Outcome {
  std::string text;
  std::vector<int> gauges;
  StepOutcome outcome = StepOutcome::Done;
  std::size_t messages = 0;
};

struct AbortScript {
  int reads = 0;
  int gauge = -1;
  int state = kSkipFile;
};

AbortScript RandomAbort(std::mt19937& rng) {
  AbortScript script;
  switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0:
      script.reads = std::uniform_int_distribution<int>(1, 40)(rng);
      break;
    case 1:
      script.gauge = std::uniform_int_distribution<int>(30, 99)(rng);
      break;
    default:
      break;  // no abort
  }
  script.state = std::uniform_int_distribution<int>(kSkipFile, kAbortRun)(rng);
  return script;
}

using StepFunction = std::function<StepOutcome(std::string&, Progress&)>;

Outcome Execute(const StepFunction& step, const std::string& input, int startGauge,
                const AbortScript& script) {
  ScriptedHost host(script.reads, script.gauge, script.state);
  Progress progress(host);
  progress.setGauge(startGauge);
  Outcome run;
  run.text = input;
  run.outcome = step(run.text, progress);
  run.gauges = Distinct(host.gauges);
  run.messages = host.messages.size();
  return run;
}

std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    }
  }
  return out;
}

void ExpectSame(const Outcome& fast, const Outcome& slow, const std::string& input,
                const std::string& what) {
  ASSERT_EQ(Printable(fast.text), Printable(slow.text)) << what << " input " << Printable(input);
  ASSERT_EQ(fast.gauges, slow.gauges) << what << " input " << Printable(input);
  ASSERT_EQ(fast.outcome, slow.outcome) << what << " input " << Printable(input);
  ASSERT_EQ(fast.messages, slow.messages) << what;
}

TransformOptions OptionsFromBits(unsigned bits) {
  TransformOptions options;
  options.protectComments = bits & 1;
  options.protectPre = bits & 2;
  options.removeBlanks = bits & 4;
  options.tagBlanks = bits & 8;
  options.anchorBlanks = bits & 16;
  options.punctAfterTag = bits & 32;
  options.punctBeforeTag = bits & 64;
  options.removeTabs = bits & 128;
  return options;
}

std::string Describe(unsigned bits) { return "options " + std::to_string(bits); }

TEST(ReplaceDifferential, RegionTestsAgreeAtEveryPosition) {
  std::mt19937 rng(11);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(rng, 30);
    for (std::size_t p = 0; p <= text.size(); ++p) {
      ASSERT_EQ(IsInComment(text, p), reference::IsInComment(text, p))
          << Printable(text) << " @" << p;
      ASSERT_EQ(IsInPreBlock(text, p), reference::IsInPreBlock(text, p))
          << Printable(text) << " @" << p;
    }
  }
}

// Arbitrary search and replacement texts over delimiter bytes, so that
// replacements make and break openers and closers, and matches straddle the
// bytes just inserted.
TEST(ReplaceDifferential, SinglePassesAgree) {
  std::mt19937 rng(23);
  const std::string bytes = "<!->- a\t";
  auto randomString = [&](int minSize, int maxSize) {
    std::string s;
    for (int n = std::uniform_int_distribution<int>(minSize, maxSize)(rng); n > 0; --n)
      s += bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    return s;
  };
  for (int round = 0; round < 6000; ++round) {
    const std::string input = RandomText(rng, 25) + randomString(0, 12);
    const std::string search = randomString(1, 4);
    const bool cont = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    // Without continuing, only shrinking replacements end (as in the callers).
    const std::string replacement =
        cont ? randomString(0, 5) : randomString(0, static_cast<int>(search.size()) - 1);
    const int target = std::uniform_int_distribution<int>(0, 2)(rng) == 0
                           ? kNoGaugeTarget
                           : std::uniform_int_distribution<int>(31, 99)(rng);
    const ReplaceProtection protection{round % 2 == 1, (round / 2) % 2 == 1};
    const AbortScript script = RandomAbort(rng);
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

TEST(ReplaceDifferential, SpacesStepAgrees) {
  std::mt19937 rng(37);
  for (int round = 0; round < 3000; ++round) {
    const std::string input = RandomText(rng, 40);
    const unsigned bits = std::uniform_int_distribution<unsigned>(0, 255)(rng);
    const TransformOptions options = OptionsFromBits(bits);
    const AbortScript script = RandomAbort(rng);
    const Outcome fast = Execute(
        [&](std::string& t, Progress& p) { return SpacesStep(t, options, p); }, input, 6, script);
    const Outcome slow =
        Execute([&](std::string& t, Progress& p) { return reference::SpacesStep(t, options, p); },
                input, 6, script);
    ExpectSame(fast, slow, input, Describe(bits));
  }
}

TEST(ReplaceDifferential, SpacingRulesAgree) {
  std::mt19937 rng(41);
  for (int round = 0; round < 3000; ++round) {
    const std::string input = RandomText(rng, 40);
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
  }
}

TEST(ReplaceDifferential, UmlautStepAgrees) {
  std::mt19937 rng(53);
  for (int round = 0; round < 3000; ++round) {
    const std::string input = RandomText(rng, 40);
    TransformOptions options = OptionsFromBits(round % 4);
    options.encoding = (round / 4) % 2 ? TextEncoding::Utf8 : TextEncoding::Cp1252;
    const AbortScript script = RandomAbort(rng);
    const Outcome fast = Execute(
        [&](std::string& t, Progress& p) { return UmlautStep(t, options, p); }, input, 30, script);
    const Outcome slow =
        Execute([&](std::string& t, Progress& p) { return reference::UmlautStep(t, options, p); },
                input, 30, script);
    ExpectSame(
        fast, slow, input,
        Describe(round % 4) + (options.encoding == TextEncoding::Utf8 ? " utf-8" : " cp1252"));
  }
}

}  // namespace
}  // namespace trelvik
