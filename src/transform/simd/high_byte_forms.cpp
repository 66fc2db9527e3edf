#include "transform/simd/high_byte_forms.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trelvik::detail {
namespace {

// Writes the form of the byte `high` (0x80 or more); stores eight bytes.
char* PutForm(char high, char* out, const HighByteForms& forms) {
  const HighByteForm& f = forms[static_cast<unsigned char>(high) - 0x80];
  std::memcpy(out, &f, sizeof f);
  return out + f.length;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The index of the first byte of a word whose sign bit is in `high` (not
// 0), whichever way the processor orders the bytes of a word.
std::size_t FirstHighByte(std::uint64_t high) {
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<std::size_t>(std::countr_zero(high)) / 8;
  else
    return static_cast<std::size_t>(std::countl_zero(high)) / 8;
}

// Calls `visit(position)` for every byte from 0x80 on, skipping ASCII a
// word at a time.
template <typename Visit>
void ForEachHighByteScalar(const char* in, std::size_t n, Visit visit) {
  std::size_t p = 0;
  for (; n - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, in + p, 8);
    for (std::uint64_t high = word & kHighBits; high != 0; high &= high - 1)
      visit(p + FirstHighByte(high & (~high + 1)));
  }
  for (; p < n; ++p)
    if (static_cast<unsigned char>(in[p]) >= 0x80) visit(p);
}

// Eight bytes at a time: a word is stored whole before it is looked at; at
// its first byte above 0x7F the output goes on from that byte's place.
char* EncodeScalar(const char* in, std::size_t n, char* out, const HighByteForms& forms) {
  std::size_t p = 0;
  while (n - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, in + p, 8);
    std::memcpy(out, &word, 8);
    const std::uint64_t high = word & kHighBits;
    if (high == 0) {
      p += 8;
      out += 8;
      continue;
    }
    const std::size_t k = FirstHighByte(high);
    out = PutForm(in[p + k], out + k, forms);
    p += k + 1;
  }
  for (; p < n; ++p) {
    if (static_cast<unsigned char>(in[p]) < 0x80)
      *out++ = in[p];
    else
      out = PutForm(in[p], out, forms);
  }
  return out;
}

std::size_t CountScalar(const char* in, std::size_t n) {
  std::size_t count = 0;
  std::size_t p = 0;
  for (; n - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, in + p, 8);
    // One bit a byte in its lowest place; the product adds them in the top byte.
    count += static_cast<std::size_t>((((word & kHighBits) >> 7) * 0x0101010101010101u) >> 56);
  }
  for (; p < n; ++p) count += static_cast<unsigned char>(in[p]) >> 7;
  return count;
}

#if defined(__SSE2__)
__m128i Load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void Store16(char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The sign bits of the 32 bytes at `p`, as bit i for byte i.
unsigned HighMask32(const char* p) {
  return static_cast<unsigned>(_mm_movemask_epi8(Load16(p))) |
         static_cast<unsigned>(_mm_movemask_epi8(Load16(p + 16))) << 16;
}

// Thirty-two bytes a round, stored whole at once. Each byte above 0x7F in
// them, first to last, gets its form written over its place, and the
// block's bytes behind it are stored again, moved by the form's extra
// bytes (read from the input once more, so each byte above 0x7F costs no
// more than its own few steps: nothing waits for the one before). A round
// reads up to 63 bytes ahead; the last ones go eight at a time.
char* EncodeSse2(const char* in, std::size_t n, char* out, const HighByteForms& forms) {
  std::size_t p = 0;
  for (; n - p >= 64; p += 32, out += 32) {
    const __m128i a = Load16(in + p);
    const __m128i b = Load16(in + p + 16);
    Store16(out, a);
    Store16(out + 16, b);
    for (unsigned high = static_cast<unsigned>(_mm_movemask_epi8(a)) |
                         static_cast<unsigned>(_mm_movemask_epi8(b)) << 16;
         high != 0; high &= high - 1) {
      const auto k = static_cast<std::size_t>(std::countr_zero(high));
      const char* behind = in + p + k + 1;
      out = PutForm(in[p + k], out + k, forms) - k - 1;
      Store16(out + k + 1, Load16(behind));
      Store16(out + k + 17, Load16(behind + 16));
    }
  }
  return EncodeScalar(in + p, n - p, out, forms);
}

// The sign bits of up to 255 blocks are added up in byte lanes (each lane
// takes one per block), then the lanes are summed.
std::size_t CountSse2(const char* in, std::size_t n) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t count = 0;
  std::size_t p = 0;
  while (n - p >= 16) {
    const std::size_t blocks = std::min<std::size_t>((n - p) / 16, 255);
    __m128i lanes = zero;
    for (std::size_t i = 0; i < blocks; ++i, p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + p));
      lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(v, zero));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
  }
  return count + CountScalar(in + p, n - p);
}
#endif

// Calls `visit(position)` for every byte from 0x80 on.
template <typename Visit>
void ForEachHighByte(std::string_view in, VectorWidth width, Visit visit) {
  std::size_t p = 0;
#if defined(__SSE2__)
  if (width != VectorWidth::Scalar)
    for (; in.size() - p >= 32; p += 32)
      for (unsigned high = HighMask32(in.data() + p); high != 0; high &= high - 1)
        visit(p + static_cast<std::size_t>(std::countr_zero(high)));
#endif
  (void)width;
  ForEachHighByteScalar(in.data() + p, in.size() - p, [&](std::size_t at) { visit(p + at); });
}

}  // namespace

std::size_t CountHighBytes(std::string_view in, VectorWidth width) {
#if defined(__SSE2__)
  if (width != VectorWidth::Scalar) return CountSse2(in.data(), in.size());
#endif
  (void)width;
  return CountScalar(in.data(), in.size());
}

std::array<std::size_t, 128> CountEachHighByte(std::string_view in, VectorWidth width) {
  std::array<std::size_t, 128> counts{};
  ForEachHighByte(in, width,
                  [&](std::size_t at) { ++counts[static_cast<unsigned char>(in[at]) - 0x80]; });
  return counts;
}

std::size_t FormGrowth(std::string_view in, const HighByteForms& forms, VectorWidth width) {
  std::size_t growth = 0;
  ForEachHighByte(in, width, [&](std::size_t at) {
    growth += forms[static_cast<unsigned char>(in[at]) - 0x80].length - 1u;
  });
  return growth;
}

char* EncodeHighBytes(std::string_view in, char* out, const HighByteForms& forms,
                      VectorWidth width) {
#if defined(__SSE2__)
  if (width != VectorWidth::Scalar) return EncodeSse2(in.data(), in.size(), out, forms);
#endif
  (void)width;
  return EncodeScalar(in.data(), in.size(), out, forms);
}

}  // namespace trelvik::detail
