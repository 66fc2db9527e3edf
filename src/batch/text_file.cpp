#include "batch/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

namespace trelvik {
namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the error of close (written data may fail here).
  int reset() {
    int error = 0;
    if (fd_ >= 0 && ::close(fd_) != 0) error = errno;
    fd_ = -1;
    return error;
  }

 private:
  int fd_;
};

// The file that a write to `path` must replace: the final target of a chain
// of symbolic links, or `path` itself; with its status when it exists.
int ResolveWriteTarget(const std::string& path, std::string& target, struct stat& st,
                       bool& exists) {
  exists = false;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    target = path;  // a new file
    return 0;
  }
  if (!S_ISLNK(st.st_mode)) {
    target = path;
    exists = true;
    return 0;
  }
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  if (!resolved) return errno;
  target = resolved.get();
  exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return errno;
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int WriteAll(int fd, std::string_view bytes, const WriteFault* fault) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t chunk = std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 24);
    if (fault) {
      if (done >= fault->afterBytes) return fault->error;
      chunk = std::min(chunk, fault->afterBytes - done);
    }
    ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  if (fault && done >= fault->afterBytes) return fault->error;
  return 0;
}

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

}  // namespace

PathKind InspectPath(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return PathKind::Missing;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  if (S_ISDIR(st.st_mode)) return PathKind::Directory;
  return PathKind::Other;
}

// Reads what is left of `fd` into `data` from data.size() on, `block`
// bytes at a time.
int ReadToEnd(int fd, std::string& data, std::size_t block) {
  for (;;) {
    const std::size_t have = data.size();
    data.resize(have + block);
    ssize_t n = ::read(fd, data.data() + have, block);
    if (n < 0) {
      data.resize(have);
      if (errno == EINTR) continue;
      return errno;
    }
    data.resize(have + static_cast<std::size_t>(n));
    if (n == 0) return 0;
  }
}

int LoadTextFile(const std::string& path, std::string& bytes) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return errno;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  std::string data;
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    // A regular file is read at once, asking for one byte more than its
    // size: a read that returns fewer bytes than asked for ends at the end
    // of a regular file, so no second read is needed to see the end.
    const auto size = static_cast<std::size_t>(st.st_size);
    data.resize(size + 1);
    std::size_t have = 0;
    for (;;) {
      ssize_t n = ::read(fd.get(), data.data() + have, data.size() - have);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      have += static_cast<std::size_t>(n);
      if (n == 0 || have == size) break;  // the end, or all of it in one go
      if (have == data.size()) break;     // it grew meanwhile: read on below
    }
    const bool grew = have == data.size();
    data.resize(have);
    if (grew)
      if (int error = ReadToEnd(fd.get(), data, kBlock)) return error;
  } else if (int error = ReadToEnd(fd.get(), data, kBlock)) {
    return error;
  }
  bytes = std::move(data);
  return 0;
}

// The safe write; `forcedMode` gives the new file's permission bits instead of
// keeping those of the file it replaces.
static int WriteReplacing(const std::string& path, std::string_view bytes, const WriteFault* fault,
                          std::optional<mode_t> forcedMode) {
  std::string target;
  struct stat st;
  bool exists = false;
  if (int error = ResolveWriteTarget(path, target, st, exists)) return error;
  if (exists && !S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  // A file that its owner may not write is not replaced behind their back.
  if (exists && ::access(target.c_str(), W_OK) != 0) return errno;

  std::string directory = DirectoryOf(target);
  std::string temp = directory + "/.trelvik-XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return errno;

  auto fail = [&](int error) {
    fd.reset();
    ::unlink(temp.c_str());
    return error;
  };
  mode_t mode = forcedMode ? *forcedMode : exists ? (st.st_mode & 07777) : NewFileMode();
  // Keep owner and group where we may (a failure only means the new file is ours).
  if (exists) (void)!::fchown(fd.get(), st.st_uid, st.st_gid);
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  if (int error = WriteAll(fd.get(), bytes, fault)) return fail(error);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (int error = fd.reset()) return fail(error);
  // The data is on disk before the rename: after a crash the file holds the
  // old or the new text, never a part of it.
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
  return 0;
}

int WriteTextFileSafely(const std::string& path, std::string_view bytes, const WriteFault* fault) {
  return WriteReplacing(path, bytes, fault, std::nullopt);
}

std::string BackupPathFor(const std::string& path) { return path + ".kesto_backup"; }

int CopyFileForBackup(const std::string& path, const std::string& backupPath,
                      const WriteFault* fault) {
  std::string bytes;
  if (int error = LoadTextFile(path, bytes)) return error;
  // The copy gets the permission bits of the file it copies, and its owner may
  // always replace it at the next run.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  return WriteReplacing(backupPath, bytes, fault, static_cast<mode_t>((st.st_mode & 0777) | 0200));
}

}  // namespace trelvik
