/*
 * Matches file names against Windows-style masks. MatchesAnyFileMask tries each mask in order.
 * MatchesFileMask accepts "*" and "*.*" at once, then runs the case-folding glob, and for a mask
 * ending in ".*" retries without that suffix on a name with no dot.
 */
#include "app/file_mask.h"

namespace trelvik::app {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Iterative glob match with one backtracking point per "*": linear in
// practice, never exponential.
bool GlobMatch(std::string_view name, std::string_view mask) {
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    // A "?" or an equal letter consumes one character of each; case is folded for ASCII letters
    // only.
    if (m < mask.size() && (mask[m] == '?' || LowerAscii(mask[m]) == LowerAscii(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      // After a mismatch only the latest star is retried: it swallows one more name character and
      // matching resumes just after it.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesFileMask(std::string_view name, std::string_view mask) {
  if (mask == "*" || mask == kAllFilesMask) return true;
  if (GlobMatch(name, mask)) return true;
  // "name.*" also matches "name" without an extension, as on Windows.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    // For example "readme" matches "readme.*" through the glob of "readme".
    return GlobMatch(name, mask.substr(0, mask.size() - 2));
  }
  return false;
}

bool MatchesAnyFileMask(std::string_view name, const std::vector<std::string>& masks) {
  for (const std::string& mask : masks) {
    if (MatchesFileMask(name, mask)) return true;
  }
  return false;
}

}  // namespace trelvik::app
