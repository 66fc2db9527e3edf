#pragma once
// The region test's answers (see ProtectedRanges) for a text that grows at
// its end while it is asked, as when a scan follows the pass that is still
// writing the text. A position is decided once the text reaches 5 bytes
// beyond it: every opener that starts before it then lies wholly in the
// text, and whether a closer of that opener ends before it is written.
//
// Per kind, the ranges are those of ProtectedRanges, built while the
// openers come by; the range of the last opener stays open (reaching every
// decided position) until its closer is written. A later opener inside it
// cannot shorten what it covers: the positions up to that closer's end
// stay inside by the later opener's range, whose first closer ends there or
// later.

#include <cstddef>
#include <string_view>
#include <vector>

#include "transform/engine/region_guard.h"

namespace trelvik::detail {

class GrowingRanges {
 public:
  GrowingRanges(bool comments, bool pre);
  GrowingRanges(const GrowingRanges&) = delete;  // the cursors refer to the ranges
  GrowingRanges& operator=(const GrowingRanges&) = delete;

  // `text` is the text so far: the same bytes as at the last call, and
  // perhaps more. With `complete` it is the whole text, and every position
  // up to its size is decided; otherwise those up to text.size() - 5.
  void extend(std::string_view text, bool complete);

  // The answers at decided positions, asked in ascending order.
  bool contains(std::size_t p) { return touches(p, p); }
  bool touches(std::size_t first, std::size_t last) {
    return commentKind_.cursor.touches(first, last) || preKind_.cursor.touches(first, last);
  }

 private:
  struct Kind {
    explicit Kind(bool isComment) : isComment(isComment), cursor(ranges) {}
    bool isComment;
    bool haveOpener = false;
    bool closed = false;  // the last opener's closer is written
    // The first closer found by the last search (kNotFound: none), and
    // while there is none, the next start to test.
    std::size_t closerAt = static_cast<std::size_t>(-1);
    std::size_t closerFrom = 0;
    std::vector<PositionRange> ranges;
    RangeCursor cursor;
  };

  static void opener(Kind& kind, std::string_view text, std::size_t s);
  static void seekCloser(Kind& kind, std::string_view text);
  static void finish(Kind& kind, std::size_t size);

  bool comments_;
  bool pre_;
  Kind commentKind_{true};
  Kind preKind_{false};
  std::size_t scanned_ = 0;  // the next start not yet tested for an opener
};

}  // namespace trelvik::detail
