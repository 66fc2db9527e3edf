#pragma once
// Where the desktop program keeps its files (HTML.INI, plug-ins, preview
// files). Started from a shell it works in the current directory. Started
// from the desktop menu, whose entry passes --user-dir, it works in a folder
// of the user's own: $XDG_CONFIG_HOME/trelvik, or ~/.config/trelvik when
// XDG_CONFIG_HOME is unset, empty or not an absolute path. The folder is
// created (mode 0700) on first start.

#include <string>
#include <string_view>
#include <vector>

namespace trelvik::app {

inline constexpr std::string_view kUserDirOption = "--user-dir";

// Removes every kUserDirOption from `args`; true when there was one.
bool TakeUserDirOption(std::vector<std::string>& args);

// The user's start folder from the values of XDG_CONFIG_HOME and HOME
// (nullptr: unset). When HOME is unset too, the password database's home
// directory stands in. Empty when no absolute path can be found.
std::string UserStartDir(const char* xdgConfigHome, const char* home);

// Creates `dir` with its missing parents (mode 0700) and makes it the
// current directory. Returns 0 or the errno of the failure.
int EnterStartDir(const std::string& dir);

}  // namespace trelvik::app
