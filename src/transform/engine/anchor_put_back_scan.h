#pragma once
// The rows that put one blank back at each anchor, made in one scan instead
// of a pass each, in this order: "A>" -> "A> ", "a>" -> "a> ", "<A" -> " <A",
// "<a" -> " <a" (each a continuing guarded pass).
//
// The matches of the four rows never overlap one another, a blank put in
// makes or breaks no match of a later row, and none of the places where a
// blank goes (behind "A>", in front of "<A") lies inside a comment or PRE
// opener or closer. A blank can only make one: in front of "<A" behind
// "<pre" it completes "<pre ". Without that, the regions stand where they
// stood and the region test at a match answers as it does at that byte in
// the text before the rows; where a PRE opener would be made and PRE
// elements are protected, the scan declines and the rows are made one by
// one.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "transform/engine/group_scan.h"
#include "transform/engine/replace_all.h"

namespace trelvik::detail {

struct PutBackRow {
  std::string_view search;
  std::string_view replacement;
};

inline constexpr std::array<PutBackRow, 4> kAnchorPutBackRows = {{
    {"A>", "A> "},
    {"a>", "a> "},
    {"<A", " <A"},
    {"<a", " <a"},
}};

// Makes the rows marked in `made` (one entry per row above) on `text` and
// writes the result to `out` (emptied first).
GroupScan ScanAnchorPutBack(std::string_view text, std::span<const bool> made,
                            const ReplaceProtection& protection, std::string& out);

}  // namespace trelvik::detail
