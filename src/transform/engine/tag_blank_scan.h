#pragma once
// The rules that take blanks from the edges of tags, made in one scan
// instead of a pass each: rows such as "> <" -> "><", ">  <" -> "><",
// "> " -> ">", " <" -> "<", and at anchors "A> " -> "A>", " <a" -> "<a"
// (each a continuing guarded pass; the rows themselves stand in the rules).
//
// Every match of these rules lies in one run of blanks together with the
// '>' in front of it or the '<' behind it (and the anchor's letter beyond),
// and the rules only take blanks out of such runs: runs never join, the
// bytes around them stay, and each run goes through the rules on its own.
// No opener or closer of a protected region can appear or go by taking a
// blank from behind a '>' or from in front of a '<' (none of them has a '>'
// before its last byte or a '<' after its first), except the blank that
// ends "<pre ", which the region test itself protects. So the region test
// at a match answers as it does at that byte in the text before the rules,
// and the answers for the whole text come from one walk.
//
// The scan counts the matches each rule's pass would find, protected ones
// too: the caller makes each pass's steps (event processing and AbortState)
// from those counts.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "transform/engine/group_scan.h"
#include "transform/engine/replace_all.h"

namespace trelvik::detail {

// Where a rule takes its blanks.
enum class BlankEdge {
  BetweenOne,  // the one blank between '>' and '<'
  BetweenTwo,  // the two blanks between '>' and '<'
  AfterTag,    // the first blank behind '>'
  BeforeTag,   // the last blank in front of '<'
};

struct TagBlankRule {
  std::string_view search;
  std::string_view replacement;
  BlankEdge edge = BlankEdge::AfterTag;
  char anchor = 0;  // the letter in front of '>' or behind '<'; 0: any
};

// The rule that a row's text makes, read from the text: "> <" -> "><"
// takes the one blank between two tags, "A> " -> "A>" the first blank
// behind an anchor's '>', and so on. Throws (fails the build, where the
// tables call it) for a row that is no such rule.
constexpr TagBlankRule TagBlankRuleOf(std::string_view search, std::string_view replacement) {
  const auto fail = [](const char* why) { throw why; };
  const auto isAnchor = [](std::string_view letter) {
    // The scan's filter and its outcome cache know these two letters only.
    return letter.empty() || letter == "A" || letter == "a";
  };
  TagBlankRule rule{search, replacement};
  if (search.size() >= 3 && search.front() == '>' && search.back() == '<' &&
      search.substr(1, search.size() - 2).find_first_not_of(' ') == std::string_view::npos) {
    if (replacement != "><") fail("a row between two tags takes all of their blanks");
    if (search.size() > 4) fail("a row between two tags takes one or two blanks");
    rule.edge = search.size() == 3 ? BlankEdge::BetweenOne : BlankEdge::BetweenTwo;
    return rule;
  }
  if (search.size() == replacement.size() + 1 && search.back() == ' ' &&
      search.substr(0, replacement.size()) == replacement && !replacement.empty() &&
      replacement.back() == '>') {
    const std::string_view letter = replacement.substr(0, replacement.size() - 1);
    if (!isAnchor(letter)) fail("a row behind a tag names no letter or the anchor's A or a");
    rule.edge = BlankEdge::AfterTag;
    rule.anchor = letter.empty() ? 0 : letter[0];
    return rule;
  }
  if (search.size() == replacement.size() + 1 && search.front() == ' ' &&
      search.substr(1) == replacement && !replacement.empty() && replacement.front() == '<') {
    const std::string_view letter = replacement.substr(1);
    if (!isAnchor(letter)) fail("a row in front of a tag names no letter or the anchor's A or a");
    rule.edge = BlankEdge::BeforeTag;
    rule.anchor = letter.empty() ? 0 : letter[0];
    return rule;
  }
  fail("a tag blank row takes one blank behind '>', in front of '<', or those between two tags");
  return rule;
}

// The rules a scan makes: up to kMaxGroupRows of them in their order, each
// made or left out.
struct TagBlankRules {
  std::array<TagBlankRule, kMaxGroupRows> rules{};
  std::array<bool, kMaxGroupRows> made{};
  std::size_t count = 0;

  bool anyMade() const;
};

// Makes `rules` (in their order; those not made are left out) on the whole
// of `text` and writes the result to `out` (emptied first; left empty when
// nothing changes).
GroupScan ScanTagBlanks(std::string_view text, const TagBlankRules& rules,
                        const ReplaceProtection& protection, std::string& out);

// The same on `text` itself: the rules only take blanks out, so the result
// is built from the front of the text's own buffer, behind the bytes still
// to be read; no second copy of the text is made. The scan allocates
// nothing once it has begun to write, so it never stops half-way.
GroupScan ScanTagBlanksInPlace(std::string& text, const TagBlankRules& rules,
                               const ReplaceProtection& protection);

}  // namespace trelvik::detail
