#pragma once
// The re-encoding of code page 1252 bytes as UTF-8: each byte from 0x80 on
// becomes its two or three bytes, through the block-wise form encoder.

#include <array>
#include <cstddef>
#include <string_view>

#include "transform/simd/high_byte_forms.h"
#include "transform/simd/vector_width.h"

namespace trelvik::detail {

// 0x80..0x9F of code page 1252; the undefined bytes stand for themselves.
inline constexpr std::array<char16_t, 32> kCp1252HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// The bytes that the encoding may write behind the end of its result.
inline constexpr std::size_t kCp1252EncodeSlack = kHighByteFormSlack;

// Writes the UTF-8 form of the code page 1252 bytes `in` at `out` and
// returns the end of what it wrote. `out` must have room for in.size() +
// 2 * CountHighBytes(in) + kCp1252EncodeSlack bytes; the bytes behind the
// returned end are left undefined.
char* EncodeCp1252AsUtf8(std::string_view in, char* out, VectorWidth width);

// The UTF-8 forms of the bytes from 0x80 on, for the form encoder.
const HighByteForms& Cp1252Utf8Forms();

}  // namespace trelvik::detail
