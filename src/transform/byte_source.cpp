/*
 * Reads an in-memory buffer forward in chunks, copying from a position that only ever advances.
 */
#include "transform/byte_source.h"

#include <algorithm>
#include <cstring>

namespace trelvik {

long long MemorySource::read(char* buffer, std::size_t size) {
  // pos_ never passes data_.size(), so this is 0 at the end; for example, 10 bytes with pos_ 8 and
  // size 4 give 2.
  std::size_t n = std::min(size, data_.size() - pos_);
  if (n != 0) std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  return static_cast<long long>(n);
}

}  // namespace trelvik
