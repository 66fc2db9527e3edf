// The rule-based steps (umlauts, space and tab removal, the tag spacing rules
// of restructuring) against their literal twins, under the option bits of
// the first two bytes.

#include <cstdint>

#include "fuzz_input.h"
#include "reference/reference_rules.h"
#include "step_run.h"
#include "support/option_letters.h"
#include "support/prefix_tap.h"
#include "transform/operations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trelvik;
  fuzz::FuzzInput in = fuzz::SplitInput(data, size, 2);
  const TransformOptions o = testing::OptionBits(in.bits, "bga78tcpu");

  using Step = StepOutcome (*)(std::string&, const TransformOptions&, Progress&);
  // The second form of a step reads the original where it lies.
  using FromStep = StepOutcome (*)(std::string_view, std::string&, const TransformOptions&,
                                   Progress&, ResultTap*);
  struct Pair {
    Step fast, literal;
    FromStep fromOriginal;  // none for the spacing rules
    int startGauge;
    const char* name;
  };
  const Pair pairs[] = {
      // With room behind the text, the umlaut correction builds its result
      // in the text's own buffer.
      {[](std::string& text, const TransformOptions& options, Progress& progress) {
         text.reserve(text.size() * 8 + 256);
         return UmlautStep(text, options, progress);
       },
       reference::UmlautStep, UmlautStepFrom, 30, "umlauts"},
      {SpacesStep, reference::SpacesStep,
       [](std::string_view original, std::string& modified, const TransformOptions& options,
          Progress& progress,
          ResultTap*) { return SpacesStepFrom(original, modified, options, progress); },
       6, "spaces"},
      {RestructureSpacingRules, reference::RestructureSpacingRules, nullptr, 76, "spacing rules"},
  };
  const Pair& pair = pairs[(in.bits >> 9) % 3];
  auto fast = fuzz::RunStep(in.text, pair.startGauge,
                            [&](std::string& t, Progress& p) { return pair.fast(t, o, p); });
  auto literal = fuzz::RunStep(in.text, pair.startGauge,
                               [&](std::string& t, Progress& p) { return pair.literal(t, o, p); });
  if (!(fast == literal)) fuzz::ReportMismatch(pair.name);
  if (pair.fromOriginal) {
    // What it hands over while it builds is the front of its result.
    testing::PrefixTap tap;
    auto fromOriginal = fuzz::RunStep(in.text, pair.startGauge, [&](std::string& t, Progress& p) {
      const std::string original = std::move(t);
      t = std::string();
      return pair.fromOriginal(original, t, o, p, &tap);
    });
    if (!(fromOriginal == literal)) fuzz::ReportMismatch(pair.name);
    if (!tap.keptTo(fromOriginal.text)) fuzz::ReportMismatch("handed-over front");
  }
  return 0;
}
