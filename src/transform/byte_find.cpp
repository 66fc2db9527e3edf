#include "transform/byte_find.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TRELVIK_HAVE_AVX2_PATH 1
#endif

namespace trelvik::detail {
namespace {

inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// The needles are a few bytes long: a plain loop beats a call of memcmp.
bool Equals(const char* a, std::string_view needle) {
  for (std::size_t i = 0; i < needle.size(); ++i)
    if (a[i] != needle[i]) return false;
  return true;
}

bool EqualsIgnoreCase(const char* a, std::string_view lowerNeedle) {
  for (std::size_t i = 0; i < lowerNeedle.size(); ++i)
    if (Fold(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(lowerNeedle[i]))
      return false;
  return true;
}

// Scalar search: memchr to the first byte, then compare.
std::size_t FindScalar(const char* data, std::size_t size, std::size_t from,
                       std::string_view needle) {
  const std::size_t n = needle.size();
  const char first = needle[0];
  std::size_t pos = from;
  while (pos + n <= size) {
    const void* hit = std::memchr(data + pos, first, size - n + 1 - pos);
    if (!hit) return kNotFound;
    pos = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    if (Equals(data + pos, needle)) return pos;
    ++pos;
  }
  return kNotFound;
}

std::size_t FindScalarIgnoreCase(const char* data, std::size_t size, std::size_t from,
                                 std::string_view needle) {
  const std::size_t n = needle.size();
  const char first = needle[0];
  const bool firstIsLetter = first >= 'a' && first <= 'z';
  for (std::size_t pos = from; pos + n <= size; ++pos) {
    if (!firstIsLetter) {  // jump to the next possible start
      const void* hit = std::memchr(data + pos, first, size - n + 1 - pos);
      if (!hit) return kNotFound;
      pos = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    }
    if (EqualsIgnoreCase(data + pos, needle)) return pos;
  }
  return kNotFound;
}

// Below this many bytes the vector loop does not pay for its setup.
constexpr std::size_t kShortRange = 48;

#if defined(__SSE2__)
// Two-byte filter: a candidate is a position whose byte equals the needle's
// first byte and whose byte `probe` places further on equals the needle's
// byte there. With `fold` set, both sides are ORed with 0x20 first, which maps
// capital ASCII letters onto small ones (and a few other bytes onto each
// other; the verification sorts those out).
template <bool fold>
std::size_t FindTwoByteFilter(const char* data, std::size_t size, std::size_t from,
                              std::string_view needle, std::size_t probe) {
  const std::size_t n = needle.size();
  const char c0 = fold ? static_cast<char>(needle[0] | 0x20) : needle[0];
  const char c1 = fold ? static_cast<char>(needle[probe] | 0x20) : needle[probe];
  const __m128i first = _mm_set1_epi8(c0);
  const __m128i second = _mm_set1_epi8(c1);
  const __m128i foldBits = _mm_set1_epi8(fold ? 0x20 : 0);
  std::size_t pos = from;
  // Blocks of 16 candidate positions, each needing its byte and the probe's;
  // short ranges go straight to the scalar search.
  while (size - from >= kShortRange && pos + 16 + probe <= size && pos + n <= size) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + probe));
    if (fold) {
      a = _mm_or_si128(a, foldBits);
      b = _mm_or_si128(b, foldBits);
    }
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second))));
    while (mask != 0) {
      const std::size_t cand = pos + static_cast<std::size_t>(__builtin_ctz(mask));
      if (cand + n > size) return kNotFound;
      if (fold ? EqualsIgnoreCase(data + cand, needle) : Equals(data + cand, needle)) return cand;
      mask &= mask - 1;
    }
    pos += 16;
  }
  return fold ? FindScalarIgnoreCase(data, size, pos, needle) : FindScalar(data, size, pos, needle);
}
#if defined(TRELVIK_HAVE_AVX2_PATH)
// The same filter over 32 positions at a time, for processors with AVX2
// (chosen at run time; SSE2 remains the baseline).
template <bool fold>
__attribute__((target("avx2"))) std::size_t FindTwoByteFilterAvx2(const char* data,
                                                                  std::size_t size,
                                                                  std::size_t from,
                                                                  std::string_view needle,
                                                                  std::size_t probe) {
  const std::size_t n = needle.size();
  const char c0 = fold ? static_cast<char>(needle[0] | 0x20) : needle[0];
  const char c1 = fold ? static_cast<char>(needle[probe] | 0x20) : needle[probe];
  const __m256i first = _mm256_set1_epi8(c0);
  const __m256i second = _mm256_set1_epi8(c1);
  const __m256i foldBits = _mm256_set1_epi8(fold ? 0x20 : 0);
  std::size_t pos = from;
  while (pos + 32 + probe <= size && pos + n <= size) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + pos));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + pos + probe));
    if (fold) {
      a = _mm256_or_si256(a, foldBits);
      b = _mm256_or_si256(b, foldBits);
    }
    unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, second))));
    while (mask != 0) {
      const std::size_t cand = pos + static_cast<std::size_t>(__builtin_ctz(mask));
      if (cand + n > size) return kNotFound;
      if (fold ? EqualsIgnoreCase(data + cand, needle) : Equals(data + cand, needle)) return cand;
      mask &= mask - 1;
    }
    pos += 32;
  }
  return FindTwoByteFilter<fold>(data, size, pos, needle, probe);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Picks the widest filter the processor has.
template <bool fold>
std::size_t FindFiltered(const char* data, std::size_t size, std::size_t from,
                         std::string_view needle, std::size_t probe) {
#if defined(TRELVIK_HAVE_AVX2_PATH)
  if (size - from >= kShortRange && HasAvx2())
    return FindTwoByteFilterAvx2<fold>(data, size, from, needle, probe);
#endif
  return FindTwoByteFilter<fold>(data, size, from, needle, probe);
}
#endif

// The opener filter compares bytes ORed with 0x20: "<!-" becomes '<' 0x21
// 0x2D and "<pr" in any case '<' 'p' 'r'. A kind that is not looked for gets
// comparands that no ORed byte equals (0). Candidates are then verified.
constexpr char kFoldBit = 0x20;

struct OpenerComparands {
  char bang, dash, p, r;
};

OpenerComparands ComparandsFor(bool comments, bool pre) {
  return {comments ? '!' : '\0', comments ? '-' : '\0', pre ? 'p' : '\0', pre ? 'r' : '\0'};
}


#if defined(__SSE2__)
// 16 positions at a time. Returns true with `s` at a candidate, or false
// with `s` at the first position it did not test.
bool OpenerCandidateSse2(const char* data, std::size_t& s, std::size_t end, OpenerComparands k) {
  const __m128i bracket = _mm_set1_epi8('<');
  const __m128i foldBit = _mm_set1_epi8(kFoldBit);
  const __m128i bang = _mm_set1_epi8(k.bang), dash = _mm_set1_epi8(k.dash);
  const __m128i p = _mm_set1_epi8(k.p), r = _mm_set1_epi8(k.r);
  for (; s + 16 <= end; s += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + s));
    const __m128i b =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + s + 1)), foldBit);
    const __m128i c =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + s + 2)), foldBit);
    const __m128i comment = _mm_and_si128(_mm_cmpeq_epi8(b, bang), _mm_cmpeq_epi8(c, dash));
    const __m128i pre = _mm_and_si128(_mm_cmpeq_epi8(b, p), _mm_cmpeq_epi8(c, r));
    const __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(a, bracket), _mm_or_si128(comment, pre));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (mask != 0) {
      s += static_cast<std::size_t>(__builtin_ctz(mask));
      return true;
    }
  }
  return false;
}
#endif

#if defined(TRELVIK_HAVE_AVX2_PATH)
__attribute__((target("avx2"))) bool OpenerCandidateAvx2(const char* data, std::size_t& s,
                                                         std::size_t end, OpenerComparands k) {
  const __m256i bracket = _mm256_set1_epi8('<');
  const __m256i foldBit = _mm256_set1_epi8(kFoldBit);
  const __m256i bang = _mm256_set1_epi8(k.bang), dash = _mm256_set1_epi8(k.dash);
  const __m256i p = _mm256_set1_epi8(k.p), r = _mm256_set1_epi8(k.r);
  for (; s + 32 <= end; s += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + s));
    const __m256i b = _mm256_or_si256(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + s + 1)), foldBit);
    const __m256i c = _mm256_or_si256(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + s + 2)), foldBit);
    const __m256i comment =
        _mm256_and_si256(_mm256_cmpeq_epi8(b, bang), _mm256_cmpeq_epi8(c, dash));
    const __m256i pre = _mm256_and_si256(_mm256_cmpeq_epi8(b, p), _mm256_cmpeq_epi8(c, r));
    const __m256i hit =
        _mm256_and_si256(_mm256_cmpeq_epi8(a, bracket), _mm256_or_si256(comment, pre));
    const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hit));
    if (mask != 0) {
      s += static_cast<std::size_t>(__builtin_ctz(mask));
      return true;
    }
  }
  return false;
}
#endif

}  // namespace

std::size_t FindBytes(std::string_view hay, std::size_t from, std::string_view needle) {
  const std::size_t size = hay.size();
  if (from >= size || needle.size() > size - from) return kNotFound;
  if (needle.size() == 1) {
    const void* hit = std::memchr(hay.data() + from, needle[0], size - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) : kNotFound;
  }
#if defined(__SSE2__)
  // The last byte is usually the rarer partner of the first.
  return FindFiltered<false>(hay.data(), size, from, needle, needle.size() - 1);
#else
  return FindScalar(hay.data(), size, from, needle);
#endif
}

std::size_t FindBytesIgnoreCase(std::string_view hay, std::size_t from, std::string_view needle,
                                std::size_t probe) {
  const std::size_t size = hay.size();
  if (from >= size || needle.size() > size - from) return kNotFound;
#if defined(__SSE2__)
  if (needle.size() >= 2) {
    if (probe == 0 || probe >= needle.size()) probe = needle.size() - 1;
    return FindFiltered<true>(hay.data(), size, from, needle, probe);
  }
#else
  (void)probe;
#endif
  return FindScalarIgnoreCase(hay.data(), size, from, needle);
}

std::size_t FindOpenerStart(std::string_view hay, std::size_t from, std::size_t end, bool comments,
                            bool pre) {
  const char* data = hay.data();
  const OpenerComparands k = ComparandsFor(comments, pre);
  for (std::size_t s = from; s < end; ++s) {
    bool candidate = false;
#if defined(TRELVIK_HAVE_AVX2_PATH)
    if (end - s >= 32 && HasAvx2()) candidate = OpenerCandidateAvx2(data, s, end, k);
#endif
#if defined(__SSE2__)
    if (!candidate) candidate = OpenerCandidateSse2(data, s, end, k);
#endif
    if (!candidate) {
      for (; s < end && !IsOpenerStartAt(data + s, comments, pre); ++s) {
      }
      return s;
    }
    if (IsOpenerStartAt(data + s, comments, pre)) return s;
  }
  return end;
}

}  // namespace trelvik::detail
