#include "transform/tag_blank_group.h"

#include "transform/byte_filters.h"
#include "transform/byte_find.h"
#include "transform/memory_advice.h"
#include "transform/region_guard.h"

namespace trelvik::detail {
namespace {

// One run of blanks: its bounds [start, end) and whether a '>' stands in
// front of it and a '<' behind it.
struct BlankRun {
  std::size_t start;
  std::size_t end;
  bool afterTag;
  bool beforeTag;
};

// The blanks that the rules leave of `run` in `text`, with `inside` the
// region test at the positions of the text.
std::size_t BlanksLeft(std::string_view text, const BlankRun& run,
                       std::span<const TagBlankRule> rules, std::span<const bool> made,
                       GroupScan& scan, ProtectedPositions& inside) {
  std::size_t blanks = run.end - run.start;
  const bool between = run.afterTag && run.beforeTag;
  // The letter in front of the '>' and behind the '<', where there is one.
  const char before = run.afterTag && run.start >= 2 ? text[run.start - 2] : 0;
  const char behind = run.beforeTag && run.end + 1 < text.size() ? text[run.end + 1] : 0;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (!made[i] || blanks == 0) continue;
    const TagBlankRule& rule = rules[i];
    // A match begins at the '>' (or the letter in front of it), or at the
    // last blank, which stays the last while blanks go from the front.
    std::size_t at = 0;
    std::size_t left = blanks - 1;
    switch (rule.edge) {
      case BlankEdge::BetweenOne:
      case BlankEdge::BetweenTwo:
        if (!between || blanks != (rule.edge == BlankEdge::BetweenOne ? 1u : 2u)) continue;
        at = run.start - 1;
        left = 0;
        break;
      case BlankEdge::AfterTag:
        if (!run.afterTag || (rule.anchor != 0 && before != rule.anchor)) continue;
        at = run.start - 1 - (rule.anchor != 0);
        break;
      case BlankEdge::BeforeTag:
        if (!run.beforeTag || (rule.anchor != 0 && behind != rule.anchor)) continue;
        at = run.end - 1;
        break;
    }
    ++scan.found[i];
    if (!inside.contains(at)) blanks = left;
  }
  return blanks;
}

}  // namespace

GroupScan ScanTagBlanks(std::string_view text, std::span<const TagBlankRule> rules,
                        std::span<const bool> made, const ReplaceProtection& protection,
                        std::string& out) {
  GroupScan scan;
  out.clear();
  ProtectedPositions inside(text, protection.comments, protection.pre);

  // Rules that all need an anchor's letter look only where one stands;
  // rules that all take the blanks between two tags, only there.
  bool anchorsOnly = true;
  bool betweenOnly = true;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (!made[i]) continue;
    if (rules[i].anchor == 0) anchorsOnly = false;
    if (rules[i].edge != BlankEdge::BetweenOne && rules[i].edge != BlankEdge::BetweenTwo)
      betweenOnly = false;
  }
  using Scope = TagBlankFilter::Scope;
  const TagBlankFilter filter{anchorsOnly   ? Scope::Anchors
                              : betweenOnly ? Scope::BetweenTags
                                            : Scope::AnyEdge};
  // The filter reads the byte after each position it tests (two in a
  // narrower scope).
  const std::size_t reach = filter.scope == Scope::AnyEdge ? 1 : 2;

  const std::size_t n = text.size();
  if (n <= reach) return scan;
  const ByteFilters& filters = BestFilters();
  std::size_t copied = 0;  // text[copied, ...) is not in `out` yet
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = filters.tagBlank(text.data(), from, n - reach, filter);
    if (at >= n - reach) break;
    BlankRun run{};
    if (text[at] != ' ') {
      // '>' (or the anchor's letter in front of it), then the run.
      run.start = at + (text[at] == '>' ? 1 : 2);
      run.end = BlanksEnd(text, run.start);
    } else {
      // A blank before '<': its run reaches back at most to `from`, the
      // byte that ended the run before (a '>' there, with its blank, would
      // have been found first).
      run.end = at + 1;
      run.start = BlanksStart(text, from, at);
    }
    run.afterTag = run.start > 0 && text[run.start - 1] == '>';
    run.beforeTag = run.end < n && text[run.end] == '<';
    const std::size_t blanks = BlanksLeft(text, run, rules, made, scan, inside);
    if (blanks < run.end - run.start) {
      if (!scan.changed && out.capacity() < n) ReserveLarge(out, n);
      // The blanks that stay are the first ones of the run.
      out.append(text.data() + copied, run.start + blanks - copied);
      copied = run.end;
      scan.changed = true;
    }
    from = run.end;
  }
  if (scan.changed) out.append(text.data() + copied, n - copied);
  return scan;
}

}  // namespace trelvik::detail
