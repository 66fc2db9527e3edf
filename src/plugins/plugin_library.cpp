/*
 * Wraps one dynamic-loader handle. Load accepts only regular files and owns the handle, which is
 * released by Unload or the destructor.
 */
#include "plugins/plugin_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace trelvik::plugins {

std::unique_ptr<PluginLibrary> PluginLibrary::Load(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL keeps
  // the library's symbols out of the global namespace.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  return std::unique_ptr<PluginLibrary>(new PluginLibrary(handle, path));
}

PluginLibrary::~PluginLibrary() { Unload(); }

void* PluginLibrary::Symbol(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  return dlsym(handle_, name);
}

void PluginLibrary::Unload() {
  if (handle_ == nullptr) return;
  dlclose(handle_);
  // Clearing the handle makes a second Unload, such as the destructor's after the host's
  // UnloadPlugins, do nothing.
  handle_ = nullptr;
}

}  // namespace trelvik::plugins
