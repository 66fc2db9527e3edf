#pragma once
// Gauge values shared by the operations' steps.

namespace trelvik {

// The gauge when the restructuring, the space removal and the comment
// removal begin (the frame has set it).
inline constexpr int kStepStartGauge = 6;
// A complete step; also what a ratio over an emptied text counts as.
inline constexpr int kGaugeComplete = 100;

}  // namespace trelvik
