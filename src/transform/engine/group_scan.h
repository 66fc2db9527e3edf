#pragma once
// What a scan reports that makes several rows of a rule table at once: the
// matches each row's pass would have found (protected ones too), from which
// the rule table makes the passes' calls, and whether the text changed.

#include <array>
#include <cstddef>

namespace trelvik::detail {

inline constexpr std::size_t kMaxGroupRows = 12;

struct GroupScan {
  std::array<std::size_t, kMaxGroupRows> found{};  // matches per row
  bool changed = false;                            // the new text differs from the old
  bool declined = false;  // the rows must be made one by one after all (nothing was called)
};

}  // namespace trelvik::detail
