/*
 * Hands out one byte per call from a 10000-byte buffer, refilling it from the source whenever the
 * position wraps to 0. A short block makes the next wrap report the end (-1).
 */
#include "reference/reference_reader.h"

namespace trelvik::reference {

long ReferenceReader::ReadChar(ByteSource* handle, char* out) {
  if (handle == nullptr) {
    readBuffer_[0] = 0;
    readPos_ = 0;
    readFilled_ = kBlock;
    return 0;
  }
  if (readPos_ == 0 && readFilled_ != kBlock) return -1;
  if (readPos_ == 0) {
    long long n = handle->read(readBuffer_, kBlock);
    readFilled_ = n < 0 ? 0 : static_cast<long>(n);
    if (readFilled_ == 0) return -1;
  }
  out[0] = readBuffer_[readPos_];
  out[1] = 0;
  readPos_ = readPos_ + 1;
  if (readPos_ == readFilled_) readPos_ = 0;
  return readPos_;
}

}  // namespace trelvik::reference
