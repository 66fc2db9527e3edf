#pragma once
// The rules that take blanks from the edges of tags, made in one scan
// instead of a pass each: "> <" -> "><", ">  <" -> "><", "> " -> ">",
// " <" -> "<", and at anchors "A> " -> "A>", "a> " -> "a>", " <A" -> "<A",
// " <a" -> "<a" (each a continuing guarded pass).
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

#include "transform/group_scan.h"
#include "transform/replace_all.h"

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

inline constexpr std::array<TagBlankRule, 4> kTagBlankRules = {{
    {"> <", "><", BlankEdge::BetweenOne},
    {">  <", "><", BlankEdge::BetweenTwo},
    {"> ", ">", BlankEdge::AfterTag},
    {" <", "<", BlankEdge::BeforeTag},
}};

inline constexpr std::array<TagBlankRule, 4> kAnchorBlankRules = {{
    {"A> ", "A>", BlankEdge::AfterTag, 'A'},
    {"a> ", "a>", BlankEdge::AfterTag, 'a'},
    {" <A", "<A", BlankEdge::BeforeTag, 'A'},
    {" <a", "<a", BlankEdge::BeforeTag, 'a'},
}};

// Makes `rules` (in their order; those whose `made` is false are left
// out) on `text` and writes the result to `out` (emptied first).
GroupScan ScanTagBlanks(std::string_view text, std::span<const TagBlankRule> rules,
                        std::span<const bool> made, const ReplaceProtection& protection,
                        std::string& out);

}  // namespace trelvik::detail
