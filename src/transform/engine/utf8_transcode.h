#pragma once
// The re-encoding pass of the UTF-8 conversion: a text of code page 1252
// (or one that is UTF-8 already) is written as UTF-8, with a few spans of
// ASCII bytes replaced on the way (charset labels, character references,
// an inserted declaration).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "transform/result_tap.h"

namespace trelvik::detail {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsStrictUtf8(std::string_view bytes);

// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void AppendUtf8(std::string& out, char32_t cp);

// The character of a code page 1252 byte; the five bytes that the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are the C1 controls of the
// same number.
char32_t Cp1252CodePoint(unsigned char byte);

// Replaces [pos, pos + length) of the input by `text` (already UTF-8). The
// replaced bytes are ASCII; a length of 0 inserts.
struct TextEdit {
  std::size_t pos = 0;
  std::size_t length = 0;
  std::string text;
};

// The input as UTF-8 behind `prefix`: every byte re-encoded from code page
// 1252 (`fromCp1252`), or copied, and the edits (sorted by position, not
// overlapping) applied. The front of the result goes to `tap`, where there
// is one, while the rest is built.
std::string TranscodeToUtf8(std::string_view in, bool fromCp1252,
                            const std::vector<TextEdit>& edits, std::string_view prefix,
                            ResultTap* tap = nullptr);
// The same in `text`'s own buffer (the input is `text`), where its capacity
// has room for the result behind the text: no second buffer is touched.
// Returns false, leaving `text` alone, when there is no room.
bool TranscodeToUtf8InPlace(std::string& text, bool fromCp1252, const std::vector<TextEdit>& edits,
                            std::string_view prefix, ResultTap* tap);

}  // namespace trelvik::detail
