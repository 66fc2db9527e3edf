#include "gui/change_regions.h"

#include <algorithm>
#include <cstring>

namespace trelvik::gui {

namespace {

// Bytes that must agree to count as agreeing again, and how far a
// difference may reach in either text.
constexpr std::size_t kAnchor = 12;
constexpr std::size_t kNear = 64;
constexpr std::size_t kReach = 4096;

std::size_t EqualRun(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t k = 0;
  while (k + 64 <= n && std::memcmp(a.data() + k, b.data() + k, 64) == 0) k += 64;
  while (k < n && a[k] == b[k]) ++k;
  return k;
}

}  // namespace

ChangeRegions FindChangeRegions(std::string_view a, std::string_view b,
                                const std::atomic<bool>& cancel, std::size_t workLimit) {
  ChangeRegions regions;
  std::size_t i = 0;
  std::size_t j = 0;
  std::size_t work = 0;
  // Bytes looked at, at most: a few dozen times the texts, so that the
  // search ends within a few seconds however the texts differ.
  workLimit = std::min(workLimit, 48 * (a.size() + b.size()) + 50'000'000);
  auto add = [&](std::size_t ai, std::size_t aj, std::size_t bi, std::size_t bj) {
    regions.original.push_back({ai, aj});
    regions.modified.push_back({bi, bj});
  };
  while (true) {
    if (cancel.load(std::memory_order_relaxed)) {
      regions.complete = false;
      return regions;
    }
    const std::size_t equal = EqualRun(a.substr(i), b.substr(j));
    i += equal;
    j += equal;
    work += equal / 16;
    if (i == a.size() || j == b.size()) break;
    if (work > workLimit) {
      regions.complete = false;
      return regions;
    }
    // Where both agree again: an anchor of the original behind the
    // difference found in the result nearby, the pair of skips that is
    // smallest together (repeated markup would otherwise pull the texts out
    // of step). Near the end the anchor is what is left.
    // Near first (most changes are a few bytes), then as far as kReach.
    bool found = false;
    std::size_t bestSkip = 0;
    std::size_t bestAt = 0;
    for (const std::size_t reach : {kNear, kReach}) {
      const std::string_view window = b.substr(j, reach + kAnchor);
      for (std::size_t skip = 0; skip <= reach && i + skip < a.size(); ++skip) {
        if (found && skip >= bestSkip + bestAt) break;
        const std::string_view anchor = a.substr(i + skip, kAnchor);
        // Only a match closer than the best one so far counts.
        const std::string_view before =
            found ? window.substr(0, bestSkip + bestAt - skip + anchor.size() - 1) : window;
        const std::size_t at = before.find(anchor);
        work += at == std::string_view::npos ? before.size() : at + anchor.size();
        if (at != std::string_view::npos && (!found || skip + at < bestSkip + bestAt)) {
          found = true;
          bestSkip = skip;
          bestAt = at;
        }
      }
      if (found) break;
    }
    if (found) {
      add(i, i + bestSkip, j, j + bestAt);
      i += bestSkip;
      j += bestAt;
      continue;
    }
    if (a.size() - i <= kReach + kAnchor && b.size() - j <= kReach + kAnchor) {
      add(i, a.size(), j, b.size());  // a different ending
      return regions;
    }
    regions.complete = false;
    return regions;
  }
  if (i < a.size() || j < b.size()) add(i, a.size(), j, b.size());
  return regions;
}

}  // namespace trelvik::gui
