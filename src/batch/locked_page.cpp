#include "batch/locked_page.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "batch/new_file.h"
#include "batch/read_whole.h"

namespace trelvik {
namespace {

using namespace std::chrono_literals;

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;
// Attempts when other runs keep replacing the file under our hands.
constexpr int kMaxReopens = 50;

PageOpenResult Failed(int error) { return {PageProblem::Failed, error}; }

PageOpenResult FromDirectoryError(int error) {
  if (error == kDirectoryReplaced) return {PageProblem::Replaced, 0};
  if (error == ENOENT) return {PageProblem::Missing, ENOENT};
  return Failed(error);
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

PageOpenResult ResolveTrustedLinks(const SharedDir& dir, const std::string& name,
                                   SharedDir& targetDir, std::string& targetName, bool& viaLink) {
  SharedDir currentDir = dir;
  std::string current = name;
  std::vector<uid_t> linkOwners;
  struct stat st;
  for (;;) {
    if (::fstatat(currentDir->fd(), current.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return {PageProblem::Missing, ENOENT};
      return Failed(errno);
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (static_cast<int>(linkOwners.size()) >= kMaxLinks) return Failed(ELOOP);
    linkOwners.push_back(st.st_uid);
    std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
    ssize_t n = ::readlinkat(currentDir->fd(), current.c_str(), text.data(), text.size() - 1);
    if (n < 0) return Failed(errno);
    const std::string link(text.data(), static_cast<std::size_t>(n));
    // The link's text names a file in a directory seen from the link's own.
    const std::size_t slash = link.rfind('/');
    if (slash != std::string::npos) {
      SharedDir next;
      const std::string directory = slash == 0 ? "/" : link.substr(0, slash);
      if (int error = OpenDirectoryFrom(*currentDir, directory, next)) {
        if (error == ENOENT || error == ENOTDIR) return {PageProblem::Missing, ENOENT};
        return Failed(error);
      }
      currentDir = std::move(next);
    }
    current = slash == std::string::npos ? link : link.substr(slash + 1);
    if (current.empty() || current == "." || current == "..") return Failed(EISDIR);
  }
  viaLink = !linkOwners.empty();
  const uid_t me = ::geteuid();
  for (uid_t owner : linkOwners)
    if (owner != me && owner != st.st_uid) return {PageProblem::UntrustedLink, 0};
  targetDir = std::move(currentDir);
  targetName = std::move(current);
  return {};
}

PageOpenResult LockedPage::open(const PageRef& ref, const std::function<bool()>& whileWaiting,
                                std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (int attempt = 0; attempt < kMaxReopens; ++attempt) {
    bool replaced = false;
    PageOpenResult result = openOnce(ref, replaced, whileWaiting, deadline);
    if (!replaced) return result;
  }
  fd_.reset();
  return {PageProblem::Busy, 0};
}

PageOpenResult LockedPage::openOnce(const PageRef& ref, bool& replaced,
                                    const std::function<bool()>& whileWaiting,
                                    std::chrono::steady_clock::time_point deadline) {
  fd_.reset();
  readBefore_ = false;
  if (!entryDir_ || ref.directory) {
    // The directory once per page (again only when a walk vouches for it,
    // so that a swap between the attempts is seen too). A directory handle
    // offered for it is the very directory that the walk saw, held open
    // since: whatever was put at its path meanwhile is never followed.
    const std::string directory = DirectoryOf(ref.path);
    if (offered_ && ref.directory && offered_->path() == directory &&
        IdOf(offered_->status()) == *ref.directory)
      entryDir_ = offered_;
    else if (int error = OpenDirectory(directory, ref.directory, entryDir_))
      return FromDirectoryError(error);
    entryName_ = NameOf(ref.path);
    if (entryName_.empty()) return Failed(EISDIR);
  }
  // Without blocking: a FIFO put here meanwhile must not hang the run. And
  // without following a link: the entry itself is opened when it is no link
  // (the common case, one call), and a link is resolved under the trust rule
  // first.
  constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  fd_ = UniqueFd(::openat(entryDir_->fd(), entryName_.c_str(), kOpenFlags));
  if (fd_.valid()) {
    pageDir_ = entryDir_;
    pageName_ = entryName_;
    viaLink_ = false;
  } else if (errno == ELOOP) {
    if (PageOpenResult r =
            ResolveTrustedLinks(entryDir_, entryName_, pageDir_, pageName_, viaLink_);
        r.problem != PageProblem::None)
      return r;
    // A page that the walk saw as a plain file and that is a link now was
    // put there during the run: not followed, even where the link would be
    // trusted.
    if (ref.wasPlainFile && viaLink_) return {PageProblem::Replaced, 0};
    // Also without following a link that was put in the target's place
    // meanwhile.
    fd_ = UniqueFd(::openat(pageDir_->fd(), pageName_.c_str(), kOpenFlags));
  }
  if (!fd_.valid()) {
    if (errno == ELOOP) {  // the target became a link: resolve again
      replaced = true;
      return {};
    }
    if (errno == ENOENT) return {PageProblem::Missing, ENOENT};
    // A socket cannot be opened at all: it is no file of ours either.
    if (errno == ENXIO) return {PageProblem::NotRegular, 0};
    return Failed(errno);
  }
  if (::fstat(fd_.get(), &st_) != 0) return Failed(errno);
  if (!S_ISREG(st_.st_mode)) {
    fd_.reset();
    // A directory is a file that cannot be read; FIFOs, sockets and devices
    // are refused without ever reading from them.
    if (S_ISDIR(st_.st_mode)) return Failed(EISDIR);
    return {PageProblem::NotRegular, 0};
  }
  while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) break;  // a file system without locks: go on unlocked
    if (std::chrono::steady_clock::now() >= deadline || (whileWaiting && !whileWaiting())) {
      fd_.reset();
      return {PageProblem::Busy, 0};
    }
    std::this_thread::sleep_for(10ms);
  }
  // The lock is ours. Does the name still lead to this file, or did the run
  // that held the lock put a new file in its place? The look at the name
  // gives the file's status as it is now, with the lock.
  struct stat named;
  if (::fstatat(pageDir_->fd(), pageName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(named, st_)) {
    replaced = true;
    return {};
  }
  st_ = named;
  return {};
}

int LockedPage::nameStillLeadsHere() const {
  struct stat named;
  if (::fstatat(pageDir_->fd(), pageName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  return SameFile(named, st_) ? 0 : kFileReplaced;
}

int LockedPage::read(std::string& bytes) {
  // The status taken under the lock is the one the text is read with; a
  // second read starts from the top again.
  struct stat before = st_;
  if (readBefore_) {
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0 || ::fstat(fd_.get(), &before) != 0) return errno;
  }
  readBefore_ = true;
  if (int error = ReadWhole(fd_.get(), before, bytes)) return error;
  stamp_ = {before.st_size, before.st_mtim, before.st_ctim};
  // A writer busy while we read: its half is not what we convert.
  if (static_cast<off_t>(bytes.size()) != before.st_size) stamp_.size = -1;
  return 0;
}

int LockedPage::unchangedSinceRead(bool linkedSince) const {
  struct stat now;
  if (::fstat(fd_.get(), &now) != 0) return errno;
  const bool same = now.st_size == stamp_.size && SameTime(now.st_mtim, stamp_.mtime) &&
                    (linkedSince || SameTime(now.st_ctim, stamp_.ctime));
  return same ? 0 : kChangedMeanwhile;
}

}  // namespace trelvik
