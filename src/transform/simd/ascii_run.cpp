/*
 * Finds the end of a run of ASCII bytes in three stages that each resume where the last stopped:
 * 64 bytes a round by SSE2 sign bits when the build has it, then 8-byte words, then single bytes.
 */
#include "transform/simd/ascii_run.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trelvik::detail {

std::size_t AsciiRunEnd(std::string_view text, std::size_t from) {
  const char* const data = text.data();
  const std::size_t n = text.size();
  // A `from` at or past the end comes back unchanged, since every loop is skipped.
  std::size_t p = from;
#if defined(__SSE2__)
  // Sixty-four bytes a round: the sign bits of four vectors at once.
  for (; p + 64 <= n; p += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + 48));
    const __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
    if (_mm_movemask_epi8(any) == 0) continue;
    // Bit i is the sign of byte p + i; a high byte at p + 17 sets bit 1 of b's mask, bit 17 here,
    // so p + 17 is returned.
    const std::uint64_t bits =
        static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(a))) |
        static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(b))) << 16 |
        static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(c))) << 32 |
        static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(d))) << 48;
    return p + static_cast<std::size_t>(__builtin_ctzll(bits));
  }
#endif
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  for (; p + 8 <= n; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + p, 8);
    // Breaking leaves p at the word's start; the byte loop below finds the exact byte.
    if (word & kHighBits) break;
  }
  while (p < n && static_cast<unsigned char>(data[p]) < 0x80) ++p;
  return p;
}

}  // namespace trelvik::detail
