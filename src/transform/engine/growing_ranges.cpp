#include "transform/engine/growing_ranges.h"

#include <algorithm>
#include <limits>

#include "transform/engine/region_delimiters.h"
#include "transform/simd/byte_find.h"

namespace trelvik::detail {
namespace {

// The last position of a range whose closer is not written yet.
constexpr std::size_t kOpen = std::numeric_limits<std::size_t>::max();

}  // namespace

GrowingRanges::GrowingRanges(bool comments, bool pre) : comments_(comments), pre_(pre) {}

// The first closer at or after the opener's start + 4, searched in the
// text so far and remembered once written.
void GrowingRanges::seekCloser(Kind& kind, std::string_view text) {
  if (!kind.haveOpener || kind.closed) return;
  const std::string_view closer = kind.isComment ? kCommentCloser : kPreCloser;
  const std::size_t at = kind.isComment
                             ? FindBytes(text, kind.closerFrom, closer)
                             : FindBytesIgnoreCase(text, kind.closerFrom, closer, kPreCloserProbe);
  if (at == kNotFound) {
    // A closer that starts further on may still end in the bytes to come.
    if (text.size() >= closer.size())
      kind.closerFrom = std::max(kind.closerFrom, text.size() - closer.size() + 1);
    return;
  }
  kind.closerAt = at;
  kind.closed = true;
  kind.ranges.back().last = at + closer.size() - 1;
}

void GrowingRanges::opener(Kind& kind, std::string_view text, std::size_t s) {
  if (kind.haveOpener) {
    // The range before ends at the new opener at the latest; its closer, if
    // written only further on, ends behind it.
    seekCloser(kind, text);
    if (!kind.closed || kind.ranges.back().last > s) kind.ranges.back().last = s;
  }
  const std::size_t first = s + 1;
  if (!kind.ranges.empty() && kind.ranges.back().last + 1 >= first)
    kind.ranges.back().last = kOpen;
  else
    kind.ranges.push_back({first, kOpen});
  kind.haveOpener = true;
  // The first closer at or after some start is still the first one at or
  // after any later start that does not pass it.
  const std::size_t from = s + kCloserSearchOffset;
  if (kind.closerAt != kNotFound && kind.closerAt >= from) {
    kind.closed = true;
    const std::size_t closerSize = kind.isComment ? kCommentCloser.size() : kPreCloser.size();
    kind.ranges.back().last = kind.closerAt + closerSize - 1;
    return;
  }
  kind.closed = false;
  kind.closerFrom = kind.closerAt != kNotFound ? from : std::max(kind.closerFrom, from);
  kind.closerAt = kNotFound;
}

void GrowingRanges::finish(Kind& kind, std::size_t size) {
  if (kind.haveOpener && !kind.closed) kind.ranges.back().last = size;
}

void GrowingRanges::extend(std::string_view text, bool complete) {
  const std::size_t n = text.size();
  // The openers that lie wholly in the text so far (both kinds, as the text
  // may grow); in the complete text, a comment opener may end at its end.
  const std::size_t end = complete
                              ? (n >= kCommentOpener.size() ? n - kCommentOpener.size() + 1 : 0)
                              : (n >= kPreOpenerLength ? n - kPreOpenerLength + 1 : 0);
  for (std::size_t s = scanned_; s < end; ++s) {
    s = FindOpenerStart(text, s, end, comments_, pre_);
    if (s >= end) break;
    const char* p = text.data() + s;
    if (comments_ && IsCommentOpenerAt(p))
      opener(commentKind_, text, s);
    else if (pre_ && s + kPreOpenerLength <= n && IsPreOpenerAt(p))
      opener(preKind_, text, s);
  }
  scanned_ = std::max(scanned_, end);
  seekCloser(commentKind_, text);
  seekCloser(preKind_, text);
  if (!complete) return;
  finish(commentKind_, n);
  finish(preKind_, n);
}

}  // namespace trelvik::detail
