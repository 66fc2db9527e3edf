#pragma once
// The delimiters of the protected regions and the tests for them, shared by
// the region tests over a frozen prefix, a whole text and a growing text.

#include <cstddef>
#include <string_view>

namespace trelvik::detail {

inline constexpr std::string_view kCommentOpener = "<!--";
inline constexpr std::string_view kCommentCloser = "-->";
inline constexpr std::string_view kPreCloser = "</pre>";
inline constexpr std::size_t kPreOpenerLength = 5;  // "<pre" and '>' or ' '
// The 'e' of "</pre>": far rarer behind "</" than the 'p' of "</p>".
inline constexpr std::size_t kPreCloserProbe = 4;

// The closer is searched from the opener's start + 4, for both kinds.
inline constexpr std::size_t kCloserSearchOffset = 4;

inline char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

inline bool IsPreOpenerEnd(char c) { return c == '>' || c == ' '; }

inline bool IsCommentOpenerAt(const char* p) {
  return p[0] == '<' && p[1] == '!' && p[2] == '-' && p[3] == '-';
}

inline bool IsPreOpenerAt(const char* p) {
  return p[0] == '<' && Fold(p[1]) == 'p' && Fold(p[2]) == 'r' && Fold(p[3]) == 'e' &&
         IsPreOpenerEnd(p[4]);
}

}  // namespace trelvik::detail
