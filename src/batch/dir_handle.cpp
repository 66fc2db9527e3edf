/*
 * Opens directories as shared, read-only handles that carry their descriptor, a display path and
 * their stat, and splits or joins paths. Every open goes through Wrap, which checks the
 * descriptor, stats it and rejects a non-directory, returning 0 or an errno-style code and leaving
 * `out` untouched on failure.
 */
#include "batch/dir_handle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace trelvik {
namespace {

std::string Join(const std::string& dir, const std::string& name) {
  // An empty directory yields the bare name, and a trailing slash is not doubled: "/" and "a" give
  // "/a".
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

int Wrap(UniqueFd fd, std::string path, SharedDir& out) {
  if (!fd.valid()) return errno;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  out = std::make_shared<const DirHandle>(std::move(fd), std::move(path), st);
  return 0;
}

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

}  // namespace

std::string DirHandle::pathOf(const std::string& name) const { return Join(path_, name); }

int OpenDirectory(const std::string& path, const std::optional<FileId>& expected, SharedDir& out) {
  SharedDir dir;
  if (int error = Wrap(UniqueFd(::open(path.c_str(), kDirFlags)), path, dir)) return error;
  // A directory whose identity differs from `expected` is refused with kDirectoryReplaced.
  if (expected && IdOf(dir->status()) != *expected) return kDirectoryReplaced;
  out = std::move(dir);
  return 0;
}

int OpenSubdirectory(const DirHandle& parent, const std::string& name, SharedDir& out) {
  // O_NOFOLLOW refuses a symbolic link as the named entry.
  return Wrap(UniqueFd(::openat(parent.fd(), name.c_str(), kDirFlags | O_NOFOLLOW)),
              parent.pathOf(name), out);
}

int OpenDirectoryFrom(const DirHandle& from, const std::string& relative, SharedDir& out) {
  const bool absolute = relative.starts_with('/');
  // An absolute path ignores `from` and keeps its own text as display path.
  return Wrap(UniqueFd(::openat(absolute ? AT_FDCWD : from.fd(), relative.c_str(), kDirFlags)),
              absolute ? relative : from.pathOf(relative), out);
}

int SyncDirectory(const DirHandle& dir) {
  // EINVAL counts as success, since some file systems cannot sync a directory.
  if (::fsync(dir.fd()) != 0 && errno != EINVAL) return errno;
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // "a" gives ".", "/a" gives "/", "x/y" gives "x".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // A trailing slash yields an empty name: "x/" gives "".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace trelvik
