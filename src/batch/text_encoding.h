#pragma once
// How the bytes of a file are understood: detection of the encoding and of
// the line-break style, and the conversions between code page 1252 and UTF-8
// that the desktop program uses to show a text and to re-encode an edited one.
// The engine itself always works on the file's own bytes.

#include <string>
#include <string_view>

#include "transform/options.h"

namespace trelvik {

// The three bytes of a UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool HasUtf8Bom(std::string_view bytes);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// A byte-order mark, or valid UTF-8 with at least one byte of 0x80 or more,
// means UTF-8; everything else is code page 1252 (one byte, one character).
TextEncoding DetectEncoding(std::string_view bytes);

// The style of the first line break: CR LF, or a lone LF. A text without any
// LF gets LF, the line break of this platform.
EolStyle DetectEol(std::string_view bytes);

// `requested` unless it is Auto, else what the bytes say.
TextEncoding ResolveEncoding(TextEncoding requested, std::string_view bytes);
EolStyle ResolveEol(EolStyle requested, std::string_view bytes);

// Code page 1252 to UTF-8. Every byte has a character: the five bytes that
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the
// control characters of the same number, so the way back is byte-exact.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to code page 1252. A character the code page lacks, and every byte of
// an invalid sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view text);

// The character of a code page 1252 byte, as a Unicode code point.
char32_t Cp1252ToCodePoint(unsigned char byte);

}  // namespace trelvik
