/*
 * Turns a --filter value into name patterns and checks names against them for -r: the two words
 * give fixed lists, anything else is split at semicolons and trimmed of blanks.
 */
#include "cli/file_filter.h"

#include "app/file_mask.h"

namespace trelvik::cli {

bool ParseFileFilter(std::string_view value, std::vector<std::string>& masks) {
  if (value == "html") {
    masks = app::HtmlFileMasks();
    return true;
  }
  if (value == "all") {
    masks = {std::string(app::kAllFilesMask)};
    return true;
  }
  std::vector<std::string> parsed;
  while (!value.empty()) {
    const std::size_t semicolon = value.find(';');
    std::string_view mask = value.substr(0, semicolon);
    // The last piece has no semicolon after it, so the rest becomes empty and the loop ends;
    // "*.htm;;" yields only "*.htm".
    value = semicolon == std::string_view::npos ? std::string_view() : value.substr(semicolon + 1);
    while (!mask.empty() && mask.front() == ' ') mask.remove_prefix(1);
    while (!mask.empty() && mask.back() == ' ') mask.remove_suffix(1);
    if (mask.find('/') != std::string_view::npos) return false;  // names only
    if (!mask.empty()) parsed.emplace_back(mask);
  }
  if (parsed.empty()) return false;
  masks = std::move(parsed);
  return true;
}

bool FilterPicks(std::string_view name, const std::vector<std::string>& masks) {
  // The ending goes through the same mask matcher as the patterns, before any of them is tried.
  if (name.size() >= kBackupSuffix.size() &&
      app::MatchesFileMask(name.substr(name.size() - kBackupSuffix.size()), kBackupSuffix))
    return false;
  return app::MatchesAnyFileMask(name, masks);
}

}  // namespace trelvik::cli
