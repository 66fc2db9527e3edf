/*
 * Detects encoding and line-break style, and converts between code page 1252 and UTF-8, code point
 * by code point. DetectEncoding first checks for a byte-order mark, then whether any byte is 0x80
 * or higher, and validates strictly only in that case. Conversion to UTF-8 never fails; conversion
 * back writes "?" wherever there is no match.
 */
#include "batch/text_encoding.h"

#include <cstddef>

#include "transform/engine/utf8_sequence.h"
#include "transform/engine/utf8_transcode.h"
#include "transform/simd/ascii_run.h"
#include "transform/simd/cp1252_to_utf8.h"

namespace trelvik {
namespace {

// The code page 1252 byte of a code point, or '?' when it has none.
char EncodeCp1252(char32_t cp) {
  // Below 0x80 and from 0xA0 to 0xFF the code page matches Unicode, so the byte is the code point.
  // Only 0x80 to 0x9F need the table, whose index i stands for byte 0x80 + i.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < detail::kCp1252HighControls.size(); ++i)
    if (detail::kCp1252HighControls[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

bool HasUtf8Bom(std::string_view bytes) { return bytes.starts_with(kUtf8Bom); }

bool IsValidUtf8(std::string_view bytes) { return detail::IsStrictUtf8(bytes); }

TextEncoding DetectEncoding(std::string_view bytes) {
  if (HasUtf8Bom(bytes)) return TextEncoding::Utf8;
  // A text of pure ASCII, or an empty one, comes out as Cp1252: its bytes read the same in both
  // encodings.
  const bool high = detail::AsciiRunEnd(bytes, 0) < bytes.size();
  return high && IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp1252;
}

EolStyle DetectEol(std::string_view bytes) {
  std::size_t lf = bytes.find('\n');
  // Only the first LF decides. The lf > 0 check keeps a text that begins with LF from looking
  // before its first byte.
  if (lf != std::string_view::npos && lf > 0 && bytes[lf - 1] == '\r') return EolStyle::CrLf;
  return EolStyle::Lf;
}

TextEncoding ResolveEncoding(TextEncoding requested, std::string_view bytes) {
  return requested == TextEncoding::Auto ? DetectEncoding(bytes) : requested;
}

EolStyle ResolveEol(EolStyle requested, std::string_view bytes) {
  return requested == EolStyle::Auto ? DetectEol(bytes) : requested;
}

char32_t Cp1252ToCodePoint(unsigned char byte) { return detail::Cp1252CodePoint(byte); }

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // One eighth more room for high bytes, which grow to two or three bytes; the string still grows
  // past this when needed.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) detail::AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp;
    const std::size_t len = detail::Utf8SequenceAt(text, pos, cp);
    // A length of 0 means no valid sequence starts here: one "?" is written and only one byte is
    // skipped, so the next byte is tried as a new start.
    if (len == 0) {
      out.push_back('?');
      ++pos;
      continue;
    }
    out.push_back(EncodeCp1252(cp));
    pos += len;
  }
  return out;
}

}  // namespace trelvik
