#pragma once
// Incremental region test for the guarded replacement. A pass freezes the
// text in front of its search position: that prefix only ever grows at its
// end. The tracker walks it once, lazily, remembering the last opener that
// lies wholly inside it and whether a complete closer follows that opener
// (searched from the opener + 4). An opener that starts in the prefix but
// reaches past its end is found by a look at the bytes ahead.
//
// The answer equals the walk from position 0 that the region tests make:
// openers cannot overlap one another, so "the last opener before p" is the
// last occurrence that starts before p, and the closer must lie wholly
// between that opener + 4 and p.

#include <cstddef>
#include <string_view>

namespace trelvik::detail {

enum class RegionKind {
  Comment,  // "<!--" ... "-->"
  Pre,      // "<PRE>" or "<PRE " ... "</PRE>", letters in any case
};

class RegionTracker {
 public:
  explicit RegionTracker(RegionKind kind) : kind_(kind) {}

  // Forget everything: the next query starts a new text.
  void reset();

  // Whether position frozen.size() lies inside a region. `frozen` is the
  // whole text in front of that position and must extend the prefix of the
  // previous query (same bytes, possibly at another address); `ahead` holds
  // the text from the position on (4 bytes suffice).
  bool inside(std::string_view frozen, std::string_view ahead);

 private:
  void advanceOpeners(std::string_view frozen);
  void advanceCloser(std::string_view frozen);
  bool openerStraddles(std::string_view frozen, std::string_view ahead) const;

  RegionKind kind_;
  std::size_t openerCursor_ = 0;  // next start position not yet tested for an opener
  std::size_t closerCursor_ = 0;  // next start position not yet tested for a closer
  bool haveOpener_ = false;
  std::size_t lastOpener_ = 0;
  bool closed_ = false;
};

}  // namespace trelvik::detail
