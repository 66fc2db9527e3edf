#pragma once
// Reads everything an open descriptor holds. A regular file is read into a
// buffer of its size plus one byte, in pieces that the cache holds (a read
// that leaves that last byte unfilled ends a regular file, so no call is
// needed to see the end); a pipe or a file that grew meanwhile in growing
// pieces. Nothing is copied twice.

#include <sys/stat.h>

#include <string>

namespace trelvik {

// Reads from the descriptor's current position to its end into `bytes`.
// Returns 0 or the errno (EISDIR for a directory); `bytes` is left as it was
// on failure.
int ReadWhole(int fd, std::string& bytes);
// The same with the descriptor's status already at hand.
int ReadWhole(int fd, const struct stat& st, std::string& bytes);

}  // namespace trelvik
