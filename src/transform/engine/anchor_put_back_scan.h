#pragma once
// The rows that put one blank back at an anchor, made in one scan instead
// of a pass each: rows such as "A>" -> "A> " (a blank behind an anchor's
// letter and '>') and "<a" -> " <a" (a blank in front of '<' and the
// letter), each a continuing guarded pass.
//
// The matches of such rows never overlap one another, a blank put in
// makes or breaks no match of another row, and none of the places where a
// blank goes (behind "A>", in front of "<A") lies inside a comment or PRE
// opener or closer. A blank can only make one: in front of "<A" behind
// "<pre" it completes "<pre ". Without that, the regions stand where they
// stood and the region test at a match answers as it does at that byte in
// the text before the rows; where a PRE opener would be made and PRE
// elements are protected, the scan declines and the rows are made one by
// one.

#include <span>
#include <string>
#include <string_view>

#include "transform/engine/group_scan.h"
#include "transform/engine/replace_all.h"

namespace trelvik::detail {

// Where a row puts its blank: behind "A>", or in front of "<A".
enum class PutBackSide { BehindTag, InFrontOfTag };

struct PutBackRule {
  PutBackSide side = PutBackSide::BehindTag;
  char letter = 'A';
};

// The rule that a row's text makes, read from the text. Throws (fails the
// build, where the tables call it) for a row that is no such rule.
constexpr PutBackRule PutBackRuleOf(std::string_view search, std::string_view replacement) {
  const auto fail = [](const char* why) { throw why; };
  // The scan's filter finds these two letters only.
  const auto isLetter = [](char c) { return c == 'A' || c == 'a'; };
  if (search.size() != 2) fail("a put-back row searches an anchor's letter and its '>' or '<'");
  if (search[1] == '>' && isLetter(search[0])) {
    if (replacement.size() != 3 || replacement.substr(0, 2) != search || replacement[2] != ' ')
      fail("a put-back row behind a tag puts exactly one blank behind it");
    return {PutBackSide::BehindTag, search[0]};
  }
  if (search[0] == '<' && isLetter(search[1])) {
    if (replacement.size() != 3 || replacement.substr(1) != search || replacement[0] != ' ')
      fail("a put-back row in front of a tag puts exactly one blank in front of it");
    return {PutBackSide::InFrontOfTag, search[1]};
  }
  fail("a put-back row searches \"A>\", \"a>\", \"<A\" or \"<a\"");
  return {};
}

// Makes the rules marked in `made` (one entry per rule) on `text` and
// writes the result to `out` (emptied first).
GroupScan ScanAnchorPutBack(std::string_view text, std::span<const PutBackRule> rules,
                            std::span<const bool> made, const ReplaceProtection& protection,
                            std::string& out);

}  // namespace trelvik::detail
