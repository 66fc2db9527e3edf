#pragma once
// A temporary start directory for plug-in tests: copies the test plug-ins
// built by the test suite into it under PLUGIN??.so names, and reads the
// call log that they write next to themselves (calls.log).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace trelvik::testing {

class PluginTestDir {
 public:
  PluginTestDir() = default;
  PluginTestDir(const PluginTestDir&) = delete;
  PluginTestDir& operator=(const PluginTestDir&) = delete;

  // The directory, with a trailing slash.
  const std::string& path() const { return dir_; }
  std::string iniPath() const { return dir_ + "HTML.INI"; }

  // Where the test suite put the built test plug-ins.
  static std::string BuiltPluginDir() {
    if (const char* env = std::getenv("TRELVIK_TEST_PLUGIN_DIR"); env && *env) return env;
#ifdef TRELVIK_TEST_PLUGIN_DIR
    return TRELVIK_TEST_PLUGIN_DIR;
#else
    throw std::runtime_error("TRELVIK_TEST_PLUGIN_DIR is not set");
#endif
  }

  // Copies the built test plug-in `built` (e.g. "tp_full") as `name`;
  // returns the full path of the copy.
  std::string Add(const std::string& built, const std::string& name) const {
    const std::string target = dir_ + name;
    std::filesystem::copy_file(BuiltPluginDir() + "/" + built + ".so", target,
                               std::filesystem::copy_options::overwrite_existing);
    // Whatever the umask of the build: a plug-in that others may write is
    // not loaded.
    std::filesystem::permissions(target, std::filesystem::perms(0755));
    return target;
  }
  void AddFile(const std::string& name, const std::string& contents) const {
    std::ofstream(dir_ + name, std::ios::binary) << contents;
  }
  void AddDirectory(const std::string& name) const {
    std::filesystem::create_directory(dir_ + name);
  }

  // The lines of the call log so far.
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(dir_ + "calls.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void ClearLog() const {
    std::error_code ignored;
    std::filesystem::remove(dir_ + "calls.log", ignored);
  }

 private:
  TempDir temp_;
  std::string dir_ = temp_.path() + "/";
};

// How a test plug-in logs a pointer ("%p").
inline std::string PointerText(const void* pointer) {
  char text[64];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

}  // namespace trelvik::testing
