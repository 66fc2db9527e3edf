#include "transform/region_tracker.h"

#include <algorithm>

#include "transform/byte_find.h"

namespace trelvik::detail {
namespace {

constexpr std::string_view kCommentOpener = "<!--";
constexpr std::string_view kCommentCloser = "-->";
constexpr std::string_view kPreOpenerName = "<pre";  // followed by '>' or ' '
constexpr std::string_view kPreCloser = "</pre>";
constexpr std::size_t kPreOpenerLength = 5;

// The closer is searched from the opener's start + 4, for both kinds.
constexpr std::size_t kCloserSearchOffset = 4;

bool IsPreOpenerEnd(char c) { return c == '>' || c == ' '; }

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Lowest start that a pattern of `length` bytes ending at or before `n` could
// not yet have been tested at.
std::size_t UntestedFrom(std::size_t n, std::size_t length) {
  return n >= length - 1 ? n - (length - 1) : 0;
}

}  // namespace

void RegionTracker::reset() {
  openerCursor_ = closerCursor_ = 0;
  haveOpener_ = closed_ = false;
  lastOpener_ = 0;
}

void RegionTracker::advanceOpeners(std::string_view frozen) {
  const std::size_t n = frozen.size();
  if (kind_ == RegionKind::Comment) {
    for (;;) {
      std::size_t s = FindBytes(frozen, openerCursor_, kCommentOpener);
      if (s == kNotFound) break;
      haveOpener_ = true, lastOpener_ = s, closed_ = false;
      closerCursor_ = s + kCloserSearchOffset;
      openerCursor_ = s + kCommentOpener.size();
    }
    openerCursor_ = std::max(openerCursor_, UntestedFrom(n, kCommentOpener.size()));
    return;
  }
  for (;;) {
    std::size_t s = FindBytesIgnoreCase(frozen, openerCursor_, kPreOpenerName);
    if (s == kNotFound) {
      openerCursor_ = std::max(openerCursor_, UntestedFrom(n, kPreOpenerName.size()));
      return;
    }
    if (s + kPreOpenerLength > n) {  // the byte after the name is not frozen yet
      openerCursor_ = s;
      return;
    }
    if (IsPreOpenerEnd(frozen[s + kPreOpenerName.size()])) {
      haveOpener_ = true, lastOpener_ = s, closed_ = false;
      closerCursor_ = s + kCloserSearchOffset;
    }
    // "<pre" holds no second '<', so no opener starts inside it.
    openerCursor_ = s + kPreOpenerName.size();
  }
}

void RegionTracker::advanceCloser(std::string_view frozen) {
  const std::string_view closer = kind_ == RegionKind::Comment ? kCommentCloser : kPreCloser;
  if (haveOpener_ && !closed_) {
    std::size_t c = kind_ == RegionKind::Comment
                        ? FindBytes(frozen, closerCursor_, closer)
                        : FindBytesIgnoreCase(frozen, closerCursor_, closer);
    if (c != kNotFound) closed_ = true;
  }
  closerCursor_ = std::max(closerCursor_, UntestedFrom(frozen.size(), closer.size()));
}

bool RegionTracker::openerStraddles(std::string_view frozen, std::string_view ahead) const {
  // An opener starting at one of the last (length - 1) frozen positions and
  // reaching into `ahead`.
  const std::size_t length =
      kind_ == RegionKind::Comment ? kCommentOpener.size() : kPreOpenerLength;
  const std::size_t n = frozen.size();
  const std::size_t tailSize = std::min(n, length - 1);
  char window[16];
  std::size_t size = 0;
  for (std::size_t i = n - tailSize; i < n; ++i) window[size++] = frozen[i];
  for (std::size_t i = 0; i < ahead.size() && i < length - 1; ++i) window[size++] = ahead[i];
  for (std::size_t s = 0; s < tailSize && s + length <= size; ++s) {
    if (kind_ == RegionKind::Comment) {
      if (std::string_view(window + s, length) == kCommentOpener) return true;
    } else {
      bool name = true;
      for (std::size_t i = 0; i < kPreOpenerName.size(); ++i)
        name = name && Fold(window[s + i]) == kPreOpenerName[i];
      if (name && IsPreOpenerEnd(window[s + kPreOpenerName.size()])) return true;
    }
  }
  return false;
}

bool RegionTracker::inside(std::string_view frozen, std::string_view ahead) {
  advanceOpeners(frozen);
  advanceCloser(frozen);
  // A straddling opener starts after every frozen one and leaves no room for
  // a closer before the position: inside.
  if (openerStraddles(frozen, ahead)) return true;
  return haveOpener_ && !closed_;
}

}  // namespace trelvik::detail
