#pragma once
// Fast forward searches over byte buffers, used by the guarded replacement and
// its region tracking. They skip to candidates with the byte filters (see
// byte_filters.h) and verify the rest of the needle. Each takes the vector
// width to run at; by default the best one.

#include <cstddef>
#include <string_view>

#include "transform/simd/vector_width.h"

namespace trelvik::detail {

inline constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// First position >= `from` where `needle` (not empty) occurs in `hay` as a
// whole, matched byte for byte; kNotFound when there is none.
std::size_t FindBytes(std::string_view hay, std::size_t from, std::string_view needle);
std::size_t FindBytes(std::string_view hay, std::size_t from, std::string_view needle,
                      VectorWidth width);

// The same with ASCII letters compared without regard to case. `needle` must
// be given in small letters. `probe` names the byte of the needle that the
// filter checks besides the first (0: the last); pick a rare one.
std::size_t FindBytesIgnoreCase(std::string_view hay, std::size_t from, std::string_view needle,
                                std::size_t probe = 0);
std::size_t FindBytesIgnoreCase(std::string_view hay, std::size_t from, std::string_view needle,
                                std::size_t probe, VectorWidth width);

// The end of the blanks from `p` on, and the start of the blanks that end
// just before `p` (not before `begin`). Indentation makes long runs: they
// go eight bytes at a time.
std::size_t BlanksEnd(std::string_view text, std::size_t p);
std::size_t BlanksStart(std::string_view text, std::size_t begin, std::size_t p);

// Whether an opener of a protected region starts at d: "<!-" (with
// `comments`) or "<pr" in any case (with `pre`). Reads three bytes.
// Inline: the passes ask it for every byte they insert.
inline bool IsOpenerStartAt(const char* d, bool comments = true, bool pre = true) {
  if (d[0] != '<') return false;
  if (comments && d[1] == '!' && d[2] == '-') return true;
  return pre && (d[1] | 0x20) == 'p' && (d[2] | 0x20) == 'r';
}

// First position s in [from, end) where an opener of a protected region
// starts: "<!-" (with `comments`) or "<pr" in any case (with `pre`); `end`
// if there is none. end + 2 must not exceed hay.size().
std::size_t FindOpenerStart(std::string_view hay, std::size_t from, std::size_t end, bool comments,
                            bool pre);
std::size_t FindOpenerStart(std::string_view hay, std::size_t from, std::size_t end, bool comments,
                            bool pre, VectorWidth width);

// First position s >= `from` where a '<' stands with a byte behind it that,
// ORed with 0x20, is one of `seconds` (at most five: small letters, which
// then pass in either case, and signs that ORing keeps, such as '!' and
// '?'); kNotFound when there is none. A '<' as the last byte has nothing
// behind it and is never found.
std::size_t FindTagStart(std::string_view hay, std::size_t from, std::string_view seconds);
std::size_t FindTagStart(std::string_view hay, std::size_t from, std::string_view seconds,
                         VectorWidth width);

}  // namespace trelvik::detail
