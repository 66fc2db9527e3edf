#pragma once
// The smallest page with work for the umlaut correction, in code page 1252,
// and what the correction makes of it: the file-level tests use it to tell a
// processed file from an untouched one.

#include <string_view>

namespace trelvik::testing {

inline constexpr std::string_view kPage =
    "<p>Gr\xFC\xDF"
    "e</p>";
inline constexpr std::string_view kDone = "<p>Gr&uuml;&szlig;e</p>";

}  // namespace trelvik::testing
