#include "cli/tree_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "batch/messages.h"
#include "cli/file_filter.h"
#include "cli/site_messages.h"

namespace trelvik::cli {
namespace {

using DirId = std::pair<dev_t, ino_t>;

std::string Join(const std::string& dir, const std::string& name) {
  return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

// The names of a directory, sorted; an errno on failure.
int ReadNames(const std::string& dir, std::vector<std::string>& names) {
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) return errno;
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
  Walker(const WalkOptions& options, SeenFiles& seen, std::set<std::string>& seenPaths,
         WalkResult& result)
      : options_(options), seen_(seen), seenPaths_(seenPaths), result_(result) {}

  void walkDirectory(const std::string& dir, const struct stat& info) {
    const DirId id{info.st_dev, info.st_ino};
    if (walked_.count(id) != 0) return;  // reached before by another way
    walked_.insert(id);
    ancestors_.emplace(id, dir);
    std::vector<std::string> names;
    if (int error = ReadNames(dir, names)) {
      result_.problems.push_back(DirectoryUnreadableText(dir, GermanErrorReason(error)));
      result_.failed = true;
    }
    for (const std::string& name : names) visit(Join(dir, name), name);
    ancestors_.erase(id);
  }

 private:
  void visit(const std::string& path, const std::string& name) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      // Gone meanwhile: nothing to do. Otherwise (no search right on the
      // directory, a path too long for the system) the entry would be
      // missed without a word.
      if (errno != ENOENT) unreadable(path, errno);
      return;
    }
    const bool link = S_ISLNK(info.st_mode);
    if (link && ::stat(path.c_str(), &info) != 0) {
      // A link that leads nowhere (dangling, or into a circle of links) has
      // nothing to pick; one whose target cannot be looked at is named.
      if (errno != ENOENT && errno != ENOTDIR && errno != ELOOP) unreadable(path, errno);
      return;
    }
    if (S_ISDIR(info.st_mode)) {
      if (link && !options_.follow) return;
      const auto ancestor = ancestors_.find({info.st_dev, info.st_ino});
      if (ancestor != ancestors_.end()) {
        result_.problems.push_back(DirectoryLoopText(path, ancestor->second));
        return;
      }
      walkDirectory(path, info);
      return;
    }
    if (!S_ISREG(info.st_mode)) return;
    if (options_.backupsOf) {
      pickBackup(path, name);
      return;
    }
    if (!FilterPicks(name, options_.masks)) return;
    if (!seen_.emplace(info.st_dev, info.st_ino).second) return;
    result_.files.push_back(path);
  }

  void unreadable(const std::string& path, int error) {
    result_.problems.push_back(EntryUnreadableText(path, GermanErrorReason(error)));
    result_.failed = true;
  }

  void pickBackup(const std::string& path, const std::string& name) {
    if (name.size() <= kBackupSuffix.size() || !name.ends_with(kBackupSuffix)) return;
    const std::string original = name.substr(0, name.size() - kBackupSuffix.size());
    if (!FilterPicks(original, options_.masks)) return;
    const std::string file = path.substr(0, path.size() - kBackupSuffix.size());
    if (seenPaths_.insert(file).second) result_.files.push_back(file);
  }

  const WalkOptions& options_;
  SeenFiles& seen_;
  std::set<std::string>& seenPaths_;
  WalkResult& result_;
  std::set<DirId> walked_;
  std::map<DirId, std::string> ancestors_;  // the directories being walked, deepest last
};

}  // namespace

void WalkTree(const std::string& root, const WalkOptions& options, SeenFiles& seen,
              std::set<std::string>& seenPaths, WalkResult& result) {
  struct stat info {};
  if (::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  Walker(options, seen, seenPaths, result).walkDirectory(root, info);
}

}  // namespace trelvik::cli
