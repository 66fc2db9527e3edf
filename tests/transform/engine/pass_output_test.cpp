// Where a growing pass builds its result: in the text's own buffer ahead of
// the unread input while the spare room lasts, then in a second buffer.
// Passes run with from no to plenty of spare capacity, one and two in a row,
// give the text, gauge values and outcome of the literal replacement.

#include "transform/engine/pass_output.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "differential_support.h"
#include "reference/reference_replace_all.h"
#include "transform/engine/replace_all.h"
#include "transform/engine/step_text.h"

namespace trelvik {
namespace {

using testing::AbortScript;
using testing::Execute;
using testing::ExpectSame;
using testing::Printable;
using testing::RandomAbort;
using testing::RandomText;

// Growing passes that continue behind their replacements, on texts with
// from no to plenty of spare capacity: the result is built in the text's own
// buffer ahead of the unread input, and moves to a second buffer when the
// growth outruns the spare room (runs of the search text make it grow fast).
TEST(PassOutput, GrowingPassesInSpareRoomAgree) {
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

}  // namespace
}  // namespace trelvik
