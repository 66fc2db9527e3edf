#pragma once
// One loaded plug-in library: the platform's loader behind a small RAII
// class (dlopen / dlsym / dlclose here).

#include <memory>
#include <string>

namespace trelvik::plugins {

class PluginLibrary {
 public:
  // Loads the library at `path` (a full path, so no search path applies).
  // Anything that is not a regular file is refused before the loader sees
  // it: a FIFO would block the loader, a directory cannot load. Returns
  // nullptr when the file cannot be loaded, for whatever reason.
  static std::unique_ptr<PluginLibrary> Load(const std::string& path);

  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Looks the exported symbol up afresh; nullptr when it is not exported.
  void* Symbol(const char* name) const;

  // The full path that the library was loaded from.
  const std::string& path() const { return path_; }

  // Frees the library; Symbol() finds nothing afterwards.
  void Unload();

 private:
  PluginLibrary(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::string path_;
};

}  // namespace trelvik::plugins
