#include "batch/read_whole.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "transform/memory_advice.h"

namespace trelvik {
namespace {

// Sizes the buffer for the next read. A large buffer is backed by huge pages
// before it is first touched: filling 20 MB of small pages costs thousands of
// page faults, which take longer than reading the file itself.
void SizeForRead(std::string& data, std::size_t size) {
  ReserveLarge(data, size);
  data.resize(size);
}

}  // namespace

int ReadWhole(int fd, std::string& bytes) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  const bool regular = S_ISREG(st.st_mode);
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  std::string data;
  SizeForRead(data, regular && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : kPiece);
  std::size_t have = 0;
  for (;;) {
    if (have == data.size()) SizeForRead(data, std::max(data.size() * 2, have + kPiece));
    ssize_t n = ::read(fd, data.data() + have, data.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    have += static_cast<std::size_t>(n);
    if (n == 0 || (regular && have < data.size())) break;
  }
  data.resize(have);
  bytes = std::move(data);
  return 0;
}

}  // namespace trelvik
