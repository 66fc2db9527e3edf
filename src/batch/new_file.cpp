#include "batch/new_file.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "batch/temp_names.h"

namespace trelvik {
namespace {

// The permission bits of a new file: 0666 less the process's umask, read
// without changing it (umask() would race with other threads creating files).
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("Umask:"))
      return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 0644;
}

// Whether everyone may do with the file what its owner and group may: then
// nobody loses access when owner and group change.
bool OthersMayWhatAllMay(mode_t mode) {
  const mode_t others = mode & 07;
  const mode_t owner = (mode >> 6) & 07, group = (mode >> 3) & 07;
  return (owner & ~others) == 0 && (group & ~others) == 0;
}

bool IsAclName(std::string_view name) { return name.starts_with("system.posix_acl_"); }

// Copies the extended attributes of `from` to `to`. Attributes that the
// file system or the user's rights refuse are left out; with `aclsRequired`
// a refused access control list is an error, since it grants or denies
// access that the permission bits alone do not describe.
int CopyExtendedAttributes(int from, int to, bool aclsRequired, bool& copied) {
  copied = false;
  ssize_t size = ::flistxattr(from, nullptr, 0);
  if (size <= 0) return 0;  // none, or a file system without them
  copied = true;            // (or tried: the caller sets what depends on them anew)
  std::vector<char> names(static_cast<std::size_t>(size));
  size = ::flistxattr(from, names.data(), names.size());
  if (size <= 0) return 0;
  std::vector<char> value;
  for (std::size_t at = 0; at < static_cast<std::size_t>(size);) {
    const char* name = names.data() + at;
    at += std::char_traits<char>::length(name) + 1;
    ssize_t length = ::fgetxattr(from, name, nullptr, 0);
    if (length < 0) continue;
    value.resize(static_cast<std::size_t>(length));
    length = ::fgetxattr(from, name, value.data(), value.size());
    if (length < 0) continue;
    if (::fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0) != 0) {
      if (aclsRequired && IsAclName(name) && errno != ENOTSUP) return errno;
    }
  }
  return 0;
}

// The rights (rwx, three bits) that `uid`, with the primary group `primary`
// and the name `user`, has on a file of `mode` owned by `owner`:`group`.
mode_t RightsOf(uid_t uid, const char* user, gid_t primary, mode_t mode, uid_t owner, gid_t group) {
  if (uid == owner) return (mode >> 6) & 07;
  bool member = primary == group;
  if (!member) {
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(user, primary, groups.data(), &count) < 0) {
      groups.resize(static_cast<std::size_t>(count));
      if (::getgrouplist(user, primary, groups.data(), &count) < 0) count = 0;
    }
    groups.resize(static_cast<std::size_t>(count));
    member = std::find(groups.begin(), groups.end(), group) != groups.end();
  }
  return member ? (mode >> 3) & 07 : mode & 07;
}

bool IsMemberOf(gid_t gid) {
  if (::getegid() == gid) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int n = ::getgroups(count, groups.data());
  return n > 0 && std::find(groups.begin(), groups.begin() + n, gid) != groups.begin() + n;
}

}  // namespace

bool OwnerKeepsAccess(const struct stat& st, uid_t uid, gid_t gid, int fileFd) {
  if (uid == st.st_uid || st.st_uid == 0) return true;  // the superuser keeps every access
  if (HasAccessAcl(fileFd)) return false;
  const mode_t had = (st.st_mode >> 6) & 07;
  struct passwd entry, *found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(st.st_uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    // Unknown to the user database: only what everyone may is certain.
    return (had & ~(st.st_mode & 07)) == 0;
  }
  const mode_t after = RightsOf(st.st_uid, found->pw_name, found->pw_gid, st.st_mode, uid, gid);
  return (had & ~after) == 0;
}

void PredictReplacementOwner(const struct stat& st, const struct stat& dir, uid_t& uid,
                             gid_t& gid) {
  const uid_t me = ::geteuid();
  uid = me == 0 ? st.st_uid : me;
  if (me == 0 || IsMemberOf(st.st_gid))
    gid = st.st_gid;
  else
    gid = (dir.st_mode & S_ISGID) ? dir.st_gid : ::getegid();
}

bool HasAccessAcl(int fd) { return ::fgetxattr(fd, "system.posix_acl_access", nullptr, 0) > 0; }

int WriteWhole(int fd, std::string_view bytes, bool fromStart) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 30);
    ssize_t n = fromStart ? ::pwrite(fd, bytes.data() + done, chunk, static_cast<off_t>(done))
                          : ::write(fd, bytes.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

NewFile::~NewFile() { discard(); }

NewFile::NewFile(NewFile&& other) noexcept
    : fd_(std::move(other.fd_)),
      directory_(std::move(other.directory_)),
      name_(std::move(other.name_)),
      unnamed_(other.unnamed_),
      written_(other.written_),
      finalStatus_(other.finalStatus_) {
  other.name_.clear();
}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
  if (this != &other) {
    discard();
    fd_ = std::move(other.fd_);
    directory_ = std::move(other.directory_);
    name_ = std::move(other.name_);
    unnamed_ = other.unnamed_;
    written_ = other.written_;
    finalStatus_ = other.finalStatus_;
    other.name_.clear();
  }
  return *this;
}

void NewFile::discard() {
  fd_.reset();
  if (!name_.empty() && directory_) ::unlinkat(directory_->fd(), name_.c_str(), 0);
  name_.clear();
}

int NewFile::create(SharedDir directory, mode_t mode) {
  discard();
  written_ = 0;
  finalStatus_.reset();
  directory_ = std::move(directory);
  const int dir = directory_->fd();
  RemoveStaleTemps(*directory_);
  fd_ = UniqueFd(::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777));
  if (fd_.valid()) {
    unnamed_ = true;
    return 0;
  }
  // EISDIR, EOPNOTSUPP, EINVAL: this file system (or kernel) has no unnamed
  // files; anything else (no permission, no space) the named file gets too.
  unnamed_ = false;
  std::string name = NewTempName(0);
  fd_ = UniqueFd(
      ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd_.valid()) return errno;
  name_ = std::move(name);
  // The name tells its inode, so that a later run can tell it from anything
  // else of that name pattern.
  struct stat st;
  if (::fstat(fd_.get(), &st) != 0) return errno;
  std::string named = NewTempName(st.st_ino);
  if (::renameat(dir, name_.c_str(), dir, named.c_str()) != 0) return errno;
  name_ = std::move(named);
  return 0;
}

int NewFile::write(std::string_view bytes) {
  // A large text goes out in pieces, and the device starts writing each
  // piece while the next is copied (or, handed over piece by piece, built):
  // the sync that makes the file durable then waits only for the last ones.
  constexpr std::size_t kPiece = std::size_t{4} << 20;
  constexpr std::size_t kStartWritingFrom = std::size_t{1} << 20;
  const bool large = bytes.size() >= kStartWritingFrom;
  for (std::size_t done = 0; done < bytes.size();) {
    const std::string_view piece =
        bytes.size() - done < 2 * kPiece ? bytes.substr(done) : bytes.substr(done, kPiece);
    if (int error = WriteWhole(fd_.get(), piece, false)) return error;
    if (large)
      (void)::sync_file_range(fd_.get(), static_cast<off_t>(written_),
                              static_cast<off_t>(piece.size()), SYNC_FILE_RANGE_WRITE);
    written_ += piece.size();
    done += piece.size();
  }
  return 0;
}

int NewFile::copyFrom(int sourceFd, std::size_t size) {
  loff_t from = 0;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::copy_file_range(sourceFd, &from, fd_.get(), nullptr, size - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // not supported here, or the source ended early
    done += static_cast<std::size_t>(n);
  }
  if (done == size) return 0;
  // The rest through user space.
  std::vector<char> block(std::size_t{1} << 20);
  while (done < size) {
    ssize_t n = ::pread(sourceFd, block.data(), std::min(block.size(), size - done),
                        static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;  // the locked file shrank: not a faithful copy
    if (int error = WriteWhole(fd_.get(), {block.data(), static_cast<std::size_t>(n)}, false))
      return error;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int NewFile::takeAttributes(int sourceFd, const struct stat& st) {
  // A user's own page usually has the owner and group that the new file got
  // anyway: then there is nothing to change.
  struct stat mine;
  if (::fstat(fd_.get(), &mine) != 0) return errno;
  const bool ownerChanges = mine.st_uid != st.st_uid || mine.st_gid != st.st_gid;
  if (ownerChanges) {
    if (::fchown(fd_.get(), st.st_uid, st.st_gid) == 0) {
      mine.st_uid = st.st_uid;
      mine.st_gid = st.st_gid;
    } else if (::fchown(fd_.get(), static_cast<uid_t>(-1), st.st_gid) == 0) {
      mine.st_gid = st.st_gid;
    } else if (mine.st_gid != st.st_gid && !OthersMayWhatAllMay(st.st_mode)) {
      return kGroupNotKept;
    }
  }
  if (!OwnerKeepsAccess(st, mine.st_uid, mine.st_gid, sourceFd)) return kOwnerLockedOut;
  bool copied = false;
  if (int error = CopyExtendedAttributes(sourceFd, fd_.get(), true, copied)) return error;
  // After fchown, which clears set-user-ID bits, and after the ACLs, whose
  // mask the group bits set; not needed where the file was made with the
  // page's bits and neither has happened.
  if (ownerChanges || copied || (mine.st_mode & 07777) != (st.st_mode & 07777))
    if (::fchmod(fd_.get(), st.st_mode & 07777) != 0) return errno;
  return 0;
}

int NewFile::takeBackupAttributes(int sourceFd, const struct stat& st) {
  if (::fchown(fd_.get(), st.st_uid, st.st_gid) != 0)
    (void)!::fchown(fd_.get(), static_cast<uid_t>(-1), st.st_gid);
  bool copied = false;
  (void)CopyExtendedAttributes(sourceFd, fd_.get(), false, copied);
  // The page's own bits: a read-only page has a read-only backup (the next
  // run replaces it by name, which needs no write permission on it).
  if (::fchmod(fd_.get(), st.st_mode & 0777) != 0) return errno;
  // The page's times too, so that a restore can put them back.
  const timespec times[2] = {st.st_atim, st.st_mtim};
  (void)::futimens(fd_.get(), times);
  return 0;
}

int NewFile::takeNewFileMode() {
  if (::fchmod(fd_.get(), NewFileMode()) != 0) return errno;
  return 0;
}

int NewFile::sync() {
  if (::fdatasync(fd_.get()) != 0) return errno;
  return 0;
}

int NewFile::name() {
  if (!unnamed_) return 0;
  // The last look at the file: its status is the committed file's as well
  // (a rename changes none of what it tells but the change time).
  struct stat st;
  if (::fstat(fd_.get(), &st) != 0) return errno;
  finalStatus_ = st;
  std::string name = NewTempName(st.st_ino);
  if (int error = LinkOpenFile(fd_.get(), *directory_, name)) return error;
  name_ = std::move(name);
  unnamed_ = false;
  return 0;
}

int NewFile::commit(const std::string& target) {
  // Give an unnamed file a name only now, right before the rename.
  int error = name();
  if (error == 0) error = fd_.reset();
  if (error == 0 &&
      ::renameat(directory_->fd(), name_.c_str(), directory_->fd(), target.c_str()) != 0)
    error = errno;
  if (error != 0) {
    discard();
    return error;
  }
  name_.clear();
  return 0;
}

int LinkOpenFile(int fd, const DirHandle& dir, const std::string& name) {
  // The descriptor itself is linked where the process may (it needs the
  // right to read any file by its descriptor): one call without a walk
  // through /proc. Whether it may is learnt once and tried again only
  // while it keeps working (a process that gives up its rights falls back).
  static std::atomic<bool> directWorks{true};
  const bool triedDirect = directWorks.load(std::memory_order_relaxed);
  if (triedDirect) {
    if (::linkat(fd, "", dir.fd(), name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return errno;
    if (errno == ENOENT || errno == EPERM || errno == EINVAL)
      directWorks.store(false, std::memory_order_relaxed);
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), dir.fd(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error = errno;
  if (error == EEXIST || triedDirect) return error;
  // Without /proc: the call that needs that right after all.
  if (::linkat(fd, "", dir.fd(), name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return error;
}

}  // namespace trelvik
