// The text of a step: what one guarded pass learns of the openers serves
// the next one only while the text changed through passes alone.

#include "transform/engine/step_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recording_host.h"

namespace trelvik {
namespace {

using testing::RecordingHost;

constexpr ReplaceProtection kComments{true, false};

TEST(StepText, AChangeByOtherMeansIsSeenByTheNextPass) {
  RecordingHost host;
  Progress progress(host);
  std::string text = "a <b> c <i> d";
  {
    StepText step(text);
    // No opener anywhere: the pass finds none, and its result has none.
    step.replaceAll("> ", ">", kNoGaugeTarget, true, kComments, progress);
    EXPECT_EQ(step.view(), "a <b>c <i>d");
    // An unclosed comment opener now stands in front of everything: the
    // next pass must not replace inside it.
    step.change([](std::string& t) { t.insert(0, "<!--"); });
    step.replaceAll(" <", "<", kNoGaugeTarget, true, kComments, progress);
    EXPECT_EQ(step.view(), "<!--a <b>c <i>d");
  }
  // The text comes back to its owner when the step ends.
  EXPECT_EQ(text, "<!--a <b>c <i>d");
}

TEST(StepText, OpenersMadeByOnePassProtectInTheNext) {
  RecordingHost host;
  Progress progress(host);
  std::string text = "x<!-\t- a <b>";
  StepText step(text);
  // Not guarded and not continuing: the opener it makes is found afresh.
  step.replaceAll("\t", "", kNoGaugeTarget, false, ReplaceProtection{}, progress);
  step.replaceAll(" <", "<", kNoGaugeTarget, true, kComments, progress);
  EXPECT_EQ(step.view(), "x<!-- a <b>");
  // A continuing guarded pass makes one; the pass after it sees it.
  step.change([](std::string& t) { t = "y: <b> c"; });
  step.replaceAll(": ", "<!--", kNoGaugeTarget, true, kComments, progress);
  step.replaceAll(" c", "c", kNoGaugeTarget, true, kComments, progress);
  EXPECT_EQ(step.view(), "y<!--<b> c");
}

// A pass that is left with a replacement still waiting to be searched again
// (AbortState set after its first match) hands the starts of its whole
// result to the next pass: that pass, making its one step, must see the
// comment opener behind the waiting blank where it is.
TEST(StepText, APassLeftWithPendingBytesHandsOnItsWholeResult) {
  RecordingHost host;
  host.setAbortState(AbortState::SkipFile);
  Progress progress(host);
  std::string text = "a  b<!-- x > <y -->";
  StepText step(text);
  step.replaceAll("  ", " ", kNoGaugeTarget, false, kComments, progress);
  EXPECT_EQ(step.view(), "a b<!-- x > <y -->");
  step.replaceAll("> <", "><", kNoGaugeTarget, true, kComments, progress);
  EXPECT_EQ(step.view(), "a b<!-- x > <y -->");
}

}  // namespace
}  // namespace trelvik
