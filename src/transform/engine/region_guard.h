#pragma once
// Incremental region tests for the guarded replacement: whether a position
// lies inside a comment ("<!--" ... "-->") or inside a PRE element ("<PRE>"
// or "<PRE " ... "</PRE>", letters in any case).
//
// A pass freezes the text in front of its search position: that prefix only
// ever grows at its end. The guard walks it once, lazily, in one scan for
// the openers of both kinds, remembering per kind the last opener that lies
// wholly inside it and whether a complete closer follows that opener
// (searched from the opener + 4). An opener that starts in the prefix but
// reaches past its end is found by a look at the bytes ahead.
//
// The answer equals the walk from position 0 that the region tests make:
// openers of one kind cannot overlap one another, so "the last opener before
// p" is the last occurrence that starts before p, and the closer must lie
// wholly between that opener + 4 and p.

#include <cstddef>
#include <string_view>
#include <vector>

namespace trelvik::detail {

// A run of positions [first, last] of a text.
struct PositionRange {
  std::size_t first;
  std::size_t last;
};

// Every position p of `text` (0 <= p <= text.size()) at which the region
// test answers "inside", as sorted, disjoint, non-adjacent ranges: the
// test's answers for the whole text at once, for a scan whose changes cannot
// move a region's edges. Linear in the text.
std::vector<PositionRange> ProtectedRanges(std::string_view text, bool comments, bool pre);

// Answers "inside" for positions asked in ascending order.
class RangeCursor {
 public:
  explicit RangeCursor(const std::vector<PositionRange>& ranges) : ranges_(ranges) {}
  bool contains(std::size_t p) { return touches(p, p); }
  // Whether some position of [first, last] answers "inside"; `first` too
  // ascends from one question to the next.
  bool touches(std::size_t first, std::size_t last) {
    while (next_ < ranges_.size() && ranges_[next_].last < first) ++next_;
    return next_ < ranges_.size() && ranges_[next_].first <= last;
  }

 private:
  const std::vector<PositionRange>& ranges_;
  std::size_t next_ = 0;
};

// The region test's answers for a whole text (none when neither kind
// protects), asked at ascending positions.
class ProtectedPositions {
 public:
  ProtectedPositions(std::string_view text, bool comments, bool pre)
      : ranges_(comments || pre ? ProtectedRanges(text, comments, pre)
                                : std::vector<PositionRange>{}),
        cursor_(ranges_) {}
  ProtectedPositions(const ProtectedPositions&) = delete;
  ProtectedPositions& operator=(const ProtectedPositions&) = delete;

  bool contains(std::size_t p) { return cursor_.contains(p); }
  bool touches(std::size_t first, std::size_t last) { return cursor_.touches(first, last); }

 private:
  std::vector<PositionRange> ranges_;
  RangeCursor cursor_;
};

class RegionGuard {
 public:
  // Which regions protect: comments, PRE elements, or both.
  RegionGuard(bool comments, bool pre);

  bool active() const { return comment_.enabled || pre_.enabled; }

  // The places in the text where an opener can start ("<!-", "<pr" in any
  // case; see OpenerWatch), kept up to date by the caller up to every place
  // whose three bytes are in front of the position of a query. The guard
  // then looks only there instead of scanning the text.
  void useKnownStarts(const std::vector<std::size_t>* starts) { knownStarts_ = starts; }

  // Whether position frozen.size() lies inside a protected region. `frozen`
  // is the whole text in front of that position and must extend the prefix
  // of the previous query (same bytes, possibly at another address);
  // `ahead` holds the text from the position on (4 bytes suffice).
  bool isProtected(std::string_view frozen, std::string_view ahead);

  // The last answer said "outside": no region was left open and none
  // started at the end of the text then.
  bool settledOutside() const { return haveLast_ && !lastAnswer_; }

 private:
  // What the guard knows of one kind of region in the frozen prefix.
  struct Region {
    bool enabled = false;
    bool haveOpener = false;
    std::size_t lastOpener = 0;
    bool closed = false;           // a closer follows the last opener
    std::size_t closerCursor = 0;  // next start not yet tested for a closer
  };

  void advanceOpeners(std::string_view frozen);
  void classify(std::string_view frozen, std::size_t s);
  static void registerOpener(Region& region, std::size_t s);
  void advanceCommentCloser(std::string_view frozen);
  void advancePreCloser(std::string_view frozen);
  bool inside(bool isComment, std::string_view frozen, std::string_view ahead);

  Region comment_;
  Region pre_;
  std::size_t scanned_ = 0;  // next start not yet tested for an opener of either kind
  const std::vector<std::size_t>* knownStarts_ = nullptr;
  std::size_t nextKnown_ = 0;  // index into *knownStarts_

  // The last question and its answer: a run of matches at one position asks
  // the same question again.
  bool haveLast_ = false;
  std::size_t lastSize_ = 0;
  char lastAhead_[4] = {};
  std::size_t lastAheadSize_ = 0;
  bool lastAnswer_ = false;
};

}  // namespace trelvik::detail
