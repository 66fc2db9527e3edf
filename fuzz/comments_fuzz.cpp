// Comment and DOCTYPE removal against its literal twin on small inputs: same
// text, gauge values, messages and outcome for the option bits of the first
// byte.

#include <cstdint>

#include "fuzz_input.h"
#include "reference/reference_comments.h"
#include "support/option_letters.h"
#include "support/prefix_tap.h"
#include "support/recording_host.h"
#include "transform/operations.h"

namespace {

struct Run {
  std::string text;
  trelvik::StepOutcome outcome;
  std::vector<int> gauges;
  std::vector<std::string> messages;
};

template <typename Step>
Run RunComments(const std::string& input, const trelvik::TransformOptions& options, Step step) {
  trelvik::testing::RecordingHost host;
  trelvik::Progress progress(host);
  progress.assumeGauge(6);
  Run run{input, trelvik::StepOutcome::Done, {}, {}};
  run.outcome = step(run.text, options, progress, "/tmp/seite.htm");
  run.gauges = trelvik::testing::Distinct(host.gauges);
  for (const auto& m : host.messages) run.messages.push_back(m.text);
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trelvik;
  fuzz::FuzzInput in = fuzz::SplitInput(data, size, 1);
  // Protecting comments and PRE elements (c, p) must not matter.
  const TransformOptions options = testing::OptionBits(in.bits, "sdcp");

  Run literal = RunComments(in.text, options, reference::Comments);
  testing::PrefixTap tap;
  // Both forms of the step: in place, and reading the original where it lies.
  const Run forms[] = {
      RunComments(in.text, options, CommentsStep),
      RunComments(
          in.text, options,
          [&tap](std::string& text, const TransformOptions& o, Progress& p, std::string_view path) {
            const std::string original = std::move(text);
            text = std::string();
            return CommentsStepFrom(original, text, o, p, path, &tap);
          }),
  };
  // What it hands over while it builds is the front of its result.
  if (!tap.keptTo(forms[1].text)) fuzz::ReportMismatch("comments handed-over front");
  for (const Run& fast : forms) {
    if (fast.text != literal.text) fuzz::ReportMismatch("comments text");
    if (fast.outcome != literal.outcome) fuzz::ReportMismatch("comments outcome");
    if (fast.gauges != literal.gauges) fuzz::ReportMismatch("comments gauge values");
    if (fast.messages != literal.messages) fuzz::ReportMismatch("comments messages");
  }
  return 0;
}
