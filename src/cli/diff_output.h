#pragma once
// The unified diff that --diff writes for one file: "--- NAME", "+++ NAME",
// then hunks with three lines of context, computed with the diff algorithm
// of the dtl library over the lines (their line breaks kept, so that CR LF
// files and a missing final line break show as they are; patch(1) applies
// the result). When a line of either text is longer than kLongLine bytes,
// whole lines would bury the change: the texts are then compared word by
// word and each changed place is shown with kPlaceContext bytes around it.

#include <cstddef>
#include <string>
#include <string_view>

namespace trelvik::cli {

inline constexpr std::size_t kLongLine = 500;
inline constexpr std::size_t kPlaceContext = 40;
// Texts of more pieces (lines, or words of a long line) are compared in
// windows of this many pieces, so that a large page takes seconds, not
// minutes and gigabytes; the diff is then correct but not always the
// shortest.
inline constexpr std::size_t kWindowPieces = 1000;

// The diff of `before` -> `after` under `name`; empty when they are equal.
std::string UnifiedDiff(std::string_view name, std::string_view before, std::string_view after);

// Whether a text holds a NUL byte, so that its diff would be noise.
bool LooksBinary(std::string_view text);

}  // namespace trelvik::cli
