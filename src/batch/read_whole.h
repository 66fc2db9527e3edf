#pragma once
// Reads everything an open descriptor holds. A regular file is read with
// one call for its size plus one byte (a shorter read ends a regular file,
// so no second call is needed to see the end); a pipe or a file that grew
// meanwhile in growing pieces. Nothing is copied twice.

#include <string>

namespace trelvik {

// Reads from the descriptor's current position to its end into `bytes`.
// Returns 0 or the errno (EISDIR for a directory); `bytes` is left as it was
// on failure.
int ReadWhole(int fd, std::string& bytes);

}  // namespace trelvik
