#pragma once
// The German texts of the plug-in host: why a plug-in file was not loaded.
// They go to standard error, one line each.

#include <sys/types.h>

#include <string>

namespace trelvik::plugins {

// The file or folder `what` belongs to the user `owner`, neither to the
// user running the program nor to root.
std::string PluginForeignOwnerText(const std::string& plugin, const std::string& what, uid_t owner);
// Other users may write `what` (its permission bits are `mode`).
std::string PluginWritableByOthersText(const std::string& plugin, const std::string& what,
                                       mode_t mode);

}  // namespace trelvik::plugins
