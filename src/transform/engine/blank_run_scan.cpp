#include "transform/engine/blank_run_scan.h"

#include "transform/engine/region_guard.h"
#include "transform/gauge.h"
#include "transform/memory_advice.h"
#include "transform/simd/byte_find.h"

namespace trelvik::detail {
namespace {

// Notes the gauge values of the pass's steps as they are made.
class GaugeNotes {
 public:
  GaugeNotes(int start, int target, int before, std::vector<GaugeChange>& changes)
      : start_(start), target_(target), shown_(before), changes_(changes) {}

  // The step `step` at `position`, leaving a text of `length`.
  void step(std::size_t step, std::size_t position, std::size_t length) {
    note(step, GaugeAt(start_, target_, position, length));
  }
  // `count` steps from `first` on at one position, the text one byte
  // shorter after each; the gauge cannot fall as the text shrinks, so equal
  // ends mean equal throughout.
  void collapse(std::size_t first, std::size_t count, std::size_t position,
                std::size_t lengthAfterFirst) {
    const int a = GaugeAt(start_, target_, position, lengthAfterFirst);
    const int b = GaugeAt(start_, target_, position, lengthAfterFirst - (count - 1));
    if (a == b) {
      note(first, a);
      return;
    }
    for (std::size_t i = 0; i < count; ++i) step(first + i, position, lengthAfterFirst - i);
  }

 private:
  void note(std::size_t step, int value) {
    if (value == shown_) return;
    shown_ = value;
    changes_.push_back({step, value});
  }

  int start_;
  int target_;
  int shown_;
  std::vector<GaugeChange>& changes_;
};

}  // namespace

BlankRunScan ScanBlankRuns(std::string_view text, const ReplaceProtection& protection,
                           int gaugeStart, int gaugeTarget, int gaugeBefore, std::string& out) {
  BlankRunScan scan;
  out.clear();
  ProtectedPositions inside(text, protection.comments, protection.pre);
  GaugeNotes gauge(gaugeStart, gaugeTarget, gaugeBefore, scan.changes);

  const std::size_t n = text.size();
  std::size_t removed = 0;  // bytes taken out so far
  std::size_t copied = 0;   // text[copied, ...) is not in `out` yet
  for (std::size_t at = FindBytes(text, 0, kBlankPair); at != kNotFound;) {
    const std::size_t end = BlanksEnd(text, at + 2);
    // The pass's matches in this run, each at its position in the text as
    // it then stands (the bytes in front of it, less those taken out).
    std::size_t p = at;
    while (end - p >= 2) {
      if (inside.contains(p)) {
        gauge.step(scan.steps++, p - removed, n - removed);
        p += 2;
        continue;
      }
      const std::size_t taken = end - p - 1;
      gauge.collapse(scan.steps, taken, p - removed, n - removed - 1);
      scan.steps += taken;
      if (!scan.changed) ReserveLarge(out, n);
      out.append(text.data() + copied, p + 1 - copied);
      copied = end;
      removed += taken;
      scan.changed = true;
      break;
    }
    at = end < n ? FindBytes(text, end, kBlankPair) : kNotFound;
  }
  if (scan.changed) out.append(text.data() + copied, n - copied);
  return scan;
}

}  // namespace trelvik::detail
