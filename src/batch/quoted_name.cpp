#include "batch/quoted_name.h"

#include <cstddef>

#include "transform/engine/utf8_sequence.h"

namespace trelvik {
namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Calls `plain(length)` for each character shown as it is and `escaped(byte)`
// for each byte that gets an escape; returns whether there was one.
template <class Plain, class Escaped>
bool ForEachPiece(std::string_view name, Plain&& plain, Escaped&& escaped) {
  bool any = false;
  for (std::size_t at = 0; at < name.size();) {
    char32_t c = 0;
    const std::size_t length = detail::Utf8SequenceAt(name, at, c);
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
