#pragma once
// Finding the plug-in files of a directory.

#include <string>
#include <vector>

namespace trelvik::plugins {

// The names (without directory) of every entry of `directory` that matches
// PluginFileMask(), of any kind: directories and other non-libraries are
// returned too and fail later, when they are loaded. The directory's own
// order is arbitrary, so the names are sorted as the Windows search returns
// them: without regard to case, byte order breaking ties. An unreadable or
// missing directory gives no names.
std::vector<std::string> FindPluginFiles(const std::string& directory);

// Sorts plug-in file names into load order (see FindPluginFiles).
void SortPluginFileNames(std::vector<std::string>& names);

}  // namespace trelvik::plugins
