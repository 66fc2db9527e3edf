/*
 * Reads a file through a plain descriptor for the ByteSource interface: open() closes any earlier
 * descriptor, refuses a directory with EISDIR, and records a regular file's length, or -1 for
 * anything else.
 */
#include "batch/file_byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace trelvik {

FileByteSource::~FileByteSource() {
  if (fd_ >= 0) ::close(fd_);
}

int FileByteSource::open(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return errno;
  struct stat st;
  const bool statted = ::fstat(fd_, &st) == 0;
  if (statted && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return EISDIR;
  }
  size_ = statted && S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
  return 0;
}

long long FileByteSource::read(char* buffer, std::size_t size) {
  if (fd_ < 0) return -1;
  for (;;) {
    ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return n;
    // An interrupted read is retried; any other failure, like a source that was never opened,
    // gives -1.
    if (errno != EINTR) return -1;
  }
}

}  // namespace trelvik
