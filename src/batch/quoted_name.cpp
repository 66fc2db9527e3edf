#include "batch/quoted_name.h"

#include <cstddef>

namespace trelvik {
namespace {

// The length of the well-formed UTF-8 character at `at` (strict: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when the byte there
// does not start one. `codePoint` gets its value.
std::size_t CharLength(std::string_view s, std::size_t at, char32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[at + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (at + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(k) & 0x3F);
  }
  if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Calls `plain(length)` for each character shown as it is and `escaped(byte)`
// for each byte that gets an escape; returns whether there was one.
template <class Plain, class Escaped>
bool ForEachPiece(std::string_view name, Plain&& plain, Escaped&& escaped) {
  bool any = false;
  for (std::size_t at = 0; at < name.size();) {
    char32_t c = 0;
    const std::size_t length = CharLength(name, at, c);
    if (length == 0 || IsControl(c) || c == '"' || c == '\\') {
      // A control character of two bytes (C1) gets both escaped; a byte
      // that starts no character gets its own.
      const std::size_t bytes = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < bytes; ++k) escaped(static_cast<unsigned char>(name[at + k]));
      at += bytes;
      any = true;
    } else {
      plain(at, length);
      at += length;
    }
  }
  return any;
}

void AppendEscape(std::string& out, unsigned char byte) {
  out += '\\';
  switch (byte) {
    case '\a':
      out += 'a';
      return;
    case '\b':
      out += 'b';
      return;
    case '\t':
      out += 't';
      return;
    case '\n':
      out += 'n';
      return;
    case '\v':
      out += 'v';
      return;
    case '\f':
      out += 'f';
      return;
    case '\r':
      out += 'r';
      return;
    case '"':
      out += '"';
      return;
    case '\\':
      out += '\\';
      return;
    default:
      out += static_cast<char>('0' + (byte >> 6));
      out += static_cast<char>('0' + ((byte >> 3) & 7));
      out += static_cast<char>('0' + (byte & 7));
  }
}

}  // namespace

bool NameNeedsQuoting(std::string_view name) {
  return ForEachPiece(
      name, [](std::size_t, std::size_t) {}, [](unsigned char) {});
}

std::string QuotedName(std::string_view name) {
  if (!NameNeedsQuoting(name)) return std::string(name);
  std::string out = "\"";
  ForEachPiece(
      name, [&](std::size_t at, std::size_t length) { out.append(name.substr(at, length)); },
      [&](unsigned char byte) { AppendEscape(out, byte); });
  out += '"';
  return out;
}

}  // namespace trelvik
