#pragma once
// Where the result of an operation differs from the original, for marking
// both texts in the result dialog. The operations change a page in many
// small places (an umlaut becomes an entity, blanks and line breaks go or
// come, a comment goes), so the texts are walked side by side: equal runs
// are skipped fast, and at a difference the next place where both agree
// again is looked for nearby. That is not a minimal diff, but linear in the
// texts' size for such changes; a difference too wide to bridge, or more
// work than `workLimit`, ends the search (complete = false).

#include <atomic>
#include <cstddef>
#include <string_view>
#include <vector>

namespace trelvik::gui {

struct ByteRange {
  std::size_t begin;
  std::size_t end;
};

struct ChangeRegions {
  std::vector<ByteRange> original;  // changed ranges of the original text
  std::vector<ByteRange> modified;  // the matching ranges of the result
  bool complete = true;             // false: given up (too different, or cancelled)
};

ChangeRegions FindChangeRegions(std::string_view original, std::string_view modified,
                                const std::atomic<bool>& cancel,
                                std::size_t workLimit = 4'000'000'000);

}  // namespace trelvik::gui
