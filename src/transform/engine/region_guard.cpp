#include "transform/engine/region_guard.h"

#include <algorithm>
#include <utility>

#include "transform/engine/region_delimiters.h"
#include "transform/simd/byte_find.h"

namespace trelvik::detail {
namespace {

// Lowest start that a pattern of `length` bytes ending at or before `n` could
// not yet have been tested at.
std::size_t UntestedFrom(std::size_t n, std::size_t length) {
  return n >= length - 1 ? n - (length - 1) : 0;
}

// An opener that starts at one of the last frozen positions and reaches
// into `ahead`.
bool OpenerStraddles(bool isComment, std::string_view frozen, std::string_view ahead) {
  const std::size_t length = isComment ? kCommentOpener.size() : kPreOpenerLength;
  const std::size_t n = frozen.size();
  const std::size_t tailSize = std::min(n, length - 1);
  // Both openers begin with '<'.
  if (frozen.substr(n - tailSize).find('<') == std::string_view::npos) return false;
  char window[2 * kPreOpenerLength];
  std::size_t size = 0;
  for (std::size_t i = n - tailSize; i < n; ++i) window[size++] = frozen[i];
  for (std::size_t i = 0; i < ahead.size() && i < length - 1; ++i) window[size++] = ahead[i];
  for (std::size_t s = 0; s < tailSize && s + length <= size; ++s)
    if (isComment ? IsCommentOpenerAt(window + s) : IsPreOpenerAt(window + s)) return true;
  return false;
}

// The ranges in which one kind of region answers "inside", built while
// the openers of that kind come by in order. A position p is inside when
// the last opener that starts before p (wholly in the text) has no closer
// starting at or after its start + 4 that ends before p: for the opener at
// s, the positions s + 1 up to the closer's last byte, or up to the next
// opener, from which that one decides.
class KindRanges {
 public:
  KindRanges(std::string_view text, bool isComment) : text_(text), isComment_(isComment) {}

  void opener(std::size_t s) {
    close(s);
    haveOpener_ = true;
    opener_ = s;
  }
  // No opener follows.
  std::vector<PositionRange> finish() {
    close(kNotFound);
    return std::move(ranges_);
  }

 private:
  // The range of the last opener, ended at the latest by `next`.
  void close(std::size_t next) {
    if (!haveOpener_) return;
    const std::size_t from = opener_ + kCloserSearchOffset;
    // The first closer at or after some start is still the first one at or
    // after any later start that does not pass it.
    if (!closerKnown_ || (closer_ != kNotFound && closer_ < from)) {
      closer_ = isComment_ ? FindBytes(text_, from, kCommentCloser)
                           : FindBytesIgnoreCase(text_, from, kPreCloser, kPreCloserProbe);
      closerKnown_ = true;
    }
    const std::size_t closerLength = isComment_ ? kCommentCloser.size() : kPreCloser.size();
    std::size_t last = closer_ == kNotFound ? text_.size() : closer_ + closerLength - 1;
    if (next != kNotFound) last = std::min(last, next);
    const std::size_t first = opener_ + 1;
    if (!ranges_.empty() && ranges_.back().last + 1 >= first)
      ranges_.back().last = std::max(ranges_.back().last, last);
    else
      ranges_.push_back({first, last});
  }

  std::string_view text_;
  bool isComment_;
  bool haveOpener_ = false;
  std::size_t opener_ = 0;
  bool closerKnown_ = false;
  std::size_t closer_ = 0;
  std::vector<PositionRange> ranges_;
};

// The union of two lists of sorted, disjoint ranges, adjacent ones joined.
std::vector<PositionRange> Union(const std::vector<PositionRange>& a,
                                 const std::vector<PositionRange>& b) {
  std::vector<PositionRange> all;
  all.reserve(a.size() + b.size());
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    const PositionRange& r =
        j == b.size() || (i < a.size() && a[i].first <= b[j].first) ? a[i++] : b[j++];
    if (!all.empty() && all.back().last + 1 >= r.first)
      all.back().last = std::max(all.back().last, r.last);
    else
      all.push_back(r);
  }
  return all;
}

}  // namespace

std::vector<PositionRange> ProtectedRanges(std::string_view text, bool comments, bool pre) {
  KindRanges commentKind(text, true), preKind(text, false);
  // One search for the openers of both kinds, wholly in the text.
  const std::size_t n = text.size();
  if (n >= kCommentOpener.size()) {
    // The last start with a whole comment opener + 1; a PRE opener needs
    // one byte more.
    const std::size_t end = n - kCommentOpener.size() + 1;
    for (std::size_t s = 0; s < end; ++s) {
      s = FindOpenerStart(text, s, end, comments, pre);
      if (s >= end) break;
      const char* p = text.data() + s;
      if (comments && IsCommentOpenerAt(p))
        commentKind.opener(s);
      else if (pre && s + kPreOpenerLength <= n && IsPreOpenerAt(p))
        preKind.opener(s);
    }
  }
  std::vector<PositionRange> commentRanges = commentKind.finish();
  std::vector<PositionRange> preRanges = preKind.finish();
  if (!pre) return commentRanges;
  if (!comments) return preRanges;
  return Union(commentRanges, preRanges);
}

RegionGuard::RegionGuard(bool comments, bool pre) {
  comment_.enabled = comments;
  pre_.enabled = pre;
}

void RegionGuard::registerOpener(Region& region, std::size_t s) {
  region.haveOpener = true;
  region.lastOpener = s;
  region.closed = false;
  region.closerCursor = s + kCloserSearchOffset;
}

void RegionGuard::classify(std::string_view frozen, std::size_t s) {
  const char* p = frozen.data() + s;
  if (comment_.enabled && IsCommentOpenerAt(p))
    registerOpener(comment_, s);
  else if (pre_.enabled && IsPreOpenerAt(p))
    registerOpener(pre_, s);
}

void RegionGuard::advanceOpeners(std::string_view frozen) {
  const std::size_t n = frozen.size();
  // Starts with all five bytes frozen: both kinds can be decided there.
  if (n >= kPreOpenerLength) {
    const std::size_t end = n - (kPreOpenerLength - 1);
    if (knownStarts_) {
      const std::vector<std::size_t>& starts = *knownStarts_;
      for (; nextKnown_ < starts.size() && starts[nextKnown_] < end; ++nextKnown_)
        if (starts[nextKnown_] >= scanned_) classify(frozen, starts[nextKnown_]);
    } else {
      for (std::size_t s = scanned_; s < end; ++s) {
        s = FindOpenerStart(frozen, s, end, comment_.enabled, pre_.enabled);
        if (s >= end) break;
        classify(frozen, s);
      }
    }
    scanned_ = std::max(scanned_, end);
  }
  // A comment opener that ends exactly at the position. A later query that
  // sees its fifth byte registers it again, which changes nothing.
  if (comment_.enabled && n >= kCommentOpener.size() && n - kCommentOpener.size() >= scanned_ &&
      IsCommentOpenerAt(frozen.data() + n - kCommentOpener.size()))
    registerOpener(comment_, n - kCommentOpener.size());
}

void RegionGuard::advanceCommentCloser(std::string_view frozen) {
  if (comment_.haveOpener && !comment_.closed &&
      FindBytes(frozen, comment_.closerCursor, kCommentCloser) != kNotFound)
    comment_.closed = true;
  comment_.closerCursor =
      std::max(comment_.closerCursor, UntestedFrom(frozen.size(), kCommentCloser.size()));
}

void RegionGuard::advancePreCloser(std::string_view frozen) {
  if (pre_.haveOpener && !pre_.closed &&
      FindBytesIgnoreCase(frozen, pre_.closerCursor, kPreCloser, kPreCloserProbe) != kNotFound)
    pre_.closed = true;
  pre_.closerCursor = std::max(pre_.closerCursor, UntestedFrom(frozen.size(), kPreCloser.size()));
}

bool RegionGuard::inside(bool isComment, std::string_view frozen, std::string_view ahead) {
  if (isComment)
    advanceCommentCloser(frozen);
  else
    advancePreCloser(frozen);
  // A straddling opener starts after every frozen one and leaves no room for
  // a closer before the position: inside.
  if (OpenerStraddles(isComment, frozen, ahead)) return true;
  const Region& region = isComment ? comment_ : pre_;
  return region.haveOpener && !region.closed;
}

bool RegionGuard::isProtected(std::string_view frozen, std::string_view ahead) {
  if (!active()) return false;
  ahead = ahead.substr(0, sizeof lastAhead_);
  if (haveLast_ && frozen.size() == lastSize_ &&
      ahead == std::string_view(lastAhead_, lastAheadSize_))
    return lastAnswer_;
  advanceOpeners(frozen);
  // The comment test is made first; the PRE test only when it did not protect.
  bool answer = comment_.enabled && inside(true, frozen, ahead);
  if (!answer) answer = pre_.enabled && inside(false, frozen, ahead);
  haveLast_ = true;
  lastSize_ = frozen.size();
  lastAheadSize_ = ahead.size();
  std::copy(ahead.begin(), ahead.end(), lastAhead_);
  lastAnswer_ = answer;
  return answer;
}

}  // namespace trelvik::detail
