#include "transform/engine/char_reader.h"

namespace trelvik {

CharReader::CharReader(std::size_t blockSize)
    : blockSize_(blockSize == 0 ? 1 : blockSize),
      buffer_(blockSize_, '\0'),
      readFilled_(blockSize_) {}

bool CharReader::refill(ByteSource& source) {
  // A source may hand out fewer bytes than asked for before its end (a pipe,
  // a signal): keep reading until the block is full or the source reports
  // its end, so that a short block always means the last one.
  std::size_t filled = 0;
  while (filled < blockSize_) {
    long long n = source.read(buffer_.data() + filled, blockSize_ - filled);
    if (n <= 0) break;
    filled += static_cast<std::size_t>(n);
  }
  readFilled_ = filled;
  return filled != 0;
}

void CharReader::reset() {
  buffer_[0] = '\0';
  readPos_ = 0;
  readFilled_ = blockSize_;
}

long CharReader::ReadChar(ByteSource& source, char* out) {
  if (readPos_ == 0) {
    // A block shorter than a full one was the last.
    if (readFilled_ != blockSize_) return -1;
    if (!refill(source)) return -1;
  }
  out[0] = buffer_[readPos_];
  out[1] = '\0';
  if (++readPos_ == readFilled_) readPos_ = 0;
  return static_cast<long>(readPos_);
}

std::string_view CharReader::ReadBlock(ByteSource& source) {
  if (readPos_ == 0) {
    if (readFilled_ != blockSize_) return {};
    if (!refill(source)) return {};
  }
  std::string_view rest(buffer_.data() + readPos_, readFilled_ - readPos_);
  readPos_ = 0;
  return rest;
}

}  // namespace trelvik
