// The conversion to UTF-8 against its literal twin on small inputs: same
// text, messages and outcome for the options of the first byte (byte-order
// mark, no meta, decoding, protected comments, protected PRE, and the
// encoding asked for in the last two bits). A finished result is always
// valid UTF-8.

#include <cstdint>

#include "fuzz_input.h"
#include "reference/reference_utf8.h"
#include "support/prefix_tap.h"
#include "support/recording_host.h"
#include "transform/engine/utf8_transcode.h"
#include "transform/operations.h"

namespace {

struct Run {
  std::string text;
  trelvik::StepOutcome outcome;
  std::vector<std::string> messages;
};

template <typename Step>
Run Convert(const std::string& input, const trelvik::TransformOptions& options, Step step) {
  trelvik::testing::RecordingHost host;
  trelvik::Progress progress(host);
  Run run{{}, trelvik::StepOutcome::Done, {}};
  run.outcome = step(input, run.text, options, progress, "/tmp/seite.htm");
  for (const auto& m : host.messages) run.messages.push_back(m.text);
  if (run.outcome != trelvik::StepOutcome::Done) run.text.clear();
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trelvik;
  fuzz::FuzzInput in = fuzz::SplitInput(data, size, 1);
  TransformOptions options;
  options.addBom = in.bits & 1;
  options.insertMeta = !(in.bits & 2);
  options.decodeEntities = in.bits & 4;
  options.protectComments = in.bits & 8;
  options.protectPre = in.bits & 16;
  const unsigned encoding = (in.bits >> 6) % 3;
  options.encoding = encoding == 0   ? TextEncoding::Auto
                     : encoding == 1 ? TextEncoding::Cp1252
                                     : TextEncoding::Utf8;

  const Run literal = Convert(in.text, options, reference::Utf8Conversion);
  testing::PrefixTap tap;
  const Run fast = Convert(in.text, options,
                           [&tap](std::string_view original, std::string& modified,
                                  const TransformOptions& o, Progress& p, std::string_view path) {
                             return Utf8StepFrom(original, modified, o, p, path, &tap);
                           });
  // What it hands over while it builds is the front of its result.
  if (fast.outcome == StepOutcome::Done && !tap.keptTo(fast.text))
    fuzz::ReportMismatch("utf8 handed-over front");
  if (fast.text != literal.text) fuzz::ReportMismatch("utf8 text");
  if (fast.outcome != literal.outcome) fuzz::ReportMismatch("utf8 outcome");
  if (fast.messages != literal.messages) fuzz::ReportMismatch("utf8 messages");
  if (!detail::IsStrictUtf8(fast.text)) fuzz::ReportMismatch("utf8 result is not UTF-8");
  return 0;
}
