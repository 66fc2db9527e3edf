#include "batch/read_whole.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace trelvik {

int ReadWhole(int fd, std::string& bytes) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  const bool regular = S_ISREG(st.st_mode);
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  std::string data;
  data.resize(regular && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : kPiece);
  std::size_t have = 0;
  for (;;) {
    if (have == data.size()) data.resize(std::max(data.size() * 2, have + kPiece));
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
