// The stop scan against a plain search: runs of queries over one buffer, as
// the conversion pass makes them (mostly forwards, in short hops, with ends
// inside and at the edge of the readable bytes), at every vector width.

#include "transform/simd/stop_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/vector_width_name.h"
#include "transform/simd/vector_width.h"

namespace trelvik {
namespace {

using detail::VectorWidth;

// The first byte of the set in [from, end); with blank pairs, a blank
// followed by a byte outside the set passes, unless it is the last byte.
std::size_t PlainStop(const std::string& hay, std::size_t from, std::size_t end,
                      const bool (&inSet)[256], bool pairs) {
  for (std::size_t s = from; s < end; ++s) {
    if (!inSet[static_cast<unsigned char>(hay[s])]) continue;
    if (pairs && hay[s] == ' ' && s + 1 < end && !inSet[static_cast<unsigned char>(hay[s + 1])])
      continue;
    return s;
  }
  return end;
}

class StopScanAtWidth : public ::testing::TestWithParam<VectorWidth> {};

INSTANTIATE_TEST_SUITE_P(EveryWidth, StopScanAtWidth,
                         ::testing::ValuesIn(detail::AvailableVectorWidths()),
                         [](const auto& info) { return testing::VectorWidthName(info.param); });

TEST_P(StopScanAtWidth, AgreesWithAPlainSearch) {
  const detail::ByteFilters& filters = detail::FiltersAt(GetParam());
  const std::string sets[] = {std::string("<\r\n\0> \t-", 8), std::string("<\r\n\0", 4), "< "};
  const std::string bytes = std::string("ab<> \r\n\t-\0\xA0", 12);
  std::mt19937 rng(31);
  auto pick = [&](std::size_t lo, std::size_t hi) {
    return std::uniform_int_distribution<std::size_t>(lo, hi)(rng);
  };
  for (int round = 0; round < 600; ++round) {
    const std::string& set = sets[static_cast<std::size_t>(round) % std::size(sets)];
    bool inSet[256] = {};
    detail::StopFilter f{};
    f.inSet = inSet;
    for (char c : set) {
      inSet[static_cast<unsigned char>(c)] = true;
      f.bytes[f.count++] = c;
    }
    const bool pairs = (round / 3) % 2 == 1;
    StopScan scan(f, filters, pairs);
    // Dense and sparse stops, buffers shorter and longer than a window.
    std::string hay(pick(1, 400), 'x');
    const std::size_t density = pick(0, 1) == 0 ? pick(1, 12) : pick(40, 120);
    for (char& c : hay)
      if (pick(0, density) == 0) c = bytes[pick(0, bytes.size() - 1)];
    const std::size_t limit = hay.size();
    std::size_t p = 0;
    for (int query = 0; query < 200 && p < limit; ++query) {
      const std::size_t end = pick(0, 3) == 0 ? limit : pick(p, limit);
      const char* found = scan.next(hay.data() + p, hay.data() + end, hay.data() + limit);
      const std::size_t expected = PlainStop(hay, p, end, inSet, pairs);
      ASSERT_EQ(static_cast<std::size_t>(found - hay.data()), expected)
          << "round " << round << " from " << p << " end " << end << " limit " << limit;
      // On behind the stop, sometimes a little back, sometimes far ahead.
      const std::size_t step = pick(0, 9);
      if (step == 0 && p > 0)
        p = pick(0, p - 1);
      else if (step == 1)
        p = pick(p, limit);
      else
        p = expected + 1;
    }
  }
}

// A blank followed by a stop, or by a byte outside the set, at each place
// around the edge of the first window.
TEST_P(StopScanAtWidth, BlankPairsAtTheWindowEdge) {
  bool inSet[256] = {};
  detail::StopFilter f{};
  f.inSet = inSet;
  for (char c : {'<', ' '}) {
    inSet[static_cast<unsigned char>(c)] = true;
    f.bytes[f.count++] = c;
  }
  for (std::size_t at = 60; at < 70; ++at) {
    for (const char after : {'<', 'x'}) {
      std::string hay(140, 'x');
      hay[at] = ' ';
      hay[at + 1] = after;
      StopScan scan(f, detail::FiltersAt(GetParam()), true);
      const char* begin = hay.data();
      const char* end = begin + hay.size();
      const char* expected = after == '<' ? begin + at : end;
      EXPECT_EQ(scan.next(begin, end, end), expected) << "blank at " << at << " before " << after;
    }
  }
}

// A buffer whose bytes change under the scan gives stale answers unless the
// scan is told to forget.
TEST_P(StopScanAtWidth, ForgetsAChangedBuffer) {
  bool inSet[256] = {};
  inSet[static_cast<unsigned char>('<')] = true;
  detail::StopFilter f{};
  f.inSet = inSet;
  f.bytes[f.count++] = '<';
  StopScan scan(f, detail::FiltersAt(GetParam()), false);
  std::string hay(100, 'x');
  hay[50] = '<';
  const char* begin = hay.data();
  const char* end = begin + hay.size();
  ASSERT_EQ(scan.next(begin, end, end), begin + 50);
  hay[50] = 'x';
  hay[10] = '<';
  scan.forget();
  EXPECT_EQ(scan.next(begin, end, end), begin + 10);
  EXPECT_EQ(scan.next(begin + 11, end, end), end);
}

}  // namespace
}  // namespace trelvik
