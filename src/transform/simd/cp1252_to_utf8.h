#pragma once
// The re-encoding of code page 1252 bytes as UTF-8, a block of the input at
// a time: ASCII bytes are copied sixteen at a time, each byte from 0x80 on
// becomes its two or three bytes. Pages are mostly ASCII with a byte above
// 0x7F every few dozen bytes (German text), so the copy of the ASCII bytes
// between them is what costs. Runs at the vector width asked for; every
// width gives the same bytes.

#include <array>
#include <cstddef>
#include <string_view>

#include "transform/simd/vector_width.h"

namespace trelvik::detail {

// 0x80..0x9F of code page 1252; the undefined bytes stand for themselves.
inline constexpr std::array<char16_t, 32> kCp1252HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// The bytes that the encoding may write behind the end of its result: each
// byte above 0x7F is written as one store of four bytes, whatever its form's
// length. (A block of ASCII bytes is stored whole before it is looked at,
// but only where the input has that many bytes left, and each input byte
// makes at least one output byte.)
inline constexpr std::size_t kCp1252EncodeSlack = 4;

// The number of bytes of 0x80 or more: each becomes at most three bytes.
std::size_t CountHighBytes(std::string_view in, VectorWidth width);

// Writes the UTF-8 form of the code page 1252 bytes `in` at `out` and
// returns the end of what it wrote. `out` must have room for in.size() +
// 2 * CountHighBytes(in) + kCp1252EncodeSlack bytes; the bytes behind the
// returned end are left undefined.
char* EncodeCp1252AsUtf8(std::string_view in, char* out, VectorWidth width);

}  // namespace trelvik::detail
