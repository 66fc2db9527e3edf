#pragma once
// A page opened for its whole read–transform–write: the name is resolved
// (symbolic links followed only when they are trusted), the file is opened
// without blocking and without following a link that appeared meanwhile,
// refused unless it is a regular file, and locked against other runs of this
// program. After taking the lock, the name must still lead to the locked
// file; if another run replaced it meanwhile, the new file is opened again.

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>

#include "batch/unique_fd.h"

namespace trelvik {

// Why a page could not be opened.
enum class PageProblem {
  None,
  Missing,        // nothing at the name (or a dangling link)
  Failed,         // a system call failed: `error` says why
  UntrustedLink,  // a link owned by neither the user nor the target's owner
  NotRegular,     // a directory, FIFO, socket or device
  Busy,           // another run holds the lock for longer than we wait
};

struct PageOpenResult {
  PageProblem problem = PageProblem::None;
  int error = 0;  // errno for Failed
};

// How long a run waits for a page that another run has locked.
inline constexpr std::chrono::seconds kLockWait{10};

class LockedPage {
 public:
  // Opens and locks the page at `path`. While waiting for another run's lock,
  // `whileWaiting` is called every few milliseconds; when it returns false
  // the wait ends as Busy.
  PageOpenResult open(const std::string& path, const std::function<bool()>& whileWaiting = {},
                      std::chrono::milliseconds wait = kLockWait);

  // Reads the whole file into `bytes`. Returns 0 or an errno.
  int read(std::string& bytes) const;

  int fd() const { return fd_.get(); }
  // The file itself: `path`, or the final target of its links.
  const std::string& target() const { return target_; }
  const struct stat& status() const { return st_; }
  bool viaLink() const { return viaLink_; }

  // 0 while target() still names the locked file; else why not: an errno,
  // or kFileReplaced when another file stands there now (another program,
  // such as an editor, saved over the page meanwhile).
  int nameStillLeadsHere() const;

  // Ends the lock (also at destruction).
  void close() { fd_.reset(); }

 private:
  PageOpenResult openOnce(const std::string& path, bool& replaced,
                          const std::function<bool()>& whileWaiting,
                          std::chrono::steady_clock::time_point deadline);

  UniqueFd fd_;
  std::string target_;
  struct stat st_ {};
  bool viaLink_ = false;
};

// Whether two status records describe the same file.
bool SameFile(const struct stat& a, const struct stat& b);

// Follows the symbolic links at `path` to the file they lead to. A link is
// followed only when it belongs to the user running the program or to the
// owner of the file it leads to (the rule the kernel applies to links in
// shared directories), so that nobody can make this program write a file of
// someone else by planting a link. `target` is `path` when it is no link.
PageOpenResult ResolveTrustedLinks(const std::string& path, std::string& target, bool& viaLink);

}  // namespace trelvik
