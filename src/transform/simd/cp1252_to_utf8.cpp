#include "transform/simd/cp1252_to_utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trelvik::detail {
namespace {

// The UTF-8 form of a byte from 0x80 on: its bytes, then its length. The
// four are stored at once; the length byte (and a third byte of a form of
// two) is overwritten by what follows.
struct Utf8Form {
  char bytes[3];
  unsigned char length;
};
static_assert(sizeof(Utf8Form) == 4);

constexpr std::array<Utf8Form, 128> MakeForms() {
  std::array<Utf8Form, 128> forms{};
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    const char32_t cp = b < 0xA0 ? kCp1252HighControls[b - 0x80] : b;
    Utf8Form& f = forms[b - 0x80];
    if (cp < 0x800) {
      f.length = 2;
      f.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
      f.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      f.length = 3;
      f.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
      f.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      f.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return forms;
}

constexpr std::array<Utf8Form, 128> kUtf8Forms = MakeForms();

// Writes the form of the byte `high` (0x80 or more); stores four bytes.
char* PutHighByte(char high, char* out) {
  const Utf8Form& f = kUtf8Forms[static_cast<unsigned char>(high) - 0x80];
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

// Eight bytes at a time: a word is stored whole before it is looked at; at
// its first byte above 0x7F the output goes on from that byte's place.
char* EncodeScalar(const char* in, std::size_t n, char* out) {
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
    out = PutHighByte(in[p + k], out + k);
    p += k + 1;
  }
  for (; p < n; ++p) {
    if (static_cast<unsigned char>(in[p]) < 0x80)
      *out++ = in[p];
    else
      out = PutHighByte(in[p], out);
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

// Thirty-two bytes a round, stored whole at once. Each byte above 0x7F in
// them, first to last, gets its form written over its place, and the
// block's bytes behind it are stored again, moved by the form's extra
// bytes (read from the input once more, so each byte above 0x7F costs no
// more than its own few steps: nothing waits for the one before). A round
// reads up to 63 bytes ahead; the last ones go eight at a time.
char* EncodeSse2(const char* in, std::size_t n, char* out) {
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
      out = PutHighByte(in[p + k], out + k) - k - 1;
      Store16(out + k + 1, Load16(behind));
      Store16(out + k + 17, Load16(behind + 16));
    }
  }
  return EncodeScalar(in + p, n - p, out);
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

}  // namespace

std::size_t CountHighBytes(std::string_view in, VectorWidth width) {
#if defined(__SSE2__)
  if (width != VectorWidth::Scalar) return CountSse2(in.data(), in.size());
#endif
  (void)width;
  return CountScalar(in.data(), in.size());
}

char* EncodeCp1252AsUtf8(std::string_view in, char* out, VectorWidth width) {
#if defined(__SSE2__)
  if (width != VectorWidth::Scalar) return EncodeSse2(in.data(), in.size(), out);
#endif
  (void)width;
  return EncodeScalar(in.data(), in.size(), out);
}

}  // namespace trelvik::detail
