#pragma once
// The blank rules at the edges of tags, made in one scan instead of a pass
// each, in this order: "> <" -> "><", ">  <" -> "><", "> " -> ">",
// " <" -> "<" (each a continuing guarded pass).
//
// Every match of these rows lies in one run of blanks together with the
// byte in front of it ('>') or behind it ('<'), and the rows only take
// blanks out of such runs: runs never join, and each run goes through the
// rows on its own. No opener or closer of a protected region can appear or
// go by taking a blank from behind a '>' or from in front of a '<' (none
// of them has a '>' before its last byte or a '<' after its first), except
// the blank that ends "<pre ", which the region test itself protects. So
// the region test at a match answers as it does at that byte in the text
// before the rows, and the answers for the whole text come from one walk.
//
// The scan counts the matches each row's pass would find, protected ones
// too: the caller makes each pass's steps (event processing and AbortState)
// from those counts.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "transform/replace_all.h"

namespace trelvik::detail {

inline constexpr std::size_t kTagBlankRowCount = 4;

struct TagBlankRow {
  std::string_view search;
  std::string_view replacement;
};

// The rows, in their order.
inline constexpr std::array<TagBlankRow, kTagBlankRowCount> kTagBlankRows = {{
    {"> <", "><"},
    {">  <", "><"},
    {"> ", ">"},
    {" <", "<"},
}};

struct TagBlankScan {
  std::array<std::size_t, kTagBlankRowCount> found{};  // matches per row, protected ones too
  bool changed = false;                                // `out` differs from the text
};

// Makes the rows marked in `made` on `text` and writes the result to `out`
// (emptied first).
TagBlankScan ScanTagBlanks(std::string_view text, const std::array<bool, kTagBlankRowCount>& made,
                           const ReplaceProtection& protection, std::string& out);

}  // namespace trelvik::detail
