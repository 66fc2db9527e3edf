#include "batch/read_whole.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "transform/memory_advice.h"

namespace trelvik {
namespace {

// Grows the buffer for the next read by at most kZeroedPiece at a time: the
// string must be zero-filled before the read overwrites it, and a piece that
// small is still in the cache when the read arrives, where one memset of a
// whole 20 MB page would go to memory and back. A large buffer is backed by
// huge pages before it is first touched: filling 20 MB of small pages costs
// thousands of page faults, which take longer than reading the file itself.
constexpr std::size_t kZeroedPiece = std::size_t{1} << 18;

// A large text gets room behind it that it does not touch: an operation
// that lengthens it a little can build its result there, in the same
// buffer (untouched room costs no memory).
std::size_t RoomFor(std::size_t wanted) {
  constexpr std::size_t kLarge = std::size_t{1} << 20;
  return wanted >= kLarge ? wanted + wanted / 8 : wanted;
}

void GrowForRead(std::string& data, std::size_t have, std::size_t wanted) {
  if (wanted > data.capacity()) ReserveLarge(data, RoomFor(wanted));
  data.resize(std::min(wanted, have + kZeroedPiece));
}

}  // namespace

int ReadWhole(int fd, std::string& bytes) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  return ReadWhole(fd, st, bytes);
}

int ReadWhole(int fd, const struct stat& st, std::string& bytes) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  const bool regular = S_ISREG(st.st_mode);
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  // A regular file is read up to one byte past its size: that byte's read
  // tells the end without another call.
  std::size_t wanted =
      regular && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : kPiece;
  std::string data;
  std::size_t have = 0;
  for (;;) {
    if (have == data.size()) {
      if (have == wanted) wanted = std::max(wanted * 2, have + kPiece);
      GrowForRead(data, have, wanted);
    }
    ssize_t n = ::read(fd, data.data() + have, data.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    have += static_cast<std::size_t>(n);
    if (n == 0 || (regular && have < data.size() && data.size() == wanted)) break;
  }
  data.resize(have);
  bytes = std::move(data);
  return 0;
}

}  // namespace trelvik
