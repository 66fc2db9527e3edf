#pragma once
// Which file names count as plug-ins: the mask "PLUGIN??" plus the
// platform's library extension, compared the way the Windows file search
// compares a name with a mask that holds "?".

#include <string_view>

namespace trelvik::plugins {

// "PLUGIN??.so" here, "PLUGIN??.DLL" on Windows.
std::string_view PluginFileMask();

// True when `name` (a file name without directory) matches `mask`. Letters
// are compared without regard to case (ASCII). A "?" matches one character
// (a whole UTF-8 sequence counts as one), or nothing when the name has
// reached a dot or its end: "PLUGIN??.so" matches "PLUGIN7.so" and
// "plugin.SO", but never lets "?" eat the dot. Every other mask character
// matches itself.
bool MatchesFileMask(std::string_view mask, std::string_view name);

}  // namespace trelvik::plugins
