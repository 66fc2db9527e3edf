// The fast guarded replacement and the rule-based steps against their literal
// reference twins, on seeded random texts full of delimiters that the
// replacements can create and destroy, with every option combination.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "reference/reference_replace_all.h"
#include "reference/reference_rules.h"
#include "support/option_letters.h"
#include "support/recording_host.h"
#include "transform/engine/region_guard.h"
#include "transform/engine/replace_all.h"
#include "transform/engine/step_text.h"
#include "transform/engine/tag_blank_scan.h"
#include "transform/operations.h"
#include "transform/rules/shared_rows.h"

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
  ScriptedHost(int reads, int gauge, AbortState state) : reads_(reads), state_(state) {
    if (gauge >= 0) abortAtGauge(gauge, state);
  }
  AbortState abortState() const override {
    if (reads_ > 0 && ++count_ >= reads_) return state_;
    return RecordingHost::abortState();
  }

 private:
  int reads_;
  AbortState state_;
  mutable int count_ = 0;
};

// The same, with AbortState kept as a flag that the steps read directly, as
// the batch frame keeps it: only the gauge can set it (reads are no calls).
class FlagHost : public ScriptedHost {
 public:
  FlagHost(int gauge, AbortState state) : ScriptedHost(0, gauge, state) {}
  void setGauge(int value) override {
    ScriptedHost::setGauge(value);
    flag_ = ScriptedHost::abortState();
  }
  const std::atomic<AbortState>* abortFlag() const override { return &flag_; }

 private:
  std::atomic<AbortState> flag_{AbortState::GoOn};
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
  AbortState state = AbortState::SkipFile;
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
  script.state = std::uniform_int_distribution<int>(0, 1)(rng) == 0 ? AbortState::SkipFile
                                                                    : AbortState::AbortRun;
  return script;
}

using StepFunction = std::function<StepOutcome(std::string&, Progress&)>;

// `spare` bytes of capacity behind the text: growing passes may build their
// result in the text's own buffer when it has room.
Outcome Execute(const StepFunction& step, const std::string& input, int startGauge,
                const AbortScript& script, std::size_t spare = 0, bool flag = false) {
  ScriptedHost scripted(script.reads, script.gauge, script.state);
  FlagHost flagged(script.gauge, script.state);
  ScriptedHost& host = flag ? flagged : scripted;
  Progress progress(host);
  progress.setGauge(startGauge);
  Outcome run;
  run.text.reserve(input.size() + spare);
  run.text = input;
  run.outcome = step(run.text, progress);
  run.gauges = Distinct(host.gauges);
  run.messages = host.messages.size();
  return run;
}

// Runs a step's second form, which reads the original where it lies and
// leaves its result in a text of its own, on the text Execute prepared.
template <class FromStep>
StepFunction FromOriginal(FromStep step) {
  return [step](std::string& text, Progress& progress) {
    const std::string original = std::move(text);
    text = std::string();
    return step(original, text, progress);
  };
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

// A step that ends Left leaves its file unwritten: its text is not compared
// (the fast steps do not make the part of the work that an abort cuts off).
void ExpectSame(const Outcome& fast, const Outcome& slow, const std::string& input,
                const std::string& what) {
  if (slow.outcome != StepOutcome::Left)
    ASSERT_EQ(Printable(fast.text), Printable(slow.text)) << what << " input " << Printable(input);
  ASSERT_EQ(fast.gauges, slow.gauges) << what << " input " << Printable(input);
  ASSERT_EQ(fast.outcome, slow.outcome) << what << " input " << Printable(input);
  ASSERT_EQ(fast.messages, slow.messages) << what;
}

TransformOptions OptionsFromBits(unsigned bits) { return testing::OptionBits(bits, "cpbga78t"); }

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

// The region test's answers for a whole text at once, against the literal
// test at every position, for each kind and both.
TEST(ReplaceDifferential, ProtectedRangesAgreeAtEveryPosition) {
  std::mt19937 rng(13);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(rng, 30);
    const bool comments = round % 3 != 1;
    const bool pre = round % 3 != 0;
    const auto ranges = detail::ProtectedRanges(text, comments, pre);
    detail::RangeCursor cursor(ranges);
    for (std::size_t p = 0; p <= text.size(); ++p) {
      const bool expected = (comments && reference::IsInComment(text, p)) ||
                            (pre && reference::IsInPreBlock(text, p));
      ASSERT_EQ(cursor.contains(p), expected)
          << Printable(text) << " @" << p << " comments " << comments << " pre " << pre;
    }
  }
}

// The tag blank scan made in the text's own buffer makes the text and the
// counts of the scan into a buffer of its own, for any rules made, with
// long runs that reach across the windows of the edge search.
TEST(ReplaceDifferential, TagBlankScanInPlaceAgreesWithTheScanIntoABuffer) {
  std::mt19937 rng(19);
  detail::TagBlankRules rules;
  rules.count = 8;
  for (std::size_t i = 0; i < 4; ++i) {
    const detail::TextRow& tag = detail::kTagBlankRows[i];
    const detail::TextRow& anchor = detail::kAnchorBlankRows[i];
    rules.rules[i] = detail::TagBlankRuleOf(tag.search, tag.replacement);
    rules.rules[4 + i] = detail::TagBlankRuleOf(anchor.search, anchor.replacement);
  }
  for (int round = 0; round < 4000; ++round) {
    std::string text = RandomText(rng, 60);
    text.insert(std::uniform_int_distribution<std::size_t>(0, text.size())(rng),
                std::string(std::uniform_int_distribution<std::size_t>(0, 70)(rng), ' '));
    const unsigned bits = std::uniform_int_distribution<unsigned>(1, 255)(rng);
    for (std::size_t i = 0; i < 8; ++i) rules.made[i] = (bits >> i) & 1;
    const ReplaceProtection protection{round % 3 != 1, round % 3 != 0};
    std::string separate;
    const detail::GroupScan expected = detail::ScanTagBlanks(text, rules, protection, separate);
    std::string inPlace = text;
    const detail::GroupScan scan = detail::ScanTagBlanksInPlace(inPlace, rules, protection);
    const std::string what = Printable(text) + " rules " + std::to_string(bits);
    ASSERT_EQ(scan.changed, expected.changed) << what;
    ASSERT_EQ(scan.found, expected.found) << what;
    ASSERT_EQ(inPlace, expected.changed ? separate : text) << what;
  }
}

// Arbitrary search and replacement texts over delimiter bytes, so that
// replacements make and break openers and closers, and matches straddle the
// bytes just inserted.
TEST(ReplaceDifferential, SinglePassesAgree) {
  std::mt19937 rng(23);
  const std::string bytes = "<!->- a\tpRe/";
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
    if (!cont && round % 3 == 0)
      replacement =
          search.substr(0, std::uniform_int_distribution<std::size_t>(0, search.size() - 1)(rng));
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

// Growing passes that continue behind their replacements, on texts with
// from no to plenty of spare capacity: the result is built in the text's own
// buffer ahead of the unread input, and moves to a second buffer when the
// growth outruns the spare room (runs of the search text make it grow fast).
TEST(ReplaceDifferential, GrowingPassesInSpareRoomAgree) {
  std::mt19937 rng(29);
  const std::string bytes = "<!->- a\tpRe/";
  auto randomString = [&](int minSize, int maxSize) {
    std::string s;
    for (int n = std::uniform_int_distribution<int>(minSize, maxSize)(rng); n > 0; --n)
      s += bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    return s;
  };
  const std::size_t spares[] = {0, 15, 16, 17, 20, 24, 32, 48, 64, 1000};
  for (int round = 0; round < 20000; ++round) {
    const std::string search = randomString(1, 3);
    const std::string replacement = randomString(static_cast<int>(search.size()) + 1, 6);
    std::string input = RandomText(rng, 25);
    for (int n = std::uniform_int_distribution<int>(0, 20)(rng); n > 0; --n)
      input += (n % 3 == 0 ? RandomText(rng, 2) : "") + search;
    input += RandomText(rng, 25);
    const int target = round % 3 == 0 ? kNoGaugeTarget : 31 + round % 69;
    const ReplaceProtection protection{round % 2 == 1, (round / 2) % 2 == 1};
    const std::size_t spare = spares[static_cast<std::size_t>(round) % std::size(spares)];
    const AbortScript script = RandomAbort(rng);
    auto pass = [&](auto function) {
      return [&, function](std::string& text, Progress& progress) {
        function(text, search, replacement, target, true, protection, progress);
        return StepOutcome::Done;
      };
    };
    // The same replacer for two passes in a row: the second starts with the
    // buffers the first left behind.
    auto twice = [&](std::string& text, Progress& progress) {
      StepText step(text);
      step.replaceAll(search, replacement, target, true, protection, progress);
      step.replaceAll(replacement, search + replacement, kNoGaugeTarget, true, protection,
                      progress);
      return StepOutcome::Done;
    };
    auto twiceSlow = [&](std::string& text, Progress& progress) {
      reference::ReplaceAllInModified(text, search, replacement, target, true, protection,
                                      progress);
      reference::ReplaceAllInModified(text, replacement, search + replacement, kNoGaugeTarget, true,
                                      protection, progress);
      return StepOutcome::Done;
    };
    const std::string what = "search '" + Printable(search) + "' -> '" + Printable(replacement) +
                             "' spare " + std::to_string(spare) + " protect " +
                             std::to_string(round % 4);
    ExpectSame(Execute(pass(&ReplaceAllInModified), input, 30, script, spare),
               Execute(pass(&reference::ReplaceAllInModified), input, 30, script), input, what);
    ExpectSame(Execute(twice, input, 30, script, spare), Execute(twiceSlow, input, 30, script),
               input, what + " twice");
  }
}

// A replacement, then a protected match, then a further match right behind
// it: the gauge must use the later match's position (a collapsing run once
// kept the protected one).
TEST(ReplaceDifferential, RunBehindAProtectedMatch) {
  const std::string input = "x>" + std::string(40, 'y') + "<!---->>>" + std::string(20, 'z');
  auto pass = [](auto function) {
    return [function](std::string& text, Progress& progress) {
      function(text, ">", "", 90, false, ReplaceProtection{true, false}, progress);
      return StepOutcome::Done;
    };
  };
  const Outcome fast = Execute(pass(&ReplaceAllInModified), input, 30, {});
  const Outcome slow = Execute(pass(&reference::ReplaceAllInModified), input, 30, {});
  EXPECT_EQ(slow.text, "x" + std::string(40, 'y') + "<!---->" + std::string(20, 'z'));
  ExpectSame(fast, slow, input, "run behind a protected match");
}

TEST(ReplaceDifferential, SpacesStepAgrees) {
  std::mt19937 rng(37);
  for (int round = 0; round < 8000; ++round) {
    const std::string input = RandomText(rng, 80);
    const unsigned bits = std::uniform_int_distribution<unsigned>(0, 255)(rng);
    const TransformOptions options = OptionsFromBits(bits);
    const AbortScript script = RandomAbort(rng);
    const Outcome fast = Execute(
        [&](std::string& t, Progress& p) { return SpacesStep(t, options, p); }, input, 6, script);
    const Outcome slow =
        Execute([&](std::string& t, Progress& p) { return reference::SpacesStep(t, options, p); },
                input, 6, script);
    ExpectSame(fast, slow, input, Describe(bits));
    const Outcome fromOriginal =
        Execute(FromOriginal([&](std::string_view o, std::string& t, Progress& p) {
                  return SpacesStepFrom(o, t, options, p);
                }),
                input, 6, script);
    ExpectSame(fromOriginal, slow, input, Describe(bits) + " from the original");
    if (script.reads == 0) {
      const Outcome flagged =
          Execute([&](std::string& t, Progress& p) { return SpacesStep(t, options, p); }, input, 6,
                  script, 0, true);
      ExpectSame(flagged, slow, input, Describe(bits) + " with a flag");
    }
  }
}

// AbortState found set at each read of AbortState in turn (the n-th read of
// a whole step, for every n up to the last): the step is left at the same
// check point as the passes one by one, with the same gauge values, and
// never ends Done.
TEST(ReplaceDifferential, AbortAtEveryReadAgrees) {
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

TEST(ReplaceDifferential, SpacingRulesAgree) {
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
TEST(ReplaceDifferential, SpacingRulesAgreeOnLongRuns) {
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

TEST(ReplaceDifferential, UmlautStepAgrees) {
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
    const Outcome fromOriginal =
        Execute(FromOriginal([&](std::string_view o, std::string& t, Progress& p) {
                  return UmlautStepFrom(o, t, options, p);
                }),
                input, 30, script);
    ExpectSame(fromOriginal, slow, input, what + " from the original");
  }
}

}  // namespace
}  // namespace trelvik
