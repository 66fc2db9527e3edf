/*
 * Lists the entries of a directory whose names match the plug-in mask, and sorts them into load
 * order. The order compares names with ASCII letters folded to upper case, and uses plain byte
 * order only for names that are equal under that folding.
 */
#include "plugins/plugin_discovery.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "plugins/plugin_file_mask.h"

namespace trelvik::plugins {

namespace {

// Only ASCII a to z are folded; bytes above 0x7F stay as they are.
char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool LoadsBefore(const std::string& a, const std::string& b) {
  // A strict weak order for std::sort. For example, "PLUGIN1" and "Plugin1" are equal once folded,
  // so byte order decides: 'L' (0x4C) is less than 'l' (0x6C), and "PLUGIN1" loads first.
  const bool folded =
      std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Comparing as unsigned char puts bytes above 0x7F after all ASCII bytes.
        return static_cast<unsigned char>(FoldCase(x)) < static_cast<unsigned char>(FoldCase(y));
      });
  if (folded) return true;
  const bool foldedAfter =
      std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
        return static_cast<unsigned char>(FoldCase(x)) < static_cast<unsigned char>(FoldCase(y));
      });
  if (foldedAfter) return false;
  return a < b;
}

}  // namespace

void SortPluginFileNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), LoadsBefore);
}

std::vector<std::string> FindPluginFiles(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(directory, error);
  // A missing or unreadable directory gives an empty list.
  if (error) return names;
  const std::string_view mask = PluginFileMask();
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    // An error while advancing ends the listing; the names found so far are still sorted and
    // returned.
    if (error) break;
    std::string name = it->path().filename().string();
    if (MatchesFileMask(mask, name)) names.push_back(std::move(name));
  }
  SortPluginFileNames(names);
  return names;
}

}  // namespace trelvik::plugins
