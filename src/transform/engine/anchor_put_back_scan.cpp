#include "transform/engine/anchor_put_back_scan.h"

#include "transform/engine/region_guard.h"
#include "transform/memory_advice.h"
#include "transform/simd/byte_filters.h"

namespace trelvik::detail {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// "<pre" in any case ends just before `p`.
bool PreBefore(std::string_view text, std::size_t p) {
  return p >= 4 && text[p - 4] == '<' && Lower(text[p - 3]) == 'p' && Lower(text[p - 2]) == 'r' &&
         Lower(text[p - 1]) == 'e';
}

}  // namespace

GroupScan ScanAnchorPutBack(std::string_view text, std::span<const bool> made,
                            const ReplaceProtection& protection, std::string& out) {
  GroupScan scan;
  out.clear();
  ProtectedPositions inside(text, protection.comments, protection.pre);

  std::size_t copied = 0;  // text[copied, ...) is not in `out` yet
  // A blank goes in at `at` (in front of the byte there).
  auto putBlank = [&](std::size_t at) {
    if (!scan.changed) ReserveLarge(out, text.size() + text.size() / 8 + 64);
    out.append(text.data() + copied, at - copied);
    out.push_back(' ');
    copied = at;
    scan.changed = true;
  };
  // The matches of all rows in text order, by one search: the blank of
  // "A>" goes in behind it, that of "<A" in front, so at one gap the former
  // comes first. The filter reads the byte behind each place.
  const ByteFilters& filters = BestFilters();
  const std::size_t end = text.size() >= 2 ? text.size() - 1 : 0;
  for (std::size_t at = filters.anchorEdge(text.data(), 0, end, {}); at < end;
       at = filters.anchorEdge(text.data(), at + 1, end, {})) {
    if (text[at] != '<') {
      const std::size_t row = text[at] == 'A' ? 0 : 1;
      if (made[row]) {
        ++scan.found[row];
        if (!inside.contains(at)) putBlank(at + 2);
      }
    } else {
      const std::size_t row = text[at + 1] == 'A' ? 2 : 3;
      if (made[row]) {
        ++scan.found[row];
        if (!inside.contains(at)) {
          if (protection.pre && PreBefore(text, at)) {
            scan.declined = true;
            return scan;
          }
          putBlank(at);
        }
      }
    }
  }
  if (scan.changed) out.append(text.data() + copied, text.size() - copied);
  return scan;
}

}  // namespace trelvik::detail
