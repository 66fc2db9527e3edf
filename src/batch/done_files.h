#pragma once
// The files that one run has written, so that a second name of the same file
// (a hard link, or a symbolic link to it) is not processed a second time
// within the run. Shared by the workers of a run. A file is known by device,
// inode and time of its last change as it stood after our write: inode
// numbers are reused once a file is replaced, and another run may have
// changed it since.

#include <sys/stat.h>

#include <mutex>
#include <set>
#include <tuple>

namespace trelvik {

class DoneFiles {
 public:
  void add(const struct stat& st) {
    std::lock_guard lock(mutex_);
    done_.insert(Key(st));
  }
  bool contains(const struct stat& st) const {
    std::lock_guard lock(mutex_);
    return done_.count(Key(st)) != 0;
  }

 private:
  using Identity = std::tuple<dev_t, ino_t, time_t, long>;
  static Identity Key(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  }

  mutable std::mutex mutex_;
  std::set<Identity> done_;
};

}  // namespace trelvik
