#include "transform/engine/tag_blank_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "transform/engine/region_guard.h"
#include "transform/memory_advice.h"
#include "transform/simd/byte_filters.h"
#include "transform/simd/byte_find.h"
#include "transform/simd/tag_edges.h"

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

// What the rules look at beside a run: the letter in front of its '>' and
// the one behind its '<' (0 where there is none), and the region test at
// the places where their matches begin: that letter, the '>', the last
// blank.
struct RunSurroundings {
  char before = 0;
  char behind = 0;
  bool insideAtLetter = false;
  bool insideAtTag = false;
  bool insideAtLast = false;
};

// The blanks that the rules leave of `blanks` blanks in a run with the
// given sides and surroundings. Sets bit i of `matched` for each rule i
// that finds a match there (protected or not).
std::size_t BlanksLeft(std::size_t blanks, bool afterTag, bool beforeTag,
                       const RunSurroundings& around, std::span<const TagBlankRule> rules,
                       std::span<const bool> made, std::uint32_t& matched) {
  const bool between = afterTag && beforeTag;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (!made[i] || blanks == 0) continue;
    const TagBlankRule& rule = rules[i];
    // A match begins at the '>' (or the letter in front of it), or at the
    // last blank, which stays the last while blanks go from the front.
    bool inside = false;
    std::size_t left = blanks - 1;
    switch (rule.edge) {
      case BlankEdge::BetweenOne:
      case BlankEdge::BetweenTwo:
        if (!between || blanks != (rule.edge == BlankEdge::BetweenOne ? 1u : 2u)) continue;
        inside = around.insideAtTag;
        left = 0;
        break;
      case BlankEdge::AfterTag:
        if (!afterTag || (rule.anchor != 0 && around.before != rule.anchor)) continue;
        inside = rule.anchor != 0 ? around.insideAtLetter : around.insideAtTag;
        break;
      case BlankEdge::BeforeTag:
        if (!beforeTag || (rule.anchor != 0 && around.behind != rule.anchor)) continue;
        inside = around.insideAtLast;
        break;
    }
    matched |= std::uint32_t{1} << i;
    if (!inside) blanks = left;
  }
  return blanks;
}

// The outcome of the rules for the runs that no protected region touches,
// found once per shape of run: its sides, the anchor letters beside it and
// its length. A rule takes at most one blank unless the run has one or two,
// so a run longer than kLongRun (more than the rules can take, plus two)
// fares as one of kLongRun less the same blanks. Each shape's runs are
// counted, and the matches of the rules added up from those counts.
class RunOutcomes {
 public:
  RunOutcomes(std::span<const TagBlankRule> rules, std::span<const bool> made)
      : rules_(rules), made_(made) {}

  std::size_t blanksLeft(const BlankRun& run, char before, char behind) {
    const std::size_t blanks = run.end - run.start;
    Outcome& outcome = outcomes_[Key(run, before, behind)];
    if (!outcome.known) {
      std::uint32_t matched = 0;
      const std::size_t length = std::min(blanks, kLongRun);
      const RunSurroundings around{.before = before, .behind = behind};
      outcome.taken = static_cast<std::uint8_t>(
          length - BlanksLeft(length, run.afterTag, run.beforeTag, around, rules_, made_, matched));
      outcome.matched = static_cast<std::uint16_t>(matched);
      outcome.known = true;
    }
    ++outcome.runs;
    return blanks - outcome.taken;
  }

  // Adds the matches of the counted runs to `found`.
  void addMatches(std::array<std::size_t, kMaxGroupRows>& found) const {
    for (const Outcome& outcome : outcomes_)
      for (std::uint32_t bits = outcome.matched; bits != 0; bits &= bits - 1)
        found[static_cast<std::size_t>(__builtin_ctz(bits))] += outcome.runs;
  }

 private:
  static constexpr std::size_t kLongRun = kMaxGroupRows + 3;
  static_assert(kMaxGroupRows <= 16, "an outcome holds the matches of 16 rules");

  // The letters the anchor rules look for, and any other.
  static std::size_t LetterClass(char c) { return c == 'A' ? 1 : c == 'a' ? 2 : 0; }

  static std::size_t Key(const BlankRun& run, char before, char behind) {
    const std::size_t sides = (run.afterTag ? 1 : 0) + (run.beforeTag ? 2 : 0);
    const std::size_t letters = LetterClass(before) * 3 + LetterClass(behind);
    const std::size_t length = std::min(run.end - run.start, kLongRun);
    return (sides * 9 + letters) * (kLongRun + 1) + length;
  }

  struct Outcome {
    bool known = false;
    std::uint8_t taken = 0;
    std::uint16_t matched = 0;
    std::size_t runs = 0;
  };

  std::span<const TagBlankRule> rules_;
  std::span<const bool> made_;
  // sides (4) x letter before (3) x letter behind (3) x length (0 to kLongRun)
  std::array<Outcome, 4 * 3 * 3 * (kLongRun + 1)> outcomes_{};
};

// The filter scope that finds every run the made rules can match.
TagBlankFilter::Scope ScopeOf(std::span<const TagBlankRule> rules, std::span<const bool> made) {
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
  return anchorsOnly ? Scope::Anchors : betweenOnly ? Scope::BetweenTags : Scope::AnyEdge;
}

// The scan over a whole text, the result written through `sink`: the
// bytes of the text that stay, in order. It reads every byte of a run and
// of what stands around it before the sink takes any byte of it, and a sink
// never writes at or behind the first unread byte.
template <class Sink>
GroupScan Scan(std::string_view text, const TagBlankRules& rules,
               const ReplaceProtection& protection, Sink& sink) {
  GroupScan scan;
  const std::span<const TagBlankRule> ruleSpan(rules.rules.data(), rules.count);
  const std::span<const bool> madeSpan(rules.made.data(), rules.count);
  ProtectedPositions inside(text, protection.comments, protection.pre);
  const bool guarded = protection.comments || protection.pre;
  RunOutcomes outcomes(ruleSpan, madeSpan);
  const TagBlankFilter filter{ScopeOf(ruleSpan, madeSpan)};
  using Scope = TagBlankFilter::Scope;
  // The filter reads the byte after each position it tests (two in a
  // narrower scope).
  const std::size_t reach = filter.scope == Scope::AnyEdge ? 1 : 2;
  const std::size_t n = text.size();
  std::size_t copied = 0;  // text[copied, ...) is not in the result yet
  if (n > reach) {
    const std::size_t end = n - reach;
    const ByteFilters& filters = BestFilters();
    // Every place of the widest scope comes by; the narrower ones are few.
    TagEdges edges(text, filters);
    auto nextPlace = [&](std::size_t from) {
      return filter.scope == Scope::AnyEdge ? edges.next(from, end)
                                            : filters.tagBlank(text.data(), from, end, filter);
    };
    // The byte in front of `from`, as the text had it (the sink may have
    // written over it).
    char beforeFrom = 0;
    for (std::size_t from = 0;;) {
      const std::size_t at = nextPlace(from);
      if (at >= end) break;
      BlankRun run{};
      if (text[at] != ' ') {
        // '>' (or the anchor's letter in front of it), then the run.
        run.start = at + (text[at] == '>' ? 1 : 2);
        run.end = BlanksEnd(text, run.start);
      } else {
        // A blank before '<': its run reaches back at most to `from`, the
        // byte that ended the run before (a '>' there, with its blank,
        // would have been found first).
        run.end = at + 1;
        run.start = BlanksStart(text, from, at);
      }
      run.afterTag = run.start > 0 && text[run.start - 1] == '>';
      run.beforeTag = run.end < n && text[run.end] == '<';
      char before = 0;
      if (run.afterTag && run.start >= 2)
        before = run.start - 2 >= from ? text[run.start - 2] : beforeFrom;
      const char behind = run.beforeTag && run.end + 1 < n ? text[run.end + 1] : 0;
      // The places where matches begin, in ascending order: the letter in
      // front of the '>', the '>', the last blank.
      const std::size_t first = run.start >= 2 ? run.start - 2 : 0;
      std::size_t blanks = 0;
      if (!guarded || !inside.touches(first, run.end - 1)) {
        blanks = outcomes.blanksLeft(run, before, behind);
      } else {
        RunSurroundings around{.before = before, .behind = behind};
        around.insideAtLetter = run.start >= 2 && inside.contains(run.start - 2);
        around.insideAtTag = run.start >= 1 && inside.contains(run.start - 1);
        around.insideAtLast = inside.contains(run.end - 1);
        std::uint32_t matched = 0;
        blanks = BlanksLeft(run.end - run.start, run.afterTag, run.beforeTag, around, ruleSpan,
                            madeSpan, matched);
        for (; matched != 0; matched &= matched - 1)
          ++scan.found[static_cast<std::size_t>(__builtin_ctz(matched))];
      }
      beforeFrom = text[run.end - 1];
      if (blanks < run.end - run.start) {
        // The blanks that stay are the first ones of the run.
        sink.take(copied, run.start + blanks - copied, !scan.changed);
        copied = run.end;
        scan.changed = true;
      }
      from = run.end;
    }
  }
  outcomes.addMatches(scan.found);
  if (scan.changed) sink.take(copied, n - copied, false);
  return scan;
}

// Appends the result to a buffer of its own.
struct AppendSink {
  std::string_view text;
  std::string& out;
  void take(std::size_t from, std::size_t count, bool first) {
    if (first) ReserveLarge(out, text.size());
    out.append(text.data() + from, count);
  }
};

// Builds the result in the front of the text's own buffer.
struct CompactSink {
  char* data;
  std::size_t size = 0;
  void take(std::size_t from, std::size_t count, bool) {
    if (data + size != data + from) std::memmove(data + size, data + from, count);
    size += count;
  }
};

}  // namespace

bool TagBlankRules::anyMade() const {
  for (std::size_t i = 0; i < count; ++i)
    if (made[i]) return true;
  return false;
}

GroupScan ScanTagBlanks(std::string_view text, const TagBlankRules& rules,
                        const ReplaceProtection& protection, std::string& out) {
  out.clear();
  AppendSink sink{text, out};
  return Scan(text, rules, protection, sink);
}

GroupScan ScanTagBlanksInPlace(std::string& text, const TagBlankRules& rules,
                               const ReplaceProtection& protection) {
  CompactSink sink{text.data()};
  const GroupScan scan = Scan(text, rules, protection, sink);
  if (scan.changed) text.resize(sink.size);
  return scan;
}

}  // namespace trelvik::detail
