#pragma once
// The blank rules around punctuation marks, one row per mark, made in one
// scan instead of one pass per mark: rules such as "> m" -> ">m" (no blank
// between a tag's end and a mark) and "m<" -> "m <" (a blank between a mark
// and a following tag), for marks such as , . ; : ! ?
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

#include <cstddef>
#include <string>
#include <string_view>

#include "transform/engine/replace_all.h"
#include "transform/progress.h"

namespace trelvik::detail {

// At most this many marks per rule.
inline constexpr std::size_t kMaxPunctuationMarks = 6;

// A punctuation rule as the user writes it, 'm' standing for each mark:
// "> m" -> ">m", "m<" -> "m <". The scan reads from that text the bytes a
// match holds and the one blank the replacement takes out or puts in.
struct PunctuationRule {
  std::string_view search;
  std::string_view replacement;
  std::size_t markAt = 0;  // where the mark stands in a match
  char fixed[2] = {};      // the match's other bytes (0: none)
  std::size_t fixedAt[2] = {};
  std::size_t blankAt = 0;  // where the blank goes in or comes out
  bool putsBlank = false;   // in (else out)
};

// The rule of a row's text. Throws (fails the build, where the tables call
// it) for a text the scan cannot make: the proof above holds for a match of
// the mark and at most two fixed bytes, and a replacement that only puts in
// or takes out one blank.
constexpr PunctuationRule PunctuationRuleOf(std::string_view search, std::string_view replacement) {
  const auto fail = [](const char* why) { throw why; };
  PunctuationRule rule{search, replacement};
  if (search.find('m') == std::string_view::npos || search.find('m') != search.rfind('m'))
    fail("a punctuation row names the mark once, as 'm'");
  if (search.size() < 2 || search.size() > 3)
    fail("a punctuation row holds the mark and one or two bytes");
  rule.markAt = search.find('m');
  std::size_t k = 0;
  for (std::size_t i = 0; i < search.size(); ++i) {
    if (i == rule.markAt) continue;
    rule.fixed[k] = search[i];
    rule.fixedAt[k++] = i;
  }
  // The first place where the texts differ is where the blank goes in or out.
  std::size_t at = 0;
  while (at < search.size() && at < replacement.size() && search[at] == replacement[at]) ++at;
  if (replacement.size() == search.size() + 1) {
    if (replacement[at] != ' ' || replacement.substr(at + 1) != search.substr(at))
      fail("a punctuation row that grows puts in one blank");
    rule.putsBlank = true;
  } else if (replacement.size() + 1 == search.size()) {
    if (search[at] != ' ' || search.substr(at + 1) != replacement.substr(at))
      fail("a punctuation row that shrinks takes out one blank");
  } else {
    fail("a punctuation row puts in or takes out one blank");
  }
  rule.blankAt = at;
  return rule;
}

// Makes the rows of `rule` for `marks` (in that order; each at most once,
// each a byte between 0x20 and 0x40 other than '>') on `text`, with the
// same result as a continuing guarded pass per row.
void ReplacePunctuationGroup(std::string& text, const PunctuationRule& rule, std::string_view marks,
                             const ReplaceProtection& protection, Progress& progress);

}  // namespace trelvik::detail
