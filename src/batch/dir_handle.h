#pragma once
// A directory held open for the work on the files in it. Every later step
// on a page (its lock, temporary, backup, rename, unlink) is made relative
// to this descriptor, so that a name in the path that is swapped for a link
// while the run goes on can never lead the work outside the directory that
// was checked. The path is kept only for messages.

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

#include "batch/unique_fd.h"

namespace trelvik {

// A file by device and inode number.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
  friend auto operator<=>(const FileId&, const FileId&) = default;
};

inline FileId IdOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

class DirHandle {
 public:
  DirHandle(UniqueFd fd, std::string path, const struct stat& st)
      : fd_(std::move(fd)), path_(std::move(path)), st_(st) {}

  int fd() const { return fd_.get(); }
  const std::string& path() const { return path_; }
  const struct stat& status() const { return st_; }
  // `name` inside this directory, for messages.
  std::string pathOf(const std::string& name) const;

 private:
  UniqueFd fd_;
  std::string path_;
  struct stat st_;
};

using SharedDir = std::shared_ptr<const DirHandle>;

// Why a directory was refused although it could be opened: it is not the
// directory that the walk saw there (a link or another directory was put in
// its place). errno values are positive; this one is not.
inline constexpr int kDirectoryReplaced = -3;

// Opens the directory at `path` (links in the path are followed: the user
// named it). With `expected`, it must be that directory, else
// kDirectoryReplaced. Returns 0 or an errno.
int OpenDirectory(const std::string& path, const std::optional<FileId>& expected, SharedDir& out);

// Opens the directory `name` inside `parent` without following a link there.
int OpenSubdirectory(const DirHandle& parent, const std::string& name, SharedDir& out);

// Opens the directory `relative` (which may have several components and
// links: a link's text) as seen from `from`, or from the root when it is
// absolute, following links as the kernel does.
int OpenDirectoryFrom(const DirHandle& from, const std::string& relative, SharedDir& out);

// Makes the entries of the directory durable (after renames in it).
int SyncDirectory(const DirHandle& dir);

// The directory part and the last part of a path ("." for a bare name).
std::string DirectoryOf(const std::string& path);
std::string NameOf(const std::string& path);

}  // namespace trelvik
