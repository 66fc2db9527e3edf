/*
 * Turns the byte filters into forward searches that return a position or kNotFound. Each public
 * function takes either the best filter set or the one for a given width and passes it to a
 * helper. The helper checks bounds, builds the filter's descriptor and turns the filter's "reached
 * the end" answer into kNotFound. The blank-run helpers work without the filters and compare whole
 * words with eight spaces.
 */
#include "transform/simd/byte_find.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "transform/simd/byte_filters.h"

namespace trelvik::detail {
namespace {

// The filter's result as a search result.
std::size_t Found(std::size_t at, std::size_t end) { return at < end ? at : kNotFound; }

std::size_t FindWith(const ByteFilters& filters, std::string_view hay, std::size_t from,
                     std::string_view needle) {
  const std::size_t size = hay.size();
  // Written as size - from so that from + needle.size() cannot overflow; e.g. size 10, from 8 and
  // a 3-byte needle give 3 > 2, so no search.
  if (from >= size || needle.size() > size - from) return kNotFound;
  // A one-byte needle has no second byte to pair with the first, so memchr finds it directly. The
  // needle must not be empty.
  if (needle.size() == 1) {
    const void* hit = std::memchr(hay.data() + from, needle[0], size - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) : kNotFound;
  }
  // The last byte is usually the rarer partner of the first.
  const NeedleFilter filter{needle.data(), needle.size(), needle.size() - 1};
  // For example, size 10 and a 3-byte needle give end 8: the starts 0..7, the last covering bytes
  // 7..9.
  const std::size_t end = size - needle.size() + 1;  // the last start with the whole needle + 1
  // Found turns any answer at or past end, which is how the filter reports no candidate, into
  // kNotFound.
  return Found(filters.needle(hay.data(), from, end, filter), end);
}

std::size_t FindIgnoreCaseWith(const ByteFilters& filters, std::string_view hay, std::size_t from,
                               std::string_view needle, std::size_t probe) {
  const std::size_t size = hay.size();
  if (from >= size || needle.size() > size - from) return kNotFound;
  // A probe of 0, or one that lies outside the needle, falls back to the last byte.
  if (probe == 0 || probe >= needle.size()) probe = needle.size() - 1;
  // A needle of one byte is its own probe.
  const NeedleFilter filter{needle.data(), needle.size(), probe};
  const std::size_t end = size - needle.size() + 1;
  return Found(filters.needleIgnoreCase(hay.data(), from, end, filter), end);
}

}  // namespace

std::size_t FindBytes(std::string_view hay, std::size_t from, std::string_view needle) {
  return FindWith(BestFilters(), hay, from, needle);
}

std::size_t FindBytes(std::string_view hay, std::size_t from, std::string_view needle,
                      VectorWidth width) {
  return FindWith(FiltersAt(width), hay, from, needle);
}

std::size_t FindBytesIgnoreCase(std::string_view hay, std::size_t from, std::string_view needle,
                                std::size_t probe) {
  return FindIgnoreCaseWith(BestFilters(), hay, from, needle, probe);
}

std::size_t FindBytesIgnoreCase(std::string_view hay, std::size_t from, std::string_view needle,
                                std::size_t probe, VectorWidth width) {
  return FindIgnoreCaseWith(FiltersAt(width), hay, from, needle, probe);
}

namespace {

// All eight bytes are equal, so the test holds whichever way the processor orders a word's bytes.
constexpr std::uint64_t kEightBlanks = 0x2020202020202020ull;

// memcpy reads the eight bytes at any alignment.
std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

// Needs p <= text.size(). For example, eleven blanks and then 'x' from 0: the word step stops at
// 8, because fewer than 8 bytes are left or they are not all blanks, and the byte step then stops
// at 11.
std::size_t BlanksEnd(std::string_view text, std::size_t p) {
  const std::size_t end = text.size();
  while (end - p >= 8 && Load8(text.data() + p) == kEightBlanks) p += 8;
  while (p < end && text[p] == ' ') ++p;
  return p;
}

// Needs begin <= p. The word step checks the eight bytes just before p, so it never reads before
// begin.
std::size_t BlanksStart(std::string_view text, std::size_t begin, std::size_t p) {
  while (p - begin >= 8 && Load8(text.data() + p - 8) == kEightBlanks) p -= 8;
  while (p > begin && text[p - 1] == ' ') --p;
  return p;
}

std::size_t FindOpenerStart(std::string_view hay, std::size_t from, std::size_t end, bool comments,
                            bool pre) {
  // An empty range returns end without running the filter.
  return from < end ? BestFilters().opener(hay.data(), from, end, OpenerFilter{comments, pre})
                    : end;
}

std::size_t FindOpenerStart(std::string_view hay, std::size_t from, std::size_t end, bool comments,
                            bool pre, VectorWidth width) {
  return from < end ? FiltersAt(width).opener(hay.data(), from, end, OpenerFilter{comments, pre})
                    : end;
}

namespace {

std::size_t FindTagStartWith(const ByteFilters& filters, std::string_view hay, std::size_t from,
                             std::string_view seconds) {
  // Every start but the last has a byte behind it.
  if (hay.size() < 2 || from >= hay.size() - 1) return kNotFound;
  TagStartFilter filter{};
  // Bytes of `seconds` beyond kMaxSeconds are ignored.
  filter.count = std::min(seconds.size(), TagStartFilter::kMaxSeconds);
  for (std::size_t k = 0; k < filter.count; ++k) filter.seconds[k] = seconds[k];
  // Stopping at size - 1 gives every candidate '<' a byte behind it.
  const std::size_t end = hay.size() - 1;
  return Found(filters.tagStart(hay.data(), from, end, filter), end);
}

}  // namespace

std::size_t FindTagStart(std::string_view hay, std::size_t from, std::string_view seconds) {
  return FindTagStartWith(BestFilters(), hay, from, seconds);
}

std::size_t FindTagStart(std::string_view hay, std::size_t from, std::string_view seconds,
                         VectorWidth width) {
  return FindTagStartWith(FiltersAt(width), hay, from, seconds);
}

}  // namespace trelvik::detail
