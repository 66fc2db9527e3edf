#pragma once
// What the differential tests share: seeded random texts full of the
// delimiters that replacements create and destroy, hosts that request an
// abort at a given read or gauge value, and a run of a fast step beside its
// literal twin from tests/reference, compared by text, gauge values,
// outcome and number of messages.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/option_letters.h"
#include "support/recording_host.h"
#include "transform/progress.h"
#include "transform/step.h"

namespace trelvik::testing {

inline const std::vector<std::string>& Alphabet() {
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

inline std::string RandomText(std::mt19937& rng, int maxPieces) {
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

inline AbortScript RandomAbort(std::mt19937& rng) {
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
inline Outcome Execute(const StepFunction& step, const std::string& input, int startGauge,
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

inline std::string Printable(const std::string& text) {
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
inline void ExpectSame(const Outcome& fast, const Outcome& slow, const std::string& input,
                       const std::string& what) {
  if (slow.outcome != StepOutcome::Left) {
    ASSERT_EQ(Printable(fast.text), Printable(slow.text)) << what << " input " << Printable(input);
  }
  ASSERT_EQ(fast.gauges, slow.gauges) << what << " input " << Printable(input);
  ASSERT_EQ(fast.outcome, slow.outcome) << what << " input " << Printable(input);
  ASSERT_EQ(fast.messages, slow.messages) << what;
}

inline TransformOptions OptionsFromBits(unsigned bits) { return OptionBits(bits, "cpbga78t"); }

inline std::string Describe(unsigned bits) { return "options " + std::to_string(bits); }

}  // namespace trelvik::testing
