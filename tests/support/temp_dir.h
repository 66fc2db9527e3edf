#pragma once
// A fresh directory under the system's temporary directory for file tests,
// removed with everything in it (read-only parts too) when the test ends, and
// the file helpers that go with it.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace trelvik::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trelvik-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    // Restore write access first, so that read-only test directories go too.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
      if (entry.is_directory(ignored)) ::chmod(entry.path().c_str(), 0755);
    ::chmod(path_.c_str(), 0755);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes a file `name` in the directory; returns its path.
  std::string write(std::string_view name, std::string_view bytes) const;

 private:
  std::string path_;
};

// Writes `bytes` as the whole content of the file at `path`.
inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The whole content of the file at `path`; empty if it cannot be read.
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string TempDir::write(std::string_view name, std::string_view bytes) const {
  std::string p = file(name);
  WriteFile(p, bytes);
  return p;
}

// Permission tests mean nothing to the superuser, who may read and write
// everything.
inline bool RunningAsRoot() { return ::geteuid() == 0; }

// For a permission test run by the superuser: while it lives, the process
// acts as "nobody" (its effective ids), so that file permissions count; the
// test's directory must be open to everyone. Without the superuser it does
// nothing.
class ActAsNobody {
 public:
  ActAsNobody() : active_(RunningAsRoot()) {
    if (active_ && (::setegid(65534) != 0 || ::seteuid(65534) != 0)) std::abort();
  }
  ~ActAsNobody() {
    if (active_ && (::seteuid(0) != 0 || ::setegid(0) != 0)) std::abort();
  }
  ActAsNobody(const ActAsNobody&) = delete;
  ActAsNobody& operator=(const ActAsNobody&) = delete;

 private:
  bool active_;
};

}  // namespace trelvik::testing
