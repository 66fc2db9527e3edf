#include "transform/byte_find.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trelvik::detail {
namespace {

inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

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
    if (std::memcmp(data + pos + 1, needle.data() + 1, n - 1) == 0) return pos;
    ++pos;
  }
  return kNotFound;
}

std::size_t FindScalarIgnoreCase(const char* data, std::size_t size, std::size_t from,
                                 std::string_view needle) {
  const std::size_t n = needle.size();
  for (std::size_t pos = from; pos + n <= size; ++pos)
    if (EqualsIgnoreCase(data + pos, needle)) return pos;
  return kNotFound;
}

#if defined(__SSE2__)
// Two-byte filter: a candidate is a position whose byte equals the needle's
// first byte and whose next byte equals its second byte. With `fold` set,
// both sides are ORed with 0x20 first, which maps capital ASCII letters onto
// small ones (and a few other bytes onto each other; the verification sorts
// those out).
template <bool fold>
std::size_t FindTwoByteFilter(const char* data, std::size_t size, std::size_t from,
                              std::string_view needle) {
  const std::size_t n = needle.size();
  const char c0 = fold ? static_cast<char>(needle[0] | 0x20) : needle[0];
  const char c1 = fold ? static_cast<char>(needle[1] | 0x20) : needle[1];
  const __m128i first = _mm_set1_epi8(c0);
  const __m128i second = _mm_set1_epi8(c1);
  const __m128i foldBits = _mm_set1_epi8(fold ? 0x20 : 0);
  std::size_t pos = from;
  // Blocks of 16 candidate positions, each needing its byte and the next.
  while (pos + 17 <= size && pos + n <= size) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + 1));
    if (fold) {
      a = _mm_or_si128(a, foldBits);
      b = _mm_or_si128(b, foldBits);
    }
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second))));
    while (mask != 0) {
      const std::size_t cand = pos + static_cast<std::size_t>(__builtin_ctz(mask));
      if (cand + n > size) return kNotFound;
      if (fold ? EqualsIgnoreCase(data + cand, needle)
               : std::memcmp(data + cand + 2, needle.data() + 2, n - 2) == 0)
        return cand;
      mask &= mask - 1;
    }
    pos += 16;
  }
  return fold ? FindScalarIgnoreCase(data, size, pos, needle) : FindScalar(data, size, pos, needle);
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
  return FindTwoByteFilter<false>(hay.data(), size, from, needle);
#else
  return FindScalar(hay.data(), size, from, needle);
#endif
}

std::size_t FindBytesIgnoreCase(std::string_view hay, std::size_t from, std::string_view needle) {
  const std::size_t size = hay.size();
  if (from >= size || needle.size() > size - from) return kNotFound;
#if defined(__SSE2__)
  if (needle.size() >= 2) return FindTwoByteFilter<true>(hay.data(), size, from, needle);
#endif
  return FindScalarIgnoreCase(hay.data(), size, from, needle);
}

}  // namespace trelvik::detail
