// The candidate-filter searches against a plain search, over texts long
// enough for the vector loop, with matches at block edges and the text's end,
// at every vector width that this build and processor have.

#include "transform/simd/byte_find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "support/vector_width_name.h"
#include "transform/simd/byte_filters.h"
#include "transform/simd/vector_width.h"

namespace trelvik::detail {
namespace {

class ByteFind : public ::testing::TestWithParam<VectorWidth> {};

INSTANTIATE_TEST_SUITE_P(EveryWidth, ByteFind, ::testing::ValuesIn(AvailableVectorWidths()),
                         [](const auto& info) { return testing::VectorWidthName(info.param); });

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

TEST_P(ByteFind, AgreesWithAPlainSearch) {
  const VectorWidth width = GetParam();
  std::mt19937 rng(7);
  const std::string bytes = "<!->pPrReE/ \x1C\x0F\xE4";
  const std::string needles[] = {"<!--", "-->", "<pre", "</pre>", "  ", "> <", "e", "\xE4", "<a"};
  for (int round = 0; round < 3000; ++round) {
    std::string hay(std::uniform_int_distribution<int>(0, 200)(rng), 'x');
    for (char& c : hay)
      c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    const std::string& needle = needles[round % std::size(needles)];
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, hay.size() + 2)(rng);
    ASSERT_EQ(FindBytes(hay, from, needle, width), PlainFind(hay, from, needle, false)) << hay;
    ASSERT_EQ(FindBytesIgnoreCase(hay, from, needle, 0, width), PlainFind(hay, from, needle, true))
        << hay;
    ASSERT_EQ(FindBytesIgnoreCase(hay, from, needle, 1, width), PlainFind(hay, from, needle, true))
        << hay;
  }
}

TEST_P(ByteFind, FindsAMatchAtTheVeryEndOfALongText) {
  const VectorWidth width = GetParam();
  for (std::size_t size = 60; size < 100; ++size) {
    std::string hay(size, 'x');
    hay.replace(size - 4, 4, "<PRE");
    EXPECT_EQ(FindBytesIgnoreCase(hay, 0, "<pre", 0, width), size - 4);
    EXPECT_EQ(FindBytes(hay, 0, "<PRE", width), size - 4);
    EXPECT_EQ(FindBytes(hay, size - 3, "<PRE", width), kNotFound);
  }
}

// The opener starts: "<!-" exactly, "<pr" in any case, each only when its
// kind is looked for; the bytes that the filter folds onto the same values
// ("\x01" onto '!', CR onto '-') must not count.
TEST_P(ByteFind, OpenerStartsAgreeWithAPlainSearch) {
  const VectorWidth width = GetParam();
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
    std::string hay(std::uniform_int_distribution<int>(2, 150)(rng), 'x');
    for (char& c : hay)
      c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    const std::size_t end = hay.size() - 2;
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, end)(rng);
    const bool comments = round % 3 != 1;
    const bool pre = round % 3 != 2;
    ASSERT_EQ(FindOpenerStart(hay, from, end, comments, pre, width),
              plain(hay, from, end, comments, pre))
        << hay << " from " << from << " comments " << comments << " pre " << pre;
  }
}

// The punctuation filter: a mark of the index at `markAt` and the fixed
// bytes; the bytes next to the marks ('+', '/', '=', '>', '@', ' ') and the
// high bytes that a signed comparison could take for low ones must not count.
TEST_P(ByteFind, PunctuationMatchesAgreeWithAPlainSearch) {
  const ByteFilters& filters = FiltersAt(GetParam());
  std::array<signed char, 256> index;
  index.fill(-1);
  const std::string marks = ",.;:!?";
  for (std::size_t k = 0; k < marks.size(); ++k)
    index[static_cast<unsigned char>(marks[k])] = static_cast<signed char>(k);
  const PunctuationFilter shapes[] = {
      {&index, 2, '>', 0, ' ', 1},  // "> m"
      {&index, 0, '<', 1, 0, 0},    // "m<"
  };
  std::mt19937 rng(13);
  const std::string bytes = "<> ,.;:!?+/=@\xAC\xBB\xBFx";
  for (int round = 0; round < 4000; ++round) {
    const PunctuationFilter& f = shapes[round % 2];
    const std::size_t length = f.fixed1 != 0 ? 3 : 2;
    std::string hay(std::uniform_int_distribution<int>(3, 150)(rng), 'x');
    for (char& c : hay)
      c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    const std::size_t end = hay.size() - length + 1;
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, end - 1)(rng);
    std::size_t expected = end;
    for (std::size_t s = from; s < end && expected == end; ++s)
      if (marks.find(hay[s + f.markAt]) != std::string::npos && hay[s + f.fixed0At] == f.fixed0 &&
          (f.fixed1 == 0 || hay[s + f.fixed1At] == f.fixed1))
        expected = s;
    ASSERT_EQ(filters.punctuation(hay.data(), from, end, f), expected)
        << hay << " from " << from << " shape " << round % 2;
  }
}

// The high-byte filter: bytes of the index above 0x7F alone, or a pair's
// first byte followed by any indexed byte; other high bytes, an indexed low
// byte alone, and a pair's first byte without an indexed second must not
// count.
TEST_P(ByteFind, HighBytesAgreeWithAPlainSearch) {
  const ByteFilters& filters = FiltersAt(GetParam());
  std::array<signed char, 256> index;
  index.fill(-1);
  const std::string indexed = "\xC4\xE4\x84\xA4";
  for (std::size_t k = 0; k < indexed.size(); ++k)
    index[static_cast<unsigned char>(indexed[k])] = static_cast<signed char>(k);
  index['a'] = 9;  // an indexed low byte is no high byte
  const HighByteFilter shapes[] = {{&index, 0}, {&index, 0xC3}};
  std::mt19937 rng(17);
  const std::string bytes = "ax<\xC3\xC4\xE4\x84\xA4\xC5\x80\xFF";
  for (int round = 0; round < 4000; ++round) {
    const HighByteFilter& f = shapes[round % 2];
    const std::size_t length = f.pairFirst != 0 ? 2 : 1;
    std::string hay(std::uniform_int_distribution<int>(2, 150)(rng), 'x');
    for (char& c : hay)
      if (std::uniform_int_distribution<int>(0, 9)(rng) == 0)
        c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    const std::size_t end = hay.size() - length + 1;
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, end - 1)(rng);
    std::size_t expected = end;
    for (std::size_t s = from; s < end && expected == end; ++s) {
      const auto byte = static_cast<unsigned char>(hay[s]);
      const bool match =
          f.pairFirst == 0
              ? byte >= 0x80 && indexed.find(hay[s]) != std::string::npos
              : byte == f.pairFirst && (indexed + "a").find(hay[s + 1]) != std::string::npos;
      if (match) expected = s;
    }
    ASSERT_EQ(filters.highByte(hay.data(), from, end, f), expected)
        << "from " << from << " shape " << round % 2;
  }
}

// The stop bits: which of 64 bytes are in the set and which are blanks, for
// sets with and without the blank, at every offset of a buffer.
TEST_P(ByteFind, StopBitsAgreeWithAPlainTest) {
  const ByteFilters& filters = FiltersAt(GetParam());
  const std::string sets[] = {std::string("<\r\n\0> \t-", 8), std::string("<\r\n\0", 4), "< "};
  std::mt19937 rng(19);
  const std::string bytes = std::string("ab<> \r\n\t-\0\xA0", 12);
  for (int round = 0; round < 3000; ++round) {
    const std::string& set = sets[static_cast<std::size_t>(round) % std::size(sets)];
    bool inSet[256] = {};
    StopFilter f{};
    f.inSet = inSet;
    for (char c : set) {
      inSet[static_cast<unsigned char>(c)] = true;
      f.bytes[f.count++] = c;
    }
    std::string hay(64 + std::uniform_int_distribution<int>(0, 40)(rng), 'x');
    for (char& c : hay)
      if (std::uniform_int_distribution<int>(0, 3)(rng) == 0)
        c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, hay.size() - 64)(rng);
    std::uint64_t expectedSet = 0;
    std::uint64_t expectedBlanks = 0;
    for (std::size_t i = 0; i < 64; ++i) {
      const auto c = static_cast<unsigned char>(hay[at + i]);
      if (inSet[c]) expectedSet |= std::uint64_t{1} << i;
      if (c == ' ') expectedBlanks |= std::uint64_t{1} << i;
    }
    std::uint64_t blanks = 0;
    ASSERT_EQ(filters.stopBits(hay.data() + at, f, blanks), expectedSet) << "set " << round % 3;
    ASSERT_EQ(blanks, expectedBlanks);
  }
}

// The tag blank filter: '>' followed by a blank, or a blank followed by '<';
// at anchors only with 'A' or 'a' on the tag's side, between tags only
// with a blank or '<' behind the blank; in texts made of those bytes and a
// few others, from any start.
TEST_P(ByteFind, TagBlanksAgreeWithAPlainSearch) {
  using Scope = TagBlankFilter::Scope;
  const ByteFilters& filters = FiltersAt(GetParam());
  std::mt19937 rng(23);
  const std::string bytes = "x <>\tAab`!";
  auto isLetter = [](char c) { return c == 'A' || c == 'a'; };
  const Scope scopes[] = {Scope::AnyEdge, Scope::Anchors, Scope::BetweenTags};
  for (int round = 0; round < 9000; ++round) {
    const TagBlankFilter filter{scopes[round % 3]};
    std::string hay(std::uniform_int_distribution<int>(3, 150)(rng), 'x');
    for (char& c : hay)
      if (std::uniform_int_distribution<int>(0, 2)(rng) == 0)
        c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    // The filter reads one byte after a position, two in a narrower scope.
    const std::size_t end = hay.size() - (filter.scope == Scope::AnyEdge ? 1 : 2);
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, end - 1)(rng);
    std::size_t expected = end;
    for (std::size_t s = from; s < end && expected == end; ++s) {
      const char a = hay[s], b = hay[s + 1];
      bool match = (a == '>' && b == ' ') || (a == ' ' && b == '<');
      if (filter.scope == Scope::Anchors)
        match = (isLetter(a) && b == '>' && hay[s + 2] == ' ') ||
                (a == ' ' && b == '<' && isLetter(hay[s + 2]));
      if (filter.scope == Scope::BetweenTags)
        match = a == '>' && b == ' ' && (hay[s + 2] == ' ' || hay[s + 2] == '<');
      if (match) expected = s;
    }
    ASSERT_EQ(filters.tagBlank(hay.data(), from, end, filter), expected)
        << "from " << from << " scope " << round % 3 << " in " << hay;
  }
}

// The anchor edge filter: 'A' or 'a' followed by '>', or '<' followed by
// 'A' or 'a'; in texts made of those bytes and their near neighbours under
// the case fold, from any start.
TEST_P(ByteFind, AnchorEdgesAgreeWithAPlainSearch) {
  const ByteFilters& filters = FiltersAt(GetParam());
  std::mt19937 rng(29);
  const std::string bytes = "<>Aa\x01\x1c\x1e!`b ";
  auto isLetter = [](char c) { return c == 'A' || c == 'a'; };
  for (int round = 0; round < 6000; ++round) {
    std::string hay(std::uniform_int_distribution<int>(2, 150)(rng), 'x');
    for (char& c : hay)
      if (std::uniform_int_distribution<int>(0, 1)(rng) == 0)
        c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    const std::size_t end = hay.size() - 1;  // the filter reads one byte after a position
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, end - 1)(rng);
    std::size_t expected = end;
    for (std::size_t s = from; s < end && expected == end; ++s)
      if ((isLetter(hay[s]) && hay[s + 1] == '>') || (hay[s] == '<' && isLetter(hay[s + 1])))
        expected = s;
    ASSERT_EQ(filters.anchorEdge(hay.data(), from, end, AnchorEdgeFilter{}), expected)
        << "from " << from << " in " << hay;
  }
}

// The tag start search: '<' and a second byte that, ORed with 0x20, is one of
// the given ones; in texts made of those bytes, their other case and the
// bytes that the fold maps onto them ("\x01" onto '!', "\x1F" onto '?'),
// from any start, for the seconds of the UTF-8 conversion's walk and a
// shorter set.
TEST_P(ByteFind, TagStartsAgreeWithAPlainSearch) {
  const VectorWidth width = GetParam();
  std::mt19937 rng(31);
  const std::string bytes = "<<<!mM?sShH\x01\x1F/ax\xBC";
  const std::string sets[] = {"!m?sh", "m", "!?"};
  for (int round = 0; round < 6000; ++round) {
    const std::string& seconds = sets[round % std::size(sets)];
    std::string hay(std::uniform_int_distribution<int>(0, 150)(rng), 'x');
    for (char& c : hay)
      if (std::uniform_int_distribution<int>(0, 1)(rng) == 0)
        c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng)];
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, hay.size() + 1)(rng);
    std::size_t expected = kNotFound;
    for (std::size_t s = from; s + 1 < hay.size() && expected == kNotFound; ++s)
      if (hay[s] == '<' && seconds.find(static_cast<char>(hay[s + 1] | 0x20)) != std::string::npos)
        expected = s;
    ASSERT_EQ(FindTagStart(hay, from, seconds, width), expected)
        << "from " << from << " seconds " << seconds << " in " << hay;
  }
}

// A start at the end of texts around the vector widths: the last possible
// one is found, a '<' as the very last byte has no second byte and is not.
TEST_P(ByteFind, TagStartsAtTheEndOfATextAroundTheBlockSizes) {
  const VectorWidth width = GetParam();
  for (std::size_t size = 1; size < 100; ++size) {
    std::string hay(size, 'x');
    hay.back() = '<';
    EXPECT_EQ(FindTagStart(hay, 0, "!m?sh", width), kNotFound) << size;
    if (size < 2) continue;
    hay[size - 2] = '<';
    hay[size - 1] = 'M';
    EXPECT_EQ(FindTagStart(hay, 0, "!m?sh", width), size - 2) << size;
    EXPECT_EQ(FindTagStart(hay, size - 1, "!m?sh", width), kNotFound) << size;
  }
  EXPECT_EQ(FindTagStart("", 0, "!m?sh", width), kNotFound);
}

}  // namespace
}  // namespace trelvik::detail
