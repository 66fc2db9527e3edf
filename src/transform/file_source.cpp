/*
 * Reads a file through a read-ahead buffer of 1 MiB. Each constructor records the descriptor, and
 * whether this object owns it, then takes the size. read() hands out buffered bytes and refills
 * the buffer by pread only once it is drained.
 */
#include "transform/file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace trelvik {
namespace {

constexpr std::size_t kReadAhead = std::size_t{1} << 20;

}  // namespace

FileSource::FileSource(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    openError_ = errno;
    return;
  }
  owned_ = true;
  takeSize();
}

FileSource::FileSource(int fd) {
  if (fd < 0) {
    openError_ = EBADF;
    return;
  }
  fd_ = fd;
  takeSize();
}

FileSource::~FileSource() {
  if (owned_) ::close(fd_);
}

void FileSource::takeSize() {
  struct stat st {};
  // Anything but a regular file keeps size_ at -1.
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<long long>(st.st_size);
}

long long FileSource::fill() {
  if (ahead_.empty()) ahead_.resize(kReadAhead);
  for (;;) {
    // pread at offset_ leaves the descriptor's own offset alone. EINTR retries, and any other
    // failure returns -1.
    ssize_t n = ::pread(fd_, ahead_.data(), ahead_.size(), static_cast<off_t>(offset_));
    if (n >= 0) {
      offset_ += n;
      aheadPos_ = 0;
      aheadEnd_ = static_cast<std::size_t>(n);
      return n;
    }
    if (errno != EINTR) return -1;
  }
}

long long FileSource::read(char* buffer, std::size_t size) {
  if (fd_ < 0) return -1;
  if (aheadPos_ == aheadEnd_) {
    const long long n = fill();
    // End of file (0) and failure (-1) go straight to the caller, leaving the buffer drained.
    if (n <= 0) return n;
  }
  const std::size_t n = std::min(size, aheadEnd_ - aheadPos_);
  std::memcpy(buffer, ahead_.data() + aheadPos_, n);
  aheadPos_ += n;
  return static_cast<long long>(n);
}

}  // namespace trelvik
