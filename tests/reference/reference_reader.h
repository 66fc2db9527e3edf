#pragma once
// The character reader written down step by step, with its block buffer,
// position and fill count, reading from a source in blocks of 10000 bytes.

#include <string>

#include "transform/byte_source.h"

namespace trelvik::reference {

class ReferenceReader {
 public:
  // handle null: reset. Otherwise the next byte into out[0] (and a zero into
  // out[1]) with the new position as result, or -1 at the end.
  long ReadChar(ByteSource* handle, char* out);

 private:
  static constexpr long kBlock = 10000;
  char readBuffer_[kBlock] = {};
  long readPos_ = 0;
  long readFilled_ = kBlock;
};

}  // namespace trelvik::reference
