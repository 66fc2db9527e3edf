#pragma once
// File-name masks of the file list ("*.htm", "*.*"), matched as the Windows
// file search matches them: letters without regard to case, "*" any run of
// characters, "?" any one character, and "*.*" every name (a name needs no
// dot to match it).

#include <string>
#include <string_view>
#include <vector>

namespace trelvik::app {

// The masks of the HTML pages: the first entry of the main window's filter
// list and the default of trelvik-cli -r.
inline const std::vector<std::string>& HtmlFileMasks() {
  static const std::vector<std::string> masks = {"*.htm", "*.html", "*.shtml"};
  return masks;
}

// The mask of every file: the second entry of the main window's filter
// list and trelvik-cli --filter=all.
inline constexpr std::string_view kAllFilesMask = "*.*";

bool MatchesFileMask(std::string_view name, std::string_view mask);
bool MatchesAnyFileMask(std::string_view name, const std::vector<std::string>& masks);

}  // namespace trelvik::app
