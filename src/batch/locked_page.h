#pragma once
// A page opened for its whole read–transform–write. Its directory is opened
// first and every later step is made relative to it (see DirHandle); the
// page's name is resolved there (symbolic links followed only when they are
// trusted), the file is opened without blocking and without following a link
// that appeared meanwhile, refused unless it is a regular file, and locked
// against other runs of this program. After taking the lock, the name must
// still lead to the locked file; if another run replaced it meanwhile, the
// new file is opened again.

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "batch/dir_handle.h"
#include "batch/unique_fd.h"

namespace trelvik {

// A page as the run was given it: its path, and what a walk of its
// directories saw there, so that a directory swapped for a link (or for
// another directory) during the run is noticed instead of followed.
struct PageRef {
  PageRef() = default;
  explicit PageRef(std::string path, std::optional<FileId> directory = std::nullopt,
                   bool wasPlainFile = false)
      : path(std::move(path)), directory(directory), wasPlainFile(wasPlainFile) {}

  std::string path;
  std::optional<FileId> directory;  // the directory holding `path`'s last part
  bool wasPlainFile = false;        // the walk saw a regular file, not a link
};

// Why a page could not be opened.
enum class PageProblem {
  None,
  Missing,        // nothing at the name (or a dangling link)
  Failed,         // a system call failed: `error` says why
  UntrustedLink,  // a link owned by neither the user nor the target's owner
  NotRegular,     // a directory, FIFO, socket or device
  Busy,           // another run holds the lock for longer than we wait
  Replaced,       // its directory, or the page, is no longer what the walk saw
};

struct PageOpenResult {
  PageProblem problem = PageProblem::None;
  int error = 0;  // errno for Failed
};

// How long a run waits for a page that another run has locked.
inline constexpr std::chrono::seconds kLockWait{10};

// The status of a page's text as it was read: a writer that takes no lock
// changes one of these.
struct ReadStamp {
  off_t size = 0;
  timespec mtime{}, ctime{};
};

class LockedPage {
 public:
  // Opens and locks the page. While waiting for another run's lock,
  // `whileWaiting` is called every few milliseconds; when it returns false
  // the wait ends as Busy.
  PageOpenResult open(const PageRef& ref, const std::function<bool()>& whileWaiting = {},
                      std::chrono::milliseconds wait = kLockWait);
  PageOpenResult open(const std::string& path, const std::function<bool()>& whileWaiting = {},
                      std::chrono::milliseconds wait = kLockWait) {
    return open(PageRef{path}, whileWaiting, wait);
  }

  // Offers the handle of a directory opened for an earlier page, to be used
  // instead of opening the page's directory again where it is the one the
  // page's reference names: same path, and the identity that the walk saw.
  void offerDirectory(SharedDir dir) { offered_ = std::move(dir); }

  // Reads the whole file into `bytes` and notes its stamp. Returns 0 or an
  // errno.
  int read(std::string& bytes);

  int fd() const { return fd_.get(); }
  // Where the name that the run was given lies (a backup goes beside it).
  const SharedDir& entryDir() const { return entryDir_; }
  const std::string& entryName() const { return entryName_; }
  // The file itself: the entry, or the final target of its links.
  const SharedDir& pageDir() const { return pageDir_; }
  const std::string& pageName() const { return pageName_; }
  std::string target() const { return pageDir_ ? pageDir_->pathOf(pageName_) : std::string(); }
  const struct stat& status() const { return st_; }
  bool viaLink() const { return viaLink_; }

  // 0 while the page's name still leads to the locked file; else why not:
  // an errno, or kFileReplaced when another file stands there now (another
  // program, such as an editor, saved over the page meanwhile).
  int nameStillLeadsHere() const;
  // 0 while the locked file still holds the text that read() took; else
  // kChangedMeanwhile (a writer that takes no lock wrote to it), or the
  // errno of the look. With `linkedSince`, our own new name for it (its
  // backup) changed its ctime, which is then not compared.
  int unchangedSinceRead(bool linkedSince = false) const;

  // Ends the lock (also at destruction).
  void close() { fd_.reset(); }

 private:
  PageOpenResult openOnce(const PageRef& ref, bool& replaced,
                          const std::function<bool()>& whileWaiting,
                          std::chrono::steady_clock::time_point deadline);

  UniqueFd fd_;
  SharedDir offered_, entryDir_, pageDir_;
  std::string entryName_, pageName_;
  struct stat st_ {};
  ReadStamp stamp_;
  bool viaLink_ = false;
  bool readBefore_ = false;  // read() has moved the file's offset
};

// Whether two status records describe the same file.
bool SameFile(const struct stat& a, const struct stat& b);

// Follows the symbolic links at `name` in `dir` to the file they lead to. A
// link is followed only when it belongs to the user running the program or
// to the owner of the file it leads to (the rule the kernel applies to links
// in shared directories), so that nobody can make this program write a file
// of someone else by planting a link. `targetDir` and `targetName` are the
// entry itself when it is no link.
PageOpenResult ResolveTrustedLinks(const SharedDir& dir, const std::string& name,
                                   SharedDir& targetDir, std::string& targetName, bool& viaLink);

}  // namespace trelvik
