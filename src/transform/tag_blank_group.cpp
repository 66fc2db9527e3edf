#include "transform/tag_blank_group.h"

#include <vector>

#include "transform/byte_filters.h"
#include "transform/memory_advice.h"
#include "transform/region_guard.h"

namespace trelvik::detail {
namespace {

enum Row : std::size_t { kBetweenTags, kTwoBetweenTags, kAfterTag, kBeforeTag };

// One run of blanks: its bounds [start, end) and whether a '>' stands in
// front of it and a '<' behind it.
struct BlankRun {
  std::size_t start;
  std::size_t end;
  bool afterTag;
  bool beforeTag;
};

// The blanks that the rows leave of `run`, with `insideAt` the region test
// at a position of the text.
template <class InsideAt>
std::size_t BlanksLeft(const BlankRun& run, const std::array<bool, kTagBlankRowCount>& made,
                       TagBlankScan& scan, InsideAt&& insideAt) {
  std::size_t blanks = run.end - run.start;
  const bool between = run.afterTag && run.beforeTag;
  // The matches of the first three rows begin at the '>'; the last at the
  // last blank, which stays the last while blanks go from the front.
  auto take = [&](Row row, std::size_t at, std::size_t left) {
    ++scan.found[row];
    if (!insideAt(at)) blanks = left;
  };
  if (made[kBetweenTags] && between && blanks == 1) take(kBetweenTags, run.start - 1, 0);
  if (made[kTwoBetweenTags] && between && blanks == 2) take(kTwoBetweenTags, run.start - 1, 0);
  if (made[kAfterTag] && run.afterTag && blanks >= 1) take(kAfterTag, run.start - 1, blanks - 1);
  if (made[kBeforeTag] && run.beforeTag && blanks >= 1) take(kBeforeTag, run.end - 1, blanks - 1);
  return blanks;
}

}  // namespace

TagBlankScan ScanTagBlanks(std::string_view text, const std::array<bool, kTagBlankRowCount>& made,
                           const ReplaceProtection& protection, std::string& out) {
  TagBlankScan scan;
  out.clear();
  const bool guarded = protection.comments || protection.pre;
  const std::vector<PositionRange> ranges =
      guarded ? ProtectedRanges(text, protection.comments, protection.pre)
              : std::vector<PositionRange>{};
  RangeCursor inside(ranges);
  auto insideAt = [&](std::size_t p) { return guarded && inside.contains(p); };

  const std::size_t n = text.size();
  if (n < 2) return scan;
  const ByteFilters& filters = BestFilters();
  std::size_t copied = 0;  // text[copied, ...) is not in `out` yet
  std::size_t from = 0;
  for (;;) {
    // The filter reads the byte after each position it tests.
    const std::size_t at = filters.tagBlank(text.data(), from, n - 1, TagBlankFilter{});
    if (at >= n - 1) break;
    BlankRun run{};
    if (text[at] == '>') {
      run.start = at + 1;
      run.end = run.start;
      while (run.end < n && text[run.end] == ' ') ++run.end;
    } else {
      // A blank before '<': its run began behind the last byte looked at,
      // as a '>' in front of it would have been found first.
      run.end = at + 1;
      run.start = at;
      while (run.start > from && text[run.start - 1] == ' ') --run.start;
    }
    run.afterTag = run.start > 0 && text[run.start - 1] == '>';
    run.beforeTag = run.end < n && text[run.end] == '<';
    const std::size_t blanks = BlanksLeft(run, made, scan, insideAt);
    if (blanks < run.end - run.start) {
      if (!scan.changed && out.capacity() < n) ReserveLarge(out, n);
      // The blanks that stay are the first ones of the run.
      out.append(text.data() + copied, run.start + blanks - copied);
      copied = run.end;
      scan.changed = true;
    }
    from = run.end;
  }
  if (scan.changed) out.append(text.data() + copied, n - copied);
  return scan;
}

}  // namespace trelvik::detail
