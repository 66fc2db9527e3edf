/*
 * Strips the user-dir option from the arguments, derives the start folder from XDG_CONFIG_HOME,
 * HOME or the password database, then creates and enters it. An empty path from UserStartDir
 * reaches EnterStartDir as ENOENT.
 */
#include "app/start_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace trelvik::app {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string HomeFromPasswordDatabase() {
  const passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || !IsAbsolute(entry->pw_dir)) return {};
  return entry->pw_dir;
}

// mkdir -p with mode 0700 for every folder it creates.
int MakeDirectories(const std::string& dir) {
  // Searching from 1 skips the root's slash; "/h/a/.config/trelvik" tries "/h", "/h/a",
  // "/h/a/.config", then the whole path, passing over EEXIST.
  for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  // A file of that name passed mkdir as EEXIST; the stat reports it as ENOTDIR.
  if (::stat(dir.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

bool TakeUserDirOption(std::vector<std::string>& args) {
  // Only exact arguments match, so "--user-dir=x" stays.
  const auto end = std::remove(args.begin(), args.end(), std::string(kUserDirOption));
  const bool found = end != args.end();
  args.erase(end, args.end());
  return found;
}

std::string UserStartDir(const char* xdgConfigHome, const char* home) {
  std::string base;
  if (IsAbsolute(xdgConfigHome)) {
    base = xdgConfigHome;
  } else {
    std::string homeDir = IsAbsolute(home) ? std::string(home) : HomeFromPasswordDatabase();
    if (homeDir.empty()) return {};
    while (homeDir.size() > 1 && homeDir.back() == '/') homeDir.pop_back();
    // A home of "/" gives "/.config", not "//.config".
    base = (homeDir == "/" ? std::string() : homeDir) + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return (base == "/" ? std::string() : base) + "/trelvik";
}

int EnterStartDir(const std::string& dir) {
  if (dir.empty()) return ENOENT;
  if (int error = MakeDirectories(dir)) return error;
  return ::chdir(dir.c_str()) == 0 ? 0 : errno;
}

}  // namespace trelvik::app
