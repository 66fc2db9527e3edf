// The guarded find-and-replace against its literal twin. The first bytes
// choose the search text, the replacement, the gauge target, whether the
// search goes on behind the replacement and which regions are protected; the
// rest is the text. Searches that would replace their own match forever
// without going on are not made (the literal twin would not end either).

#include <cstdint>
#include <string_view>

#include "fuzz_input.h"
#include "reference/reference_replace_all.h"
#include "step_run.h"
#include "transform/engine/replace_all.h"

namespace {

// Pieces that make and break the delimiters the region tests look for.
constexpr std::string_view kPieces[] = {"  ", " ",  "\t", "> <",   ">",      "<",    "-->", "<!--",
                                        "-",  "A>", "<a", "<PRE>", "</pre>", "\xE4", "x",   "!"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trelvik;
  fuzz::FuzzInput in = fuzz::SplitInput(data, size, 3);
  const std::string_view search = kPieces[in.bits & 15];
  const std::string_view replacement = kPieces[(in.bits >> 4) & 15];
  const bool continueAfter = in.bits & 0x100;
  const ReplaceProtection protection{(in.bits & 0x200) != 0, (in.bits & 0x400) != 0};
  const int target = (in.bits & 0x800) ? static_cast<int>((in.bits >> 12) % 101) : kNoGaugeTarget;
  // Without going on, a replacement that contains the search text would be
  // found again at the same place for ever.
  if (!continueAfter && replacement.find(search) != std::string_view::npos) return 0;

  auto fast = fuzz::RunStep(in.text, 6, [&](std::string& text, Progress& progress) {
    ReplaceAllInModified(text, search, replacement, target, continueAfter, protection, progress);
    return StepOutcome::Done;
  });
  auto literal = fuzz::RunStep(in.text, 6, [&](std::string& text, Progress& progress) {
    reference::ReplaceAllInModified(text, search, replacement, target, continueAfter, protection,
                                    progress);
    return StepOutcome::Done;
  });
  if (fast.text != literal.text) fuzz::ReportMismatch("replace text");
  if (fast.gauges != literal.gauges) fuzz::ReportMismatch("replace gauge values");

  // The whole-text region tests agree with the literal ones everywhere.
  for (std::size_t p = 0; p <= in.text.size() && p < 512; ++p) {
    if (IsInComment(in.text, p) != reference::IsInComment(in.text, p))
      fuzz::ReportMismatch("IsInComment");
    if (IsInPreBlock(in.text, p) != reference::IsInPreBlock(in.text, p))
      fuzz::ReportMismatch("IsInPreBlock");
  }
  return 0;
}
