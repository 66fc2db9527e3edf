#pragma once
// Whether a plug-in file may be loaded. Loading a library runs its code with
// the user's rights, so the host applies the checks that the secure shell
// applies to its key files: the file, and the folder that holds it, must
// belong to the user running the program or to root, and no one else may
// write them (neither the group nor the world write bit is set). For a
// symbolic link the file it leads to and that file's folder are checked too.

#include <sys/types.h>

#include <string>

namespace trelvik::plugins {

// Empty when the file at `path` may be loaded by `user`; otherwise the
// German line that says why not. A path that does not lead to a regular
// file passes: the loader refuses it anyway, silently.
std::string PluginFileRefusal(const std::string& path, uid_t user);

}  // namespace trelvik::plugins
