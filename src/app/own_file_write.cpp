#include "app/own_file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace trelvik::app {
namespace {

OwnFileResult Failed(int error) { return {OwnFileStatus::Failed, error}; }

// A temporary beside the file: its descriptor, and its name once it has one.
struct Temporary {
  OwnFd fd;
  std::string name;
};

// ".HTML.INI.<pid>.<n>.tmp": hidden, and told apart from every other run's.
std::string TemporaryName(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  return "." + name + "." + std::to_string(::getpid()) + "." +
         std::to_string(counter.fetch_add(1)) + ".tmp";
}

// A new named temporary, created exclusively (never through a link).
int CreateNamed(int dir, const std::string& name, mode_t mode, Temporary& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = TemporaryName(name);
    const int fd = ::openat(dir, candidate.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      temp.fd = OwnFd(fd);
      temp.name = std::move(candidate);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Gives an unnamed temporary its name in `dir`.
int NameUnnamed(int dir, const std::string& name, Temporary& temp) {
  const std::string self = "/proc/self/fd/" + std::to_string(temp.fd.get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = TemporaryName(name);
    if (::linkat(AT_FDCWD, self.c_str(), dir, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.name = std::move(candidate);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Owner, group and permission bits of the file that is replaced. The owner
// (or failing that the group) only where the user may give them; the bits
// always, and after the owner, since a change of owner clears set-id bits.
int TakeOver(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// Fills a temporary in the place's directory, durable and named; `unnamed`
// tries an unnamed one first. Sets `unsupported` when that way is not open
// here (the file system or /proc lacks it), so that the caller takes the
// named way.
int FillTemporary(const OwnFilePlace& place, std::string_view bytes, bool unnamed,
                  bool& unsupported, Temporary& temp) {
  const int dir = place.directory.get();
  const bool keep = place.exists && S_ISREG(place.info.st_mode);
  // The kept file's bits are set before the first byte goes in; a new file
  // takes 0666 less the umask from the kernel.
  const mode_t mode = keep ? 0600 : 0666;
  if (unnamed) {
    const int fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
      unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
      return errno;
    }
    temp.fd = OwnFd(fd);
  } else if (int error = CreateNamed(dir, place.name, mode, temp)) {
    return error;
  }
  if (keep)
    if (int error = TakeOver(temp.fd.get(), place.info)) return error;
  if (int error = WriteAll(temp.fd.get(), bytes)) return error;
  if (::fsync(temp.fd.get()) != 0) return errno;
  if (unnamed) {
    if (int error = NameUnnamed(dir, place.name, temp)) {
      unsupported = error == ENOENT;  // no /proc
      return error;
    }
  }
  return temp.fd.reset();
}

// One attempt: a temporary renamed over the place's name, the directory
// synced. A temporary that got a name is removed again on failure.
int ReplaceAt(const OwnFilePlace& place, std::string_view bytes, bool unnamed, bool& unsupported) {
  const int dir = place.directory.get();
  Temporary temp;
  int error = FillTemporary(place, bytes, unnamed, unsupported, temp);
  if (error == 0 && ::renameat(dir, temp.name.c_str(), dir, place.name.c_str()) != 0) error = errno;
  if (error != 0) {
    if (!temp.name.empty()) ::unlinkat(dir, temp.name.c_str(), 0);
    return error;
  }
  // A directory opened as a bare path cannot be synced (EBADF); a file
  // system that cannot sync directories says EINVAL.
  if (::fsync(dir) != 0 && errno != EBADF && errno != EINVAL) return errno;
  return 0;
}

}  // namespace

OwnFileResult WriteOwnFile(const std::string& path, std::string_view bytes) {
  OwnFilePlace place;
  const OwnFileResult found = FindOwnFile(path, place);
  if (found.status == OwnFileStatus::UntrustedLink || found.status == OwnFileStatus::Failed)
    return found;
  if (place.exists && S_ISDIR(place.info.st_mode)) return Failed(EISDIR);
  // A write-protected file stays as it is, as it would if it were written in
  // place: the rename would otherwise pass over the protection.
  if (place.exists && S_ISREG(place.info.st_mode) &&
      ::faccessat(place.directory.get(), place.name.c_str(), W_OK, AT_EACCESS) != 0)
    return Failed(errno);
  bool unsupported = false;
  int error = ReplaceAt(place, bytes, true, unsupported);
  if (error != 0 && unsupported) error = ReplaceAt(place, bytes, false, unsupported);
  return error == 0 ? OwnFileResult{} : Failed(error);
}

OwnFileResult ReadOwnFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  OwnFilePlace place;
  const OwnFileResult found = FindOwnFile(path, place);
  if (!found.done()) return found;
  // FIFOs, devices and sockets are never opened: one put at the name would
  // hang the program or read without end.
  if (!S_ISREG(place.info.st_mode)) return Failed(S_ISDIR(place.info.st_mode) ? EISDIR : EINVAL);
  if (static_cast<std::uint64_t>(place.info.st_size) > maxBytes) return Failed(EFBIG);
  OwnFd fd(::openat(place.directory.get(), place.name.c_str(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return Failed(errno == ELOOP ? EAGAIN : errno);
  // The file that was judged, not one put at its name since.
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) return Failed(errno);
  if (opened.st_dev != place.info.st_dev || opened.st_ino != place.info.st_ino)
    return Failed(EAGAIN);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failed(errno);
    }
    if (n == 0) return {};
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > maxBytes) return Failed(EFBIG);  // grew while it was read
  }
}

}  // namespace trelvik::app
