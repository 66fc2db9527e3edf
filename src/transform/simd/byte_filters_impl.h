#pragma once
// The byte filters written once over a vector width. Included only by the
// files that compile them at one width each (byte_filters_scalar.cpp,
// byte_filters_sse2.cpp, byte_filters_avx2.cpp, the last with AVX2 enabled).
//
// Everything here has internal linkage on purpose: the AVX2 file compiles
// the same templates with other instructions, and no copy of one file may
// stand in for the copy of another at link time.
//
// A vector width is a set of lane operations over kWidth bytes: a filter
// computes, for kWidth positions at once, a lane of all ones where its
// pattern may occur, and each such candidate is then verified byte by byte.
// The positions that do not fill a whole vector go to the next narrower
// width, down to the scalar one, which tests one position at a time with the
// verification alone (it rejects most positions at their first byte).

#include <array>
#include <cstddef>
#include <cstdint>

#include "transform/simd/byte_filters.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace trelvik::detail {
namespace {

// One position at a time.
struct ScalarLanes {
  static constexpr std::size_t kWidth = 1;
};

#if defined(__SSE2__)
struct Sse2Lanes {
  using Vec = __m128i;
  using Narrower = ScalarLanes;
  static constexpr std::size_t kWidth = 16;
  static Vec Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static Vec Splat(char c) { return _mm_set1_epi8(c); }
  static Vec Eq(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
  static Vec Gt(Vec a, Vec b) { return _mm_cmpgt_epi8(a, b); }
  static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
  static unsigned Mask(Vec v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
};
#endif

#if defined(__AVX2__)
struct Avx2Lanes {
  using Vec = __m256i;
  using Narrower = Sse2Lanes;
  static constexpr std::size_t kWidth = 32;
  static Vec Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static Vec Splat(char c) { return _mm256_set1_epi8(c); }
  static Vec Eq(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
  static Vec Gt(Vec a, Vec b) { return _mm256_cmpgt_epi8(a, b); }
  static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
  static unsigned Mask(Vec v) { return static_cast<unsigned>(_mm256_movemask_epi8(v)); }
};
#endif

constexpr char kFoldBit = 0x20;

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The filters. Each has a Lanes<L> with its comparands spread over the
// lanes, whose Candidates(p) gives the candidate mask of the positions
// p .. p + kWidth - 1, and a Verify(p) for one candidate (the scalar width's
// only test); kExact says that the lanes alone decide.

// The needle's first byte and its byte at `probe`, ORed with 0x20 first
// when the case is ignored (which also maps a few other bytes onto each
// other; the verification sorts those out).
template <bool kIgnoreCase>
struct NeedleTest {
  static constexpr bool kExact = false;  // candidates are verified
  const NeedleFilter& f;

  template <class L>
  struct Lanes {
    typename L::Vec first, second, fold;
    std::size_t probe;
    explicit Lanes(const NeedleFilter& f)
        : first(L::Splat(kIgnoreCase ? static_cast<char>(f.needle[0] | kFoldBit) : f.needle[0])),
          second(L::Splat(kIgnoreCase ? static_cast<char>(f.needle[f.probe] | kFoldBit)
                                      : f.needle[f.probe])),
          fold(L::Splat(kFoldBit)),
          probe(f.probe) {}
    unsigned Candidates(const char* p) const {
      typename L::Vec a = L::Load(p);
      typename L::Vec b = L::Load(p + probe);
      if (kIgnoreCase) {
        a = L::Or(a, fold);
        b = L::Or(b, fold);
      }
      return L::Mask(L::And(L::Eq(a, first), L::Eq(b, second)));
    }
  };

  bool Verify(const char* p) const {
    for (std::size_t i = 0; i < f.length; ++i)
      if ((kIgnoreCase ? FoldCase(p[i]) : p[i]) != f.needle[i]) return false;
    return true;
  }
};

// '<' followed by "!-" or "pr", both compared ORed with 0x20 ("<!-" becomes
// '<' 0x21 0x2D, "<pr" in any case '<' 'p' 'r'). A kind that is not looked
// for gets comparands that no ORed byte equals (0).
struct OpenerTest {
  static constexpr bool kExact = false;  // candidates are verified
  const OpenerFilter& f;

  template <class L>
  struct Lanes {
    typename L::Vec bracket, fold, bang, dash, p, r;
    explicit Lanes(const OpenerFilter& f)
        : bracket(L::Splat('<')),
          fold(L::Splat(kFoldBit)),
          bang(L::Splat(f.comments ? '!' : '\0')),
          dash(L::Splat(f.comments ? '-' : '\0')),
          p(L::Splat(f.pre ? 'p' : '\0')),
          r(L::Splat(f.pre ? 'r' : '\0')) {}
    unsigned Candidates(const char* at) const {
      const typename L::Vec a = L::Load(at);
      const typename L::Vec b = L::Or(L::Load(at + 1), fold);
      const typename L::Vec c = L::Or(L::Load(at + 2), fold);
      const typename L::Vec comment = L::And(L::Eq(b, bang), L::Eq(c, dash));
      const typename L::Vec pre = L::And(L::Eq(b, p), L::Eq(c, r));
      return L::Mask(L::And(L::Eq(a, bracket), L::Or(comment, pre)));
    }
  };

  bool Verify(const char* d) const {
    if (d[0] != '<') return false;
    if (f.comments && d[1] == '!' && d[2] == '-') return true;
    return f.pre && (d[1] | kFoldBit) == 'p' && (d[2] | kFoldBit) == 'r';
  }
};

// A byte strictly between 0x20 and 0x40 other than '>' where the mark goes
// (every mark is such a byte), and the fixed bytes; the mark itself is
// verified. Without a second fixed byte, the first one is compared twice.
struct PunctuationTest {
  static constexpr bool kExact = false;  // candidates are verified
  const PunctuationFilter& f;

  template <class L>
  struct Lanes {
    typename L::Vec fixed0, fixed1, belowMarks, aboveMarks, tagEnd;
    std::size_t markAt, fixed0At, fixed1At;
    explicit Lanes(const PunctuationFilter& f)
        : fixed0(L::Splat(f.fixed0)),
          fixed1(L::Splat(f.fixed1 != 0 ? f.fixed1 : f.fixed0)),
          belowMarks(L::Splat(0x20)),
          aboveMarks(L::Splat(0x40)),
          tagEnd(L::Splat('>')),
          markAt(f.markAt),
          fixed0At(f.fixed0At),
          fixed1At(f.fixed1 != 0 ? f.fixed1At : f.fixed0At) {}
    unsigned Candidates(const char* p) const {
      const typename L::Vec mark = L::Load(p + markAt);
      const typename L::Vec mayBeMark =
          L::AndNot(L::Eq(mark, tagEnd), L::And(L::Gt(mark, belowMarks), L::Gt(aboveMarks, mark)));
      return L::Mask(L::And(mayBeMark, L::And(L::Eq(L::Load(p + fixed0At), fixed0),
                                              L::Eq(L::Load(p + fixed1At), fixed1))));
    }
  };

  bool Verify(const char* p) const {
    return (*f.markIndex)[static_cast<unsigned char>(p[f.markAt])] >= 0 &&
           p[f.fixed0At] == f.fixed0 && (f.fixed1 == 0 || p[f.fixed1At] == f.fixed1);
  }
};

// The sign bit of each byte (or, for a pair, the pair's first byte), then
// the index entry.
struct HighByteTest {
  static constexpr bool kExact = false;  // candidates are verified
  const HighByteFilter& f;

  template <class L>
  struct Lanes {
    typename L::Vec first;
    bool pair;
    explicit Lanes(const HighByteFilter& f)
        : first(L::Splat(static_cast<char>(f.pairFirst))), pair(f.pairFirst != 0) {}
    unsigned Candidates(const char* p) const {
      const typename L::Vec a = L::Load(p);
      return pair ? L::Mask(L::Eq(a, first)) : L::Mask(a);
    }
  };

  bool Verify(const char* p) const {
    const auto byte = static_cast<unsigned char>(p[0]);
    if (f.pairFirst == 0) return byte >= 0x80 && (*f.index)[byte] >= 0;
    return byte == f.pairFirst && (*f.index)[static_cast<unsigned char>(p[1])] >= 0;
  }
};

// '>' with a blank behind it, or a blank with '<' behind it; at anchors,
// with the letter on the tag's side as well; between tags, with a blank or
// '<' behind the blank.
struct TagBlankTest {
  static constexpr bool kExact = true;  // the lanes compare every byte
  using Scope = TagBlankFilter::Scope;
  const TagBlankFilter& f;

  template <class L>
  struct Lanes {
    typename L::Vec close, blank, open, fold, letter;
    Scope scope;
    explicit Lanes(const TagBlankFilter& f)
        : close(L::Splat('>')),
          blank(L::Splat(' ')),
          open(L::Splat('<')),
          fold(L::Splat(kFoldBit)),
          letter(L::Splat('a')),
          scope(f.scope) {}
    unsigned Candidates(const char* p) const {
      const typename L::Vec a = L::Load(p);
      const typename L::Vec b = L::Load(p + 1);
      const typename L::Vec closeBlank = L::And(L::Eq(a, close), L::Eq(b, blank));
      const typename L::Vec blankOpen = L::And(L::Eq(a, blank), L::Eq(b, open));
      if (scope == Scope::AnyEdge) return L::Mask(L::Or(closeBlank, blankOpen));
      const typename L::Vec c = L::Load(p + 2);
      if (scope == Scope::BetweenTags)
        return L::Mask(L::And(closeBlank, L::Or(L::Eq(c, blank), L::Eq(c, open))));
      // Only 'A' and 'a' become 'a' when ORed with 0x20.
      const typename L::Vec letterClose = L::And(L::Eq(L::Or(a, fold), letter), L::Eq(b, close));
      return L::Mask(L::Or(L::And(letterClose, L::Eq(c, blank)),
                           L::And(blankOpen, L::Eq(L::Or(c, fold), letter))));
    }
  };

  bool Verify(const char* p) const {
    switch (f.scope) {
      case Scope::AnyEdge:
        return (p[0] == '>' && p[1] == ' ') || (p[0] == ' ' && p[1] == '<');
      case Scope::BetweenTags:
        return p[0] == '>' && p[1] == ' ' && (p[2] == ' ' || p[2] == '<');
      case Scope::Anchors:
        break;
    }
    const auto isLetter = [](char c) { return c == 'A' || c == 'a'; };
    return (isLetter(p[0]) && p[1] == '>' && p[2] == ' ') ||
           (p[0] == ' ' && p[1] == '<' && isLetter(p[2]));
  }
};

// 'A' or 'a' (the bytes that become 'a' when ORed with 0x20) with '>'
// behind it, or '<' with one of them behind it.
struct AnchorEdgeTest {
  static constexpr bool kExact = true;  // the lanes compare every byte
  const AnchorEdgeFilter& f;

  template <class L>
  struct Lanes {
    typename L::Vec close, open, fold, letter;
    explicit Lanes(const AnchorEdgeFilter&)
        : close(L::Splat('>')),
          open(L::Splat('<')),
          fold(L::Splat(kFoldBit)),
          letter(L::Splat('a')) {}
    unsigned Candidates(const char* p) const {
      const typename L::Vec a = L::Load(p);
      const typename L::Vec b = L::Load(p + 1);
      const typename L::Vec letterClose = L::And(L::Eq(L::Or(a, fold), letter), L::Eq(b, close));
      const typename L::Vec openLetter = L::And(L::Eq(a, open), L::Eq(L::Or(b, fold), letter));
      return L::Mask(L::Or(letterClose, openLetter));
    }
  };

  bool Verify(const char* p) const {
    const auto isLetter = [](char c) { return c == 'A' || c == 'a'; };
    return (isLetter(p[0]) && p[1] == '>') || (p[0] == '<' && isLetter(p[1]));
  }
};

// '<' and, ORed with 0x20, one of the second bytes; the unused comparands
// repeat the first, so that the comparisons unroll into registers.
struct TagStartTest {
  static constexpr bool kExact = true;  // the lanes compare every byte
  const TagStartFilter& f;

  template <class L>
  struct Lanes {
    typename L::Vec open, fold;
    typename L::Vec seconds[TagStartFilter::kMaxSeconds];
    explicit Lanes(const TagStartFilter& f) : open(L::Splat('<')), fold(L::Splat(kFoldBit)) {
      for (std::size_t k = 0; k < TagStartFilter::kMaxSeconds; ++k)
        seconds[k] = L::Splat(f.seconds[k < f.count ? k : 0]);
    }
    unsigned Candidates(const char* p) const {
      const typename L::Vec b = L::Or(L::Load(p + 1), fold);
      typename L::Vec any = L::Eq(b, seconds[0]);
      for (std::size_t k = 1; k < TagStartFilter::kMaxSeconds; ++k)
        any = L::Or(any, L::Eq(b, seconds[k]));
      return L::Mask(L::And(L::Eq(L::Load(p), open), any));
    }
  };

  bool Verify(const char* p) const {
    if (p[0] != '<') return false;
    const char second = static_cast<char>(p[1] | kFoldBit);
    for (std::size_t k = 0; k < f.count; ++k)
      if (second == f.seconds[k]) return true;
    return false;
  }
};

// The first position in [from, end) that passes `test` and its
// verification, or `end`.
template <class L, class Test>
std::size_t Scan(const char* data, std::size_t from, std::size_t end, const Test& test) {
  if constexpr (L::kWidth == 1) {
    for (std::size_t p = from; p < end; ++p)
      if (test.Verify(data + p)) return p;
    return end;
  } else {
    std::size_t p = from;
    if (p < end && end - p >= L::kWidth) {
      const typename Test::template Lanes<L> lanes(test.f);
      do {
        for (unsigned mask = lanes.Candidates(data + p); mask != 0; mask &= mask - 1) {
          const std::size_t c = p + static_cast<std::size_t>(__builtin_ctz(mask));
          if (Test::kExact || test.Verify(data + c)) return c;
        }
        p += L::kWidth;
      } while (end - p >= L::kWidth);
    }
    return p < end ? Scan<typename L::Narrower>(data, p, end, test) : end;
  }
}

// The stop set's comparands: always eight (the first byte again for unused
// ones), so that the comparisons unroll into registers.
template <class L>
struct StopLanes {
  typename L::Vec set[StopFilter::kMaxStopBytes];
  typename L::Vec blank;
  explicit StopLanes(const StopFilter& f) : blank(L::Splat(' ')) {
    for (std::size_t k = 0; k < StopFilter::kMaxStopBytes; ++k)
      set[k] = L::Splat(f.bytes[k < f.count ? k : 0]);
  }
  typename L::Vec InSet(typename L::Vec v) const {
    typename L::Vec any = L::Eq(v, set[0]);
    for (std::size_t k = 1; k < StopFilter::kMaxStopBytes; ++k) any = L::Or(any, L::Eq(v, set[k]));
    return any;
  }
};

// The stop set's bytes and the blanks among 64 bytes, as bits.
template <class L>
std::uint64_t StopBits(const char* data, const StopFilter& f, std::uint64_t& blanks) {
  constexpr std::size_t kBits = 64;
  if constexpr (L::kWidth == 1) {
    return StopBitsOneByOne(data, kBits, f, blanks);
  } else {
    std::uint64_t inSet = 0;
    std::uint64_t blankBits = 0;
    const StopLanes<L> lanes(f);
    for (std::size_t i = 0; i < kBits; i += L::kWidth) {
      const typename L::Vec a = L::Load(data + i);
      inSet |= std::uint64_t{L::Mask(lanes.InSet(a))} << i;
      blankBits |= std::uint64_t{L::Mask(L::Eq(a, lanes.blank))} << i;
    }
    blanks = blankBits;
    return inSet;
  }
}

// The filter set of width L.
template <class L>
constexpr ByteFilters kFiltersOf = {
    [](const char* data, std::size_t from, std::size_t end, const NeedleFilter& f) {
      return Scan<L>(data, from, end, NeedleTest<false>{f});
    },
    [](const char* data, std::size_t from, std::size_t end, const NeedleFilter& f) {
      return Scan<L>(data, from, end, NeedleTest<true>{f});
    },
    [](const char* data, std::size_t from, std::size_t end, const OpenerFilter& f) {
      return Scan<L>(data, from, end, OpenerTest{f});
    },
    [](const char* data, std::size_t from, std::size_t end, const PunctuationFilter& f) {
      return Scan<L>(data, from, end, PunctuationTest{f});
    },
    [](const char* data, std::size_t from, std::size_t end, const HighByteFilter& f) {
      return Scan<L>(data, from, end, HighByteTest{f});
    },
    [](const char* data, const StopFilter& f, std::uint64_t& blanks) {
      return StopBits<L>(data, f, blanks);
    },
    [](const char* data, std::size_t from, std::size_t end, const TagBlankFilter& f) {
      return Scan<L>(data, from, end, TagBlankTest{f});
    },
    [](const char* data, std::size_t from, std::size_t end, const AnchorEdgeFilter& f) {
      return Scan<L>(data, from, end, AnchorEdgeTest{f});
    },
    [](const char* data, std::size_t from, std::size_t end, const TagStartFilter& f) {
      return Scan<L>(data, from, end, TagStartTest{f});
    },
};

}  // namespace
}  // namespace trelvik::detail
