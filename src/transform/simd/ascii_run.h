#pragma once
// The end of a run of ASCII bytes: pages are mostly ASCII, and the
// re-encoding to UTF-8 copies such runs whole.

#include <cstddef>
#include <string_view>

namespace trelvik::detail {

// The first position at or after `from` of a byte of 0x80 or more, or
// text.size() when there is none.
std::size_t AsciiRunEnd(std::string_view text, std::size_t from);

}  // namespace trelvik::detail
