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

// The made rule for a place, or rules.size() when none is made for it.
std::size_t RowOf(std::span<const PutBackRule> rules, std::span<const bool> made, PutBackSide side,
                  char letter) {
  for (std::size_t i = 0; i < rules.size(); ++i)
    if (made[i] && rules[i].side == side && rules[i].letter == letter) return i;
  return rules.size();
}

}  // namespace

GroupScan ScanAnchorPutBack(std::string_view text, std::span<const PutBackRule> rules,
                            std::span<const bool> made, const ReplaceProtection& protection,
                            std::string& out) {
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
    const bool behind = text[at] != '<';
    const PutBackSide side = behind ? PutBackSide::BehindTag : PutBackSide::InFrontOfTag;
    const char letter = behind ? text[at] : text[at + 1];
    const std::size_t row = RowOf(rules, made, side, letter);
    if (row == rules.size()) continue;
    ++scan.found[row];
    if (inside.contains(at)) continue;
    if (behind) {
      putBlank(at + 2);
    } else {
      if (protection.pre && PreBefore(text, at)) {
        scan.declined = true;
        return scan;
      }
      putBlank(at);
    }
  }
  if (scan.changed) out.append(text.data() + copied, text.size() - copied);
  return scan;
}

}  // namespace trelvik::detail
