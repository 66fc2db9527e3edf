// The candidate-filter searches against a plain search, over texts long
// enough for the vector loop, with matches at block edges and the text's end.

#include "transform/byte_find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace trelvik::detail {
namespace {

// Reference search: tries each start from `from` while the needle still fits, so a `from` past the
// last possible start, or past the end, gives kNotFound; only the haystack is folded, so needles
// must already be lower case for the case-free search.
std::size_t PlainFind(const std::string& hay, std::size_t from, const std::string& needle,
                      bool ignoreCase) {
  // Folds ASCII A to Z only; bytes such as 0xE4 compare exactly.
  auto fold = [&](char c) { return ignoreCase && c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
  for (std::size_t s = from; s + needle.size() <= hay.size(); ++s) {
    bool same = true;
    for (std::size_t i = 0; i < needle.size() && same; ++i) same = fold(hay[s + i]) == needle[i];
    if (same) return s;
  }
  return kNotFound;
}

TEST(ByteFind, AgreesWithAPlainSearch) {
  std::mt19937 rng(7);
  // Bytes are drawn only from this small set so that needle prefixes and near misses occur often
  // in the random texts.
  const std::string bytes = "<!->pPrReE/ \x1C\x0F\xE4";
  const std::string needles[] = {"<!--", "-->", "<pre", "</pre>", "  ", "> <", "e", "\xE4", "<a"};
  for (int round = 0; round < 3000; ++round) {
    std::string hay(std::uniform_int_distribution<int>(0, 200)(rng), 'x');
    for (char& c : hay)
      c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    const std::string& needle = needles[round % std::size(needles)];
    // Starts up to two past the end check that a start beyond the text finds nothing.
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, hay.size() + 2)(rng);
    ASSERT_EQ(FindBytes(hay, from, needle), PlainFind(hay, from, needle, false)) << hay;
    ASSERT_EQ(FindBytesIgnoreCase(hay, from, needle), PlainFind(hay, from, needle, true)) << hay;
    ASSERT_EQ(FindBytesIgnoreCase(hay, from, needle, 1), PlainFind(hay, from, needle, true)) << hay;
  }
}

TEST(ByteFind, FindsAMatchAtTheVeryEndOfALongText) {
  // Forty consecutive lengths put the match in the last four bytes at many offsets within any
  // block size.
  for (std::size_t size = 60; size < 100; ++size) {
    std::string hay(size, 'x');
    hay.replace(size - 4, 4, "<PRE");
    EXPECT_EQ(FindBytesIgnoreCase(hay, 0, "<pre"), size - 4);
    EXPECT_EQ(FindBytes(hay, 0, "<PRE"), size - 4);
    // From size - 3 only three bytes remain, too few for the four-byte needle.
    EXPECT_EQ(FindBytes(hay, size - 3, "<PRE"), kNotFound);
  }
}

// The opener starts: "<!-" exactly, "<pr" in any case, each only when its
// kind is looked for; the bytes that the filter folds onto the same values
// ("\x01" onto '!', CR onto '-') must not count.
TEST(ByteFind, OpenerStartsAgreeWithAPlainSearch) {
  // Returns `end` when no opener starts before it; s + 2 stays inside the text because `end` is
  // the size minus two.
  auto plain = [](const std::string& hay, std::size_t from, std::size_t end, bool comments,
                  bool pre) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    for (std::size_t s = from; s < end; ++s) {
      if (hay[s] != '<') continue;
      if (comments && hay[s + 1] == '!' && hay[s + 2] == '-') return s;
      if (pre && fold(hay[s + 1]) == 'p' && fold(hay[s + 2]) == 'r') return s;
    }
    return end;
  };
  std::mt19937 rng(11);
  const std::string bytes = "<<!-pPrR\x01\r \xF0x";
  for (int round = 0; round < 4000; ++round) {
    // At least two bytes, so end = size - 2 never wraps below zero.
    std::string hay(std::uniform_int_distribution<int>(2, 150)(rng), 'x');
    for (char& c : hay)
      c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    const std::size_t end = hay.size() - 2;
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, end)(rng);
    // Round modulo 3: 0 looks for both kinds, 1 only for pre, 2 only for comments.
    const bool comments = round % 3 != 1;
    const bool pre = round % 3 != 2;
    ASSERT_EQ(FindOpenerStart(hay, from, end, comments, pre), plain(hay, from, end, comments, pre))
        << hay << " from " << from << " comments " << comments << " pre " << pre;
  }
}

}  // namespace
}  // namespace trelvik::detail
