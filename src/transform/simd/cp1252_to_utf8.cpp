/*
 * Builds the UTF-8 form of each byte from 0x80 to 0xFF at compile time and passes the table to the
 * high-byte form encoder.
 */
#include "transform/simd/cp1252_to_utf8.h"

namespace trelvik::detail {
namespace {

// The UTF-8 form of each byte from 0x80 on.
constexpr HighByteForms MakeUtf8Forms() {
  HighByteForms forms{};
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    // 0x80..0x9F take their code points from the table; 0xA0..0xFF are their own code points.
    const char32_t cp = b < 0xA0 ? kCp1252HighControls[b - 0x80] : b;
    HighByteForm& f = forms[b - 0x80];
    // For example, 0xE9 gives C3 A9. 0x80 is 0x20AC and gives E2 82 AC. No code point in the table
    // reaches 0x10000, so three bytes are the most.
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

constexpr HighByteForms kUtf8Forms = MakeUtf8Forms();

}  // namespace

const HighByteForms& Cp1252Utf8Forms() { return kUtf8Forms; }

char* EncodeCp1252AsUtf8(std::string_view in, char* out, VectorWidth width) {
  return EncodeHighBytes(in, out, kUtf8Forms, width);
}

}  // namespace trelvik::detail
