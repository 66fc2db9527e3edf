#include "transform/engine/punctuation_scan.h"

#include <array>
#include <cstring>
#include <vector>

#include "transform/engine/region_guard.h"
#include "transform/memory_advice.h"
#include "transform/simd/byte_filters.h"

namespace trelvik::detail {
namespace {

constexpr std::size_t kNoMatch = static_cast<std::size_t>(-1);
constexpr std::size_t kMaxMarks = kMaxPunctuationMarks;
constexpr std::size_t kLookAhead = 4;

// At most one match in this many bytes: the blanks are inserted from the
// end of the text (a list of their places costs little memory).
constexpr std::size_t kFewMatchesShare = 16;

class Matcher {
 public:
  Matcher(const PunctuationRule& rule, std::string_view marks)
      : rule_(rule), filter_{&index_,         rule.markAt,   rule.fixed[0],
                             rule.fixedAt[0], rule.fixed[1], rule.fixedAt[1]} {
    index_.fill(-1);
    for (std::size_t k = 0; k < marks.size(); ++k)
      index_[static_cast<unsigned char>(marks[k])] = static_cast<signed char>(k);
  }
  Matcher(const Matcher&) = delete;  // the filter points at the index
  Matcher& operator=(const Matcher&) = delete;

  std::size_t length() const { return rule_.search.size(); }
  // Which of the marks (its row) the match at p holds.
  std::size_t row(const char* match) const {
    return static_cast<std::size_t>(index_[static_cast<unsigned char>(match[rule_.markAt])]);
  }

  // The first match at or after `from`.
  std::size_t find(const char* data, std::size_t size, std::size_t from) const {
    if (size < length() || from > size - length()) return kNoMatch;
    const std::size_t end = size - length() + 1;  // the last start of a whole match + 1
    const std::size_t at = BestFilters().punctuation(data, from, end, filter_);
    return at < end ? at : kNoMatch;
  }

 private:
  const PunctuationRule& rule_;
  std::array<signed char, 256> index_;
  PunctuationFilter filter_;
};

// The matches of the text in order, found once by the count that comes
// before the work: kept while they are few (at most one in
// kFewMatchesShare bytes), so that the work does not search the text again;
// otherwise searched again. The first match at or after a position is the
// same either way: the count finds every match.
class MatchPlaces {
 public:
  MatchPlaces(const Matcher& matcher, std::size_t length)
      : matcher_(matcher), keepUpTo_(length / kFewMatchesShare) {}

  void add(std::size_t p) {
    if (!kept_) return;
    if (places_.size() < keepUpTo_) {
      places_.push_back(p);
      return;
    }
    kept_ = false;
    places_ = {};
  }

  // The first match at or after `from` in `data` (the counted text, or the
  // same bytes at the same positions), or kNoMatch.
  std::size_t next(const char* data, std::size_t size, std::size_t from) {
    if (!kept_) return matcher_.find(data, size, from);
    while (next_ < places_.size() && places_[next_] < from) ++next_;
    return next_ < places_.size() ? places_[next_] : kNoMatch;
  }

 private:
  const Matcher& matcher_;
  std::size_t keepUpTo_;
  bool kept_ = true;
  std::vector<std::size_t> places_;
  std::size_t next_ = 0;
};

// A rule that puts in a blank, where the matches are few: the places are decided first, on
// the text as it stands (its delimiters are those that the passes one by
// one see, see the header), and the text then opens up from its end, each
// byte moved once, in place when the buffer has the room.
void InsertBlanks(std::string& text, const Matcher& matcher, std::size_t blankAt,
                  MatchPlaces& matches, const ReplaceProtection& protection, std::size_t total) {
  const std::string_view whole(text);
  std::vector<std::size_t> places;
  places.reserve(total);
  RegionGuard guard(protection.comments, protection.pre);
  const bool guarded = protection.comments || protection.pre;
  for (std::size_t p = matches.next(whole.data(), whole.size(), 0); p != kNoMatch;
       p = matches.next(whole.data(), whole.size(), p + matcher.length())) {
    if (guarded && guard.isProtected(whole.substr(0, p), whole.substr(p, kLookAhead))) continue;
    places.push_back(p + blankAt);
  }
  if (places.empty()) return;
  const std::size_t length = text.size();
  const std::size_t n = places.size();
  if (text.capacity() < length + n) {
    std::string grown;
    ReserveLarge(grown, length + n);
    std::size_t from = 0;
    for (std::size_t p : places) {
      grown.append(text, from, p - from);
      grown += ' ';
      from = p;
    }
    grown.append(text, from, std::string::npos);
    text.swap(grown);
    return;
  }
  text.resize(length + n);  // within the capacity: the buffer stays
  char* const data = text.data();
  std::size_t end = length;  // the bytes [0, end) have not moved yet
  for (std::size_t i = n; i-- > 0;) {
    const std::size_t from = places[i];   // where the blank goes
    const std::size_t to = from + i + 1;  // behind the i blanks in front and this one
    std::memmove(data + to, data + from, end - from);
    data[to - 1] = ' ';
    end = from;
  }
}

}  // namespace

void ReplacePunctuationGroup(std::string& text, const PunctuationRule& rule, std::string_view marks,
                             const ReplaceProtection& protection, Progress& progress) {
  const Matcher matcher(rule, marks);
  const std::size_t length = text.size();

  // Matches per row; the rows never change one another's matches.
  std::array<std::size_t, kMaxMarks> matches{};
  std::size_t total = 0;
  MatchPlaces places(matcher, length);
  for (std::size_t p = matcher.find(text.data(), length, 0); p != kNoMatch;
       p = matcher.find(text.data(), length, p + 1)) {
    ++matches[matcher.row(text.data() + p)];
    ++total;
    places.add(p);
  }

  // The steps of the passes one by one: events and AbortState after each
  // match and after the search that finds no more. Once AbortState is set,
  // the next check point leaves the file and the text is never written:
  // the rows are not made at all.
  for (std::size_t k = 0; k < marks.size(); ++k) {
    for (std::size_t step = 0; step <= matches[k]; ++step) {
      progress.pump();
      if (progress.abortRequested()) return;
    }
  }
  if (total == 0) return;
  if (rule.putsBlank && total <= length / kFewMatchesShare) {
    InsertBlanks(text, matcher, rule.blankAt, places, protection, total);
    return;
  }

  // The result is built from the front of the buffer. A growing rule first
  // moves the text to the end of the buffer, with room for one inserted
  // blank per match, so that the result never overtakes the unread text;
  // without that much spare room it builds the result in a buffer of its
  // own, of the exact size (a larger one would only cost page faults).
  const std::size_t growth = rule.putsBlank ? total : 0;
  std::string separate;
  const bool inPlace = text.capacity() - length >= growth;
  if (!inPlace) {
    ReserveLarge(separate, length + growth);
    separate.resize(length + growth);
  } else if (growth > 0) {
    text.resize(text.capacity());  // within the capacity: the buffer stays
  }
  char* const data = inPlace ? text.data() : separate.data();
  const std::size_t shift = inPlace && growth > 0 ? text.size() - length : 0;
  if (shift > 0) std::memmove(data + shift, data, length);
  // The text; positions keep their numbers.
  const char* const in = inPlace ? data + shift : text.data();

  RegionGuard guard(protection.comments, protection.pre);
  const bool guarded = protection.comments || protection.pre;
  std::size_t out = 0;   // size of the result
  std::size_t read = 0;  // first text byte not yet taken
  auto take = [&](std::size_t end) {
    if (data + out != in + read) std::memmove(data + out, in + read, end - read);
    out += end - read;
    read = end;
  };
  for (std::size_t p = places.next(in, length, 0); p != kNoMatch;
       p = places.next(in, length, read)) {
    take(p);
    if ((guarded &&
         guard.isProtected(std::string_view(data, out),
                           std::string_view(in + p, length - p).substr(0, kLookAhead)))) {
      take(p + matcher.length());
      continue;
    }
    // The replacement, its 'm' the match's mark.
    const char mark = in[p + rule.markAt];
    for (const char c : rule.replacement) data[out++] = c == 'm' ? mark : c;
    read = p + matcher.length();
  }
  take(length);
  if (!inPlace) text.swap(separate);
  text.resize(out);
}

}  // namespace trelvik::detail
