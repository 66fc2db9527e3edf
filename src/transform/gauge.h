#pragma once
// Gauge values shared by the operations' steps.

#include <cmath>
#include <cstddef>

namespace trelvik {

// The gauge when the restructuring, the space removal and the comment
// removal begin (the frame has set it).
inline constexpr int kStepStartGauge = 6;
// A complete step; also what a ratio over an emptied text counts as.
inline constexpr int kGaugeComplete = 100;

// The gauge value of a replacement pass's step: start + trunc((target -
// start) * r), with r the match position over the length of the text after
// the step, or 1 when that length is 0.
inline int GaugeAt(int start, int target, std::size_t position, std::size_t length) {
  const double ratio =
      length == 0 ? 1.0 : static_cast<double>(position) / static_cast<double>(length);
  return start + static_cast<int>(std::trunc((target - start) * ratio));
}

}  // namespace trelvik
