#include "batch/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>

#include "batch/inode_rewrite.h"
#include "batch/text_file.h"

namespace trelvik {
namespace {

// The names of a directory, sorted; an errno on failure.
int ReadNames(const DirHandle& dir, std::vector<std::string>& names) {
  // A second descriptor of the same open directory: reading it needs only
  // the right to read the directory, not to search it.
  const int fd = ::fcntl(dir.fd(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return errno;
  DIR* stream = ::fdopendir(fd);
  if (stream == nullptr) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  ::rewinddir(stream);  // the offset is shared with the walker's descriptor
  errno = 0;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
    errno = 0;
  }
  const int error = errno;
  ::closedir(stream);
  std::sort(names.begin(), names.end());
  return error;
}

class Walker {
 public:
  Walker(const WalkOptions& options, SeenPages& seen, WalkResult& result)
      : options_(options), seen_(seen), result_(result) {}

  void walkDirectory(const SharedDir& dir) {
    const FileId id = IdOf(dir->status());
    if (!walked_.insert(id).second) return;  // reached before by another way
    ancestors_.emplace(id, dir->path());
    std::vector<std::string> names;
    if (int error = ReadNames(*dir, names))
      problem(WalkProblem::Kind::DirectoryUnreadable, dir->path(), error);
    for (const std::string& name : names) visit(dir, name);
    ancestors_.erase(id);
  }

 private:
  void visit(const SharedDir& dir, const std::string& name) {
    const std::string path = dir->pathOf(name);
    // The run opens each page's directory by its path: a path the system
    // cannot take is named now.
    if (path.size() >= PATH_MAX) {
      problem(WalkProblem::Kind::EntryUnreadable, path, ENAMETOOLONG);
      return;
    }
    struct stat entry {};
    if (::fstatat(dir->fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      // Gone meanwhile: nothing to do. Otherwise the entry would be missed
      // without a word.
      if (errno != ENOENT) problem(WalkProblem::Kind::EntryUnreadable, path, errno);
      return;
    }
    const bool link = S_ISLNK(entry.st_mode);
    struct stat info = entry;
    if (link && ::fstatat(dir->fd(), name.c_str(), &info, 0) != 0) {
      // A link that leads nowhere (dangling, or into a circle of links) has
      // nothing to pick; one whose target cannot be looked at is named.
      if (errno != ENOENT && errno != ENOTDIR && errno != ELOOP)
        problem(WalkProblem::Kind::EntryUnreadable, path, errno);
      return;
    }
    if (S_ISDIR(info.st_mode)) {
      if (link) {
        if (options_.follow) followLink(dir, name, entry, info);
        return;
      }
      SharedDir sub;
      if (int error = OpenSubdirectory(*dir, name, sub)) {
        // A link or a file put there since the look: not followed.
        if (error == ELOOP || error == ENOTDIR)
          problem(WalkProblem::Kind::DirectoryReplaced, path, error);
        else if (error != ENOENT)
          problem(WalkProblem::Kind::DirectoryUnreadable, path, error);
        return;
      }
      if (IdOf(sub->status()) != IdOf(info)) {
        problem(WalkProblem::Kind::DirectoryReplaced, path, 0);
        return;
      }
      enter(sub, path);
      return;
    }
    if (!S_ISREG(info.st_mode) || IsOwnSideFile(name)) {
      if (options_.backupsOf && S_ISREG(info.st_mode)) pickBackup(dir, name);
      return;
    }
    if (options_.backupsOf) return;
    if (options_.picks && !options_.picks(name)) return;
    if (!seen_.files.insert(IdOf(info)).second) return;
    result_.pages.push_back(PageRef{path, IdOf(dir->status()), !link});
  }

  // A link to a directory, with --follow: only one that the user or the
  // directory's owner made.
  void followLink(const SharedDir& dir, const std::string& name, const struct stat& link,
                  const struct stat& target) {
    const std::string path = dir->pathOf(name);
    if (link.st_uid != ::geteuid() && link.st_uid != target.st_uid) {
      problem(WalkProblem::Kind::UntrustedDirectoryLink, path, 0);
      return;
    }
    SharedDir sub;
    if (int error = OpenDirectoryFrom(*dir, name, sub)) {
      if (error != ENOENT) problem(WalkProblem::Kind::DirectoryUnreadable, path, error);
      return;
    }
    if (IdOf(sub->status()) != IdOf(target)) {
      problem(WalkProblem::Kind::DirectoryReplaced, path, 0);
      return;
    }
    enter(sub, path);
  }

  void enter(const SharedDir& sub, const std::string& path) {
    const auto ancestor = ancestors_.find(IdOf(sub->status()));
    if (ancestor != ancestors_.end()) {
      result_.problems.push_back({WalkProblem::Kind::DirectoryLoop, path, ancestor->second, 0});
      return;
    }
    walkDirectory(sub);
  }

  void problem(WalkProblem::Kind kind, const std::string& path, int error) {
    result_.problems.push_back({kind, path, {}, error});
    result_.failed = true;
  }

  void pickBackup(const SharedDir& dir, const std::string& name) {
    if (name.size() <= kBackupSuffix.size() || !name.ends_with(kBackupSuffix)) return;
    const std::string page = name.substr(0, name.size() - kBackupSuffix.size());
    if (options_.picks && !options_.picks(page)) return;
    const std::string path = dir->pathOf(page);
    if (seen_.paths.insert(path).second)
      result_.pages.push_back(PageRef{path, IdOf(dir->status()), false});
  }

  const WalkOptions& options_;
  SeenPages& seen_;
  WalkResult& result_;
  std::set<FileId> walked_;
  std::map<FileId, std::string> ancestors_;  // the directories being walked
};

}  // namespace

bool IsOwnSideFile(std::string_view name) {
  return name.ends_with(kBackupSuffix) || name.ends_with(kUnfinishedSuffix);
}

void WalkTree(const std::string& root, const WalkOptions& options, SeenPages& seen,
              WalkResult& result) {
  SharedDir dir;
  if (OpenDirectory(root, std::nullopt, dir) != 0) return;
  // Paths below the root are written as the user wrote the root.
  Walker(options, seen, result).walkDirectory(dir);
}

}  // namespace trelvik
