// The candidate-filter searches against a plain search, over texts long
// enough for the vector loop, with matches at block edges and the text's end.

#include "transform/byte_find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace trelvik::detail {
namespace {

std::size_t PlainFind(const std::string& hay, std::size_t from, const std::string& needle,
                      bool ignoreCase) {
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
  const std::string bytes = "<!->pPrReE/ \x1C\x0F\xE4";
  const std::string needles[] = {"<!--", "-->", "<pre", "</pre>", "  ", "> <", "e", "\xE4", "<a"};
  for (int round = 0; round < 3000; ++round) {
    std::string hay(std::uniform_int_distribution<int>(0, 200)(rng), 'x');
    for (char& c : hay)
      c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    const std::string& needle = needles[round % std::size(needles)];
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, hay.size() + 2)(rng);
    ASSERT_EQ(FindBytes(hay, from, needle), PlainFind(hay, from, needle, false)) << hay;
    ASSERT_EQ(FindBytesIgnoreCase(hay, from, needle), PlainFind(hay, from, needle, true)) << hay;
    ASSERT_EQ(FindBytesIgnoreCase(hay, from, needle, 1), PlainFind(hay, from, needle, true)) << hay;
  }
}

TEST(ByteFind, FindsAMatchAtTheVeryEndOfALongText) {
  for (std::size_t size = 60; size < 100; ++size) {
    std::string hay(size, 'x');
    hay.replace(size - 4, 4, "<PRE");
    EXPECT_EQ(FindBytesIgnoreCase(hay, 0, "<pre"), size - 4);
    EXPECT_EQ(FindBytes(hay, 0, "<PRE"), size - 4);
    EXPECT_EQ(FindBytes(hay, size - 3, "<PRE"), kNotFound);
  }
}

}  // namespace
}  // namespace trelvik::detail
