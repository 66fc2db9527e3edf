#pragma once
// The files that one run has written, by device and inode, so that a second
// name of the same file (a hard link, or a symbolic link to it) is not
// processed a second time within the run. Shared by the workers of a run.

#include <sys/stat.h>

#include <mutex>
#include <set>
#include <utility>

namespace trelvik {

class DoneFiles {
 public:
  void add(const struct stat& st) {
    std::lock_guard lock(mutex_);
    done_.emplace(st.st_dev, st.st_ino);
  }
  bool contains(const struct stat& st) const {
    std::lock_guard lock(mutex_);
    return done_.count({st.st_dev, st.st_ino}) != 0;
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::pair<dev_t, ino_t>> done_;
};

}  // namespace trelvik
