#pragma once
// The collapse of blank runs ("  " -> " ", searched again at the insertion
// point) in one scan instead of a pass that replaces one match at a time.
//
// A run of blanks at a position outside every protected region collapses
// to one blank in a step per blank taken; inside one, each pair of blanks
// is a protected match that the pass steps over. No region opener or
// closer has a blank but the one that ends "<pre ", and a run keeps its
// first blank, so the regions stand where they stood: the region test at a
// match answers as it does at that byte of the text before the pass.
//
// The scan counts the pass's steps and notes where its gauge changes (it
// rises with the match position over the length of the text after the
// step), so that the caller makes the pass's calls from them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "transform/engine/replace_all.h"

namespace trelvik::detail {

inline constexpr std::string_view kBlankPair = "  ";
inline constexpr std::string_view kOneBlank = " ";

// From step `step` (0-based) on, the pass shows `value`.
struct GaugeChange {
  std::size_t step;
  int value;
};

struct BlankRunScan {
  std::size_t steps = 0;             // matches, protected ones too
  std::vector<GaugeChange> changes;  // in step order
  bool changed = false;              // `out` differs from the text
};

// Collapses the unprotected runs of `text` into `out` (emptied first). The
// gauge moves from `gaugeStart` towards `gaugeTarget` and shows
// `gaugeBefore` when the pass begins.
BlankRunScan ScanBlankRuns(std::string_view text, const ReplaceProtection& protection,
                           int gaugeStart, int gaugeTarget, int gaugeBefore, std::string& out);

}  // namespace trelvik::detail
