#include "batch/text_encoding.h"

#include <array>
#include <cstddef>

#include "transform/engine/utf8_sequence.h"
#include "transform/engine/utf8_transcode.h"
#include "transform/simd/ascii_run.h"

namespace trelvik {
namespace {

// 0x80..0x9F of code page 1252; the undefined bytes map to themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The code page 1252 byte of a code point, or '?' when it has none.
char EncodeCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

bool HasUtf8Bom(std::string_view bytes) { return bytes.starts_with(kUtf8Bom); }

bool IsValidUtf8(std::string_view bytes) { return detail::IsStrictUtf8(bytes); }

TextEncoding DetectEncoding(std::string_view bytes) {
  if (HasUtf8Bom(bytes)) return TextEncoding::Utf8;
  const bool high = detail::AsciiRunEnd(bytes, 0) < bytes.size();
  return high && IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp1252;
}

EolStyle DetectEol(std::string_view bytes) {
  std::size_t lf = bytes.find('\n');
  if (lf != std::string_view::npos && lf > 0 && bytes[lf - 1] == '\r') return EolStyle::CrLf;
  return EolStyle::Lf;
}

TextEncoding ResolveEncoding(TextEncoding requested, std::string_view bytes) {
  return requested == TextEncoding::Auto ? DetectEncoding(bytes) : requested;
}

EolStyle ResolveEol(EolStyle requested, std::string_view bytes) {
  return requested == EolStyle::Auto ? DetectEol(bytes) : requested;
}

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp;
    const std::size_t len = detail::Utf8SequenceAt(text, pos, cp);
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
