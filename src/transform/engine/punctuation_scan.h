#pragma once
// The blank rules around punctuation marks, one row per mark, made in one
// scan instead of one pass per mark: "> m" -> ">m" (no blank between a
// tag's end and a mark) and "m<" -> "m <" (a blank between a mark and a
// following tag), for the marks , . ; : ! ?
//
// The rows of one kind cannot touch one another's matches: the matches of
// two marks never overlap, a replacement makes no match of another mark,
// and none of the bytes a replacement removes, inserts or separates belongs
// to a comment or PRE delimiter ("<!--", "-->", "<pre>", "<pre ", "</pre>"),
// nor can it move a closer to less than 4 bytes behind its opener. So every
// region test sees the same delimiters around a match whichever rows have
// already been made, and the rows' results combine in a single scan. The
// steps that the passes one by one would end with (event processing and
// AbortState, with which a pass stops after the current match) are made in
// the same order before the scan, so that an abort cuts each row where the
// passes one by one would have stopped.

#include <string>
#include <string_view>

#include "transform/engine/replace_all.h"
#include "transform/progress.h"

namespace trelvik::detail {

// The punctuation marks, in the order of their rows.
inline constexpr std::string_view kPunctuationMarks = ",.;:!?";

enum class PunctuationRule {
  AfterTag,   // "> m" -> ">m"
  BeforeTag,  // "m<" -> "m <"
};

// Makes the rows for `marks` (in that order; each at most once, from , . ; : ! ?)
// on `text`, with the same result as a continuing guarded pass per row.
void ReplacePunctuationGroup(std::string& text, PunctuationRule rule, std::string_view marks,
                             const ReplaceProtection& protection, Progress& progress);

}  // namespace trelvik::detail
