// Umlaut correction: Ä ä Ö ö Ü ü ß replaced by their entities, as seven
// guarded passes, one per character, made in one scan of the text.
//
// One scan gives what the seven passes give. The entities consist of '&',
// ';' and the letters a, g, i, l, m, o, s, u, z; the characters they replace
// are bytes above 0x7F. Neither can be part of a comment or PRE opener or
// closer ("<!--", "-->", "<PRE>", "<PRE ", "</PRE>"), so whether an
// occurrence lies in a protected region is the same in the original text as
// in any pass, and no pass makes or breaks an occurrence of another
// character (in UTF-8 no second byte of these characters is 0xC3).
//
// The passes' progress calls are made in the same order from the counts of
// the occurrences: per pass one pump and AbortState read per occurrence
// (protected or not) and one at its end, the gauge before passes 2 .. 7 and a
// check point after each. A file left at a check point is never written, so
// the text is built only when every pass got through.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "transform/engine/form_writing.h"
#include "transform/engine/region_guard.h"
#include "transform/memory_advice.h"
#include "transform/operations.h"
#include "transform/simd/byte_filters.h"
#include "transform/simd/high_byte_forms.h"
#include "transform/simd/vector_width.h"

namespace trelvik {
namespace {

struct UmlautRow {
  unsigned char cp1252;  // the character's byte in code page 1252
  std::string_view entity;
};

// In this order: Ä ä Ö ö Ü ü ß, one pass each.
constexpr std::size_t kRows = 7;
constexpr UmlautRow kUmlauts[kRows] = {
    {0xC4, "&Auml;"}, {0xE4, "&auml;"}, {0xD6, "&Ouml;"},  {0xF6, "&ouml;"},
    {0xDC, "&Uuml;"}, {0xFC, "&uuml;"}, {0xDF, "&szlig;"},
};

// A character of code page 1252 from 0xC0 on is U+00C0 and up: in UTF-8
// 0xC3 and the byte 0x40 below its own.
constexpr unsigned char kUtf8First = 0xC3;
constexpr unsigned char Utf8Second(const UmlautRow& row) {
  return static_cast<unsigned char>(row.cp1252 - 0x40);
}

// What the one scan rests on (see the top of this file): every character
// is one byte from 0xC0 on, once, and no entity holds a byte of a region
// delimiter, so no replacement makes or breaks a delimiter.
consteval bool RowsHold() {
  for (std::size_t r = 0; r < kRows; ++r) {
    if (kUmlauts[r].cp1252 < 0xC0) throw "an umlaut row's character is a byte from 0xC0 on";
    for (std::size_t q = 0; q < r; ++q)
      if (kUmlauts[q].cp1252 == kUmlauts[r].cp1252) throw "an umlaut row's character comes once";
    for (const char c : kUmlauts[r].entity)
      if (c == '<' || c == '>' || c == '-' || c == '!' || c == '/' || c == ' ' ||
          static_cast<unsigned char>(c) >= 0x80)
        throw "an entity holds no byte of a comment or PRE delimiter and no byte from 0x80 on";
  }
  return true;
}
static_assert(RowsHold());

// The step begins with the gauge at 30 and sets 40 .. 90 before passes 2 .. 7.
constexpr int kFirstGauge = 30;
constexpr int kGaugePerPass = 10;

using RowCounts = std::array<std::size_t, kRows>;

// The occurrences of the seven characters in a text, left to right.
class UmlautScan {
 public:
  UmlautScan(std::string_view text, bool utf8)
      : text_(text),
        filters_(detail::BestFilters()),
        filter_{&rowOf_, static_cast<unsigned char>(utf8 ? kUtf8First : 0)} {
    rowOf_.fill(-1);
    for (std::size_t r = 0; r < kRows; ++r)
      rowOf_[utf8 ? Utf8Second(kUmlauts[r]) : kUmlauts[r].cp1252] = static_cast<signed char>(r);
  }

  // The bytes one occurrence takes.
  std::size_t length() const { return filter_.pairFirst != 0 ? 2 : 1; }

  // The next occurrence at or after `from`: its position and row; the row
  // is -1 when there is none.
  std::pair<std::size_t, int> next(std::size_t from) const {
    if (text_.size() < length()) return {text_.size(), -1};
    const std::size_t end = text_.size() - length() + 1;
    if (from >= end) return {text_.size(), -1};
    const std::size_t at = filters_.highByte(text_.data(), from, end, filter_);
    if (at == end) return {text_.size(), -1};
    return {at, rowOf_[static_cast<unsigned char>(text_[at + length() - 1])]};
  }

 private:
  std::string_view text_;
  const detail::ByteFilters& filters_;
  std::array<signed char, 256> rowOf_;
  detail::HighByteFilter filter_;
};

RowCounts CountOccurrences(const UmlautScan& scan) {
  RowCounts counts{};
  for (auto [at, row] = scan.next(0); row >= 0; std::tie(at, row) = scan.next(at + scan.length()))
    ++counts[static_cast<std::size_t>(row)];
  return counts;
}

// The progress calls of the seven passes, from the counts of their
// characters: the gauge before passes 2 .. 7, per pass one pump and
// AbortState read per occurrence and one at its end, and a check point
// after it. Once AbortState is set, the check point after that pass leaves
// the file, whose text is never written: the rest of that pass's calls are
// not made.
StepOutcome RunPassCalls(const RowCounts& counts, Progress& progress) {
  for (std::size_t pass = 0; pass < kRows; ++pass) {
    if (pass > 0) progress.setGauge(kFirstGauge + kGaugePerPass * static_cast<int>(pass));
    for (std::size_t call = 0; call <= counts[pass]; ++call) {
      progress.pump();
      if (progress.abortRequested()) break;
    }
    if (progress.checkPoint()) return StepOutcome::Left;
  }
  return StepOutcome::Done;
}

// Builds the text with every occurrence replaced, except in protected
// regions. Returns false, leaving `result` alone, when not one is replaced.
bool BuildResult(std::string_view text, const UmlautScan& scan, const RowCounts& counts,
                 const TransformOptions& options, std::string& result, TapFeed& feed) {
  std::size_t growth = 0;
  for (std::size_t r = 0; r < kRows; ++r)
    growth += counts[r] * (kUmlauts[r].entity.size() - scan.length());
  if (growth == 0) return false;  // no occurrence
  detail::RegionGuard guard(options.protectComments, options.protectPre);
  std::string out;
  bool replaced = false;
  std::size_t copied = 0;  // text in front of this is in `out`
  for (auto [at, row] = scan.next(0); row >= 0; std::tie(at, row) = scan.next(at + scan.length())) {
    if (guard.active() && guard.isProtected(text.substr(0, at), text.substr(at))) continue;
    if (!replaced) {
      ReserveLarge(out, text.size() + growth);
      replaced = true;
    }
    out.append(text, copied, at - copied);
    out.append(kUmlauts[static_cast<std::size_t>(row)].entity);
    copied = at + scan.length();
    feed.grew(out);
  }
  if (!replaced) return false;
  out.append(text, copied);
  result = std::move(out);
  return true;
}

// Code page 1252 without protected regions, the common case: every
// occurrence is replaced, so the whole text is one run of the block encoder
// with the entities as the forms of their bytes (every other byte its own).
constexpr detail::HighByteForms MakeEntityForms() {
  detail::HighByteForms forms{};
  for (unsigned b = 0x80; b <= 0xFF; ++b) forms[b - 0x80] = detail::SameByte(b);
  for (const UmlautRow& row : kUmlauts) forms[row.cp1252 - 0x80] = detail::FormOf(row.entity);
  return forms;
}
constexpr detail::HighByteForms kEntityForms = MakeEntityForms();

// Builds the text with every occurrence replaced; `growth` is what that
// adds. Returns false, leaving `result` alone, when there is none.
bool EncodeWhole(std::string_view text, std::size_t growth, detail::VectorWidth width,
                 std::string& result, TapFeed& feed) {
  if (growth == 0) return false;
  std::string out;
  ReserveLarge(out, text.size() + growth + detail::kHighByteFormSlack);
  detail::AppendForms(text, kEntityForms, width, out, feed);
  result = std::move(out);
  return true;
}

// The same in the text's own buffer, where it has room for the growth
// (see form_writing.h). Returns false, leaving the text alone, when not.
bool EncodeInPlace(std::string& text, std::size_t growth, detail::VectorWidth width,
                   TapFeed& feed) {
  detail::ResultInPlace result(text);
  if (!result.start(growth)) return false;
  const std::string_view in = result.input();
  for (std::size_t p = 0; p < in.size(); p += detail::kFormStretch) {
    result.putForms(in.substr(p, detail::kFormStretch), kEntityForms, width);
    feed.grew(result.built());
  }
  result.finish();
  return true;
}

// The occurrences of each character, counted in one pass over the bytes
// above 0x7F, and what their replacement adds.
RowCounts CountEverywhere(std::string_view text, detail::VectorWidth width, std::size_t& growth) {
  const std::array<std::size_t, 128> each = detail::CountEachHighByte(text, width);
  RowCounts counts{};
  growth = 0;
  for (std::size_t r = 0; r < kRows; ++r) {
    counts[r] = each[kUmlauts[r].cp1252 - 0x80];
    growth += counts[r] * (kUmlauts[r].entity.size() - 1);
  }
  return counts;
}

bool Everywhere(const TransformOptions& options) {
  return options.encoding != TextEncoding::Utf8 && !options.protectComments && !options.protectPre;
}

StepOutcome RunUmlautsEverywhere(std::string_view text, std::string& result, Progress& progress,
                                 bool& replaced, TapFeed& feed) {
  const detail::VectorWidth width = detail::BestVectorWidth();
  std::size_t growth = 0;
  const RowCounts counts = CountEverywhere(text, width, growth);
  replaced = false;
  const StepOutcome outcome = RunPassCalls(counts, progress);
  if (outcome == StepOutcome::Done) replaced = EncodeWhole(text, growth, width, result, feed);
  return outcome;
}

StepOutcome RunUmlauts(std::string_view text, std::string& result, const TransformOptions& options,
                       Progress& progress, bool& replaced, ResultTap* tap) {
  if (Everywhere(options)) {
    TapFeed feed(tap);
    return RunUmlautsEverywhere(text, result, progress, replaced, feed);
  }
  const UmlautScan scan(text, options.encoding == TextEncoding::Utf8);
  const RowCounts counts = CountOccurrences(scan);
  replaced = false;
  const StepOutcome outcome = RunPassCalls(counts, progress);
  TapFeed feed(tap);
  if (outcome == StepOutcome::Done)
    replaced = BuildResult(text, scan, counts, options, result, feed);
  return outcome;
}

}  // namespace

StepOutcome UmlautStep(std::string& modified, const TransformOptions& options, Progress& progress) {
  return UmlautStepTapped(modified, options, progress, nullptr);
}

StepOutcome UmlautStepTapped(std::string& modified, const TransformOptions& options,
                             Progress& progress, ResultTap* tap) {
  if (Everywhere(options)) {
    const detail::VectorWidth width = detail::BestVectorWidth();
    std::size_t growth = 0;
    const RowCounts counts = CountEverywhere(modified, width, growth);
    const StepOutcome outcome = RunPassCalls(counts, progress);
    if (outcome != StepOutcome::Done || growth == 0) return outcome;
    TapFeed feed(tap);
    if (EncodeInPlace(modified, growth, width, feed)) return outcome;
    std::string result;
    EncodeWhole(modified, growth, width, result, feed);
    modified = std::move(result);
    return outcome;
  }
  std::string result;
  bool replaced = false;
  const StepOutcome outcome = RunUmlauts(modified, result, options, progress, replaced, tap);
  if (replaced) modified = std::move(result);
  return outcome;
}

StepOutcome UmlautStepFrom(std::string_view original, std::string& modified,
                           const TransformOptions& options, Progress& progress, ResultTap* tap) {
  bool replaced = false;
  const StepOutcome outcome = RunUmlauts(original, modified, options, progress, replaced, tap);
  if (!replaced) {
    modified.clear();
    ReserveLarge(modified, original.size());
    modified.assign(original);
  }
  return outcome;
}

}  // namespace trelvik
