#pragma once
// Fast forward searches over byte buffers, used by the guarded replacement and
// its region tracking. They skip to candidates with a two-byte filter (SSE2 on
// x86-64, memchr elsewhere) and verify the rest of the needle.

#include <cstddef>
#include <string_view>

namespace trelvik::detail {

inline constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// First position >= `from` where `needle` (not empty) occurs in `hay` as a
// whole, matched byte for byte; kNotFound when there is none.
std::size_t FindBytes(std::string_view hay, std::size_t from, std::string_view needle);

// The same with ASCII letters compared without regard to case. `needle` must
// be given in small letters.
std::size_t FindBytesIgnoreCase(std::string_view hay, std::size_t from, std::string_view needle);

}  // namespace trelvik::detail
