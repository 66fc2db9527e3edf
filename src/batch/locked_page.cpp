#include "batch/locked_page.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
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

}  // namespace

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

PageOpenResult ResolveTrustedLinks(const std::string& path, std::string& target, bool& viaLink) {
  std::string current = path;
  std::vector<uid_t> linkOwners;
  struct stat st;
  for (;;) {
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno == ENOENT) return {PageProblem::Missing, ENOENT};
      return Failed(errno);
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (static_cast<int>(linkOwners.size()) >= kMaxLinks) return Failed(ELOOP);
    linkOwners.push_back(st.st_uid);
    std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
    ssize_t n = ::readlink(current.c_str(), text.data(), text.size() - 1);
    if (n < 0) return Failed(errno);
    std::string link(text.data(), static_cast<std::size_t>(n));
    current = link.starts_with('/') ? link : DirectoryOf(current) + "/" + link;
  }
  viaLink = !linkOwners.empty();
  if (!viaLink) {
    target = path;
    return {};
  }
  const uid_t me = ::geteuid();
  for (uid_t owner : linkOwners)
    if (owner != me && owner != st.st_uid) return {PageProblem::UntrustedLink, 0};
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(current.c_str(), nullptr),
                                                       &std::free);
  target = resolved ? std::string(resolved.get()) : current;
  return {};
}

PageOpenResult LockedPage::open(const std::string& path, const std::function<bool()>& whileWaiting,
                                std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (int attempt = 0; attempt < kMaxReopens; ++attempt) {
    bool replaced = false;
    PageOpenResult result = openOnce(path, replaced, whileWaiting, deadline);
    if (!replaced) return result;
  }
  fd_.reset();
  return {PageProblem::Busy, 0};
}

PageOpenResult LockedPage::openOnce(const std::string& path, bool& replaced,
                                    const std::function<bool()>& whileWaiting,
                                    std::chrono::steady_clock::time_point deadline) {
  fd_.reset();
  if (PageOpenResult r = ResolveTrustedLinks(path, target_, viaLink_);
      r.problem != PageProblem::None)
    return r;
  // Without blocking: a FIFO put here meanwhile must not hang the run. And
  // without following a link that was put in the target's place meanwhile.
  fd_ =
      UniqueFd(::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!fd_.valid()) {
    if (errno == ELOOP) {  // the target became a link: resolve again
      replaced = true;
      return {};
    }
    if (errno == ENOENT) return {PageProblem::Missing, ENOENT};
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
  // that held the lock put a new file in its place?
  struct stat now;
  if (::stat(path.c_str(), &now) != 0 || !SameFile(now, st_)) {
    replaced = true;
    return {};
  }
  if (::fstat(fd_.get(), &st_) != 0) return Failed(errno);
  return {};
}

int LockedPage::nameStillLeadsHere() const {
  struct stat named;
  if (::stat(target_.c_str(), &named) != 0) return errno;
  return SameFile(named, st_) ? 0 : kFileReplaced;
}

int LockedPage::read(std::string& bytes) const {
  if (::lseek(fd_.get(), 0, SEEK_SET) != 0) return errno;
  return ReadWhole(fd_.get(), bytes);
}

}  // namespace trelvik
