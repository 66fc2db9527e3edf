#pragma once
// The candidate filters of the byte searches, each written once over the
// vector width (see byte_filters_impl.h) and reached through one
// dispatcher. A filter scans the positions [from, end) of a buffer and
// returns the first position at which its pattern occurs, or `end`.

#include <array>
#include <cstddef>
#include <cstdint>

#include "transform/simd/vector_width.h"

namespace trelvik::detail {

// A needle of two or more bytes, found by its first byte and the byte
// `probe` places further on, then compared whole. With `ignoreCase` both
// sides are ORed with 0x20 for the filter and ASCII letters are compared
// without regard to case (the needle given in small letters).
struct NeedleFilter {
  const char* needle;
  std::size_t length;
  std::size_t probe;  // below `length`; 0 only for a needle of one byte
};

// The start of a comment opener "<!-" (with `comments`) or of a PRE opener
// "<pr" in any case (with `pre`).
struct OpenerFilter {
  bool comments;
  bool pre;
};

// A punctuation match: a mark (a byte whose entry in `markIndex` is not
// negative, all of them between 0x20 and 0x40 and none of them '>') at
// `markAt`, with the fixed byte `fixed0` at `fixed0At` and, unless
// `fixed1` is 0, `fixed1` at `fixed1At`.
struct PunctuationFilter {
  const std::array<signed char, 256>* markIndex;
  std::size_t markAt;
  char fixed0;
  std::size_t fixed0At;
  char fixed1;
  std::size_t fixed1At;
};

// A byte above 0x7F whose entry in `index` is not negative; with a
// `pairFirst` (not 0) the byte is that one and the entry is the next byte's
// (a character of two bytes in UTF-8).
struct HighByteFilter {
  const std::array<signed char, 256>* index;
  unsigned char pairFirst;
};

// A set of at most kMaxStopBytes bytes, listed in `bytes` and marked in the
// table `inSet`.
struct StopFilter {
  static constexpr std::size_t kMaxStopBytes = 8;
  const bool* inSet;  // 256 entries
  std::array<char, kMaxStopBytes> bytes;
  std::size_t count;
};

// The bytes of data[0, count) (count at most 64) that are in the stop set,
// as bit i for byte i, and in `blanks` those that are blanks, one by one:
// the scalar width of stopBits, and the tail of a buffer shorter than 64.
inline std::uint64_t StopBitsOneByOne(const char* data, std::size_t count, const StopFilter& f,
                                      std::uint64_t& blanks) {
  std::uint64_t inSet = 0;
  blanks = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    inSet |= std::uint64_t{f.inSet[c]} << i;
    blanks |= std::uint64_t{c == ' '} << i;
  }
  return inSet;
}

// A blank next to a tag's edge: '>' followed by a blank, or a blank
// followed by '<'. A narrower scope looks only where an anchor's letter
// ('A' or 'a') stands on the tag's side (the letter of "A> ", the blank of
// " <A", either case), or only where blanks may lie between two tags (the
// '>' of "> <" and of ">  "); both read two bytes ahead.
struct TagBlankFilter {
  enum class Scope { AnyEdge, Anchors, BetweenTags };
  Scope scope = Scope::AnyEdge;
};

// An anchor's edge: 'A' or 'a' with '>' behind it, or '<' with 'A' or 'a'
// behind it.
struct AnchorEdgeFilter {};

// The '<' of a tag whose next byte, ORed with 0x20, is one of the first
// `count` of `seconds`: small letters (so that either case passes) and signs
// that ORing leaves as they are ('!', '?', '/').
struct TagStartFilter {
  static constexpr std::size_t kMaxSeconds = 5;
  std::array<char, kMaxSeconds> seconds;
  std::size_t count;
};

// The filters at one width. The caller makes sure that every byte a
// filter reads for a position below `end` lies in the buffer: the needle's
// or the match's length, the opener start's three bytes, the pair's two,
// for a stop with blank pairs or a tag blank the byte after it, or for a
// tag blank at an anchor the two after it, for an anchor's edge and a tag's
// start the one after it.
struct ByteFilters {
  std::size_t (*needle)(const char* data, std::size_t from, std::size_t end, const NeedleFilter&);
  std::size_t (*needleIgnoreCase)(const char* data, std::size_t from, std::size_t end,
                                  const NeedleFilter&);
  std::size_t (*opener)(const char* data, std::size_t from, std::size_t end, const OpenerFilter&);
  std::size_t (*punctuation)(const char* data, std::size_t from, std::size_t end,
                             const PunctuationFilter&);
  std::size_t (*highByte)(const char* data, std::size_t from, std::size_t end,
                          const HighByteFilter&);
  // Not a search: the bytes of data[0, 64) that are in the stop set, as bit
  // i for byte i, and in `blanks` those that are blanks. Reads exactly 64
  // bytes.
  std::uint64_t (*stopBits)(const char* data, const StopFilter&, std::uint64_t& blanks);
  std::size_t (*tagBlank)(const char* data, std::size_t from, std::size_t end,
                          const TagBlankFilter&);
  std::size_t (*anchorEdge)(const char* data, std::size_t from, std::size_t end,
                            const AnchorEdgeFilter&);
  std::size_t (*tagStart)(const char* data, std::size_t from, std::size_t end,
                          const TagStartFilter&);
};

// The dispatcher: the filters at `width`, which must be available.
const ByteFilters& FiltersAt(VectorWidth width);
// The filters at the best width.
const ByteFilters& BestFilters();

// The filters of one width, each compiled in a file of its own; null when
// this build has no such width.
const ByteFilters* ScalarFilters();
const ByteFilters* Sse2Filters();
const ByteFilters* Avx2Filters();

}  // namespace trelvik::detail
