#pragma once
// Reading UTF-8 one character at a time, strictly: no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut off by the end. The
// validation of whole texts, the conversion back to code page 1252 and the
// quoting of file names all read their bytes through this one function.

#include <cstddef>
#include <string_view>

namespace trelvik::detail {

// The length of the well-formed UTF-8 character at `pos` (below s.size()):
// 1 for an ASCII byte, 2 to 4 for a longer sequence, 0 when the bytes there
// start none. `codePoint` gets the character's value when the length is not
// 0. Inline: the validation asks it for every byte above 0x7F of a page.
inline std::size_t Utf8SequenceAt(std::string_view s, std::size_t pos, char32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[pos + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() - pos < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(k) & 0x3F);
  }
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  codePoint = value;
  return length;
}

}  // namespace trelvik::detail
