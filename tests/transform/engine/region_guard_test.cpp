// The region tests (in a comment? in a PRE block?) against the literal tests
// that walk the openers from the text's start, at every position of seeded
// random texts full of openers and closers: one position at a time, and the
// protected ranges of a whole text at once.

#include "transform/engine/region_guard.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "differential_support.h"
#include "reference/reference_replace_all.h"

namespace trelvik {
namespace {

using testing::Printable;
using testing::RandomText;

TEST(RegionGuard, RegionTestsAgreeAtEveryPosition) {
  std::mt19937 rng(11);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(rng, 30);
    for (std::size_t p = 0; p <= text.size(); ++p) {
      ASSERT_EQ(IsInComment(text, p), reference::IsInComment(text, p))
          << Printable(text) << " @" << p;
      ASSERT_EQ(IsInPreBlock(text, p), reference::IsInPreBlock(text, p))
          << Printable(text) << " @" << p;
    }
  }
}

// The region test's answers for a whole text at once, against the literal
// test at every position, for each kind and both.
TEST(RegionGuard, ProtectedRangesAgreeAtEveryPosition) {
  std::mt19937 rng(13);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(rng, 30);
    const bool comments = round % 3 != 1;
    const bool pre = round % 3 != 0;
    const auto ranges = detail::ProtectedRanges(text, comments, pre);
    detail::RangeCursor cursor(ranges);
    for (std::size_t p = 0; p <= text.size(); ++p) {
      const bool expected = (comments && reference::IsInComment(text, p)) ||
                            (pre && reference::IsInPreBlock(text, p));
      ASSERT_EQ(cursor.contains(p), expected)
          << Printable(text) << " @" << p << " comments " << comments << " pre " << pre;
    }
  }
}

}  // namespace
}  // namespace trelvik
