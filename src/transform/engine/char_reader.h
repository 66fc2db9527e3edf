#pragma once
// The buffered character reader: delivers the bytes of an open source one at
// a time from blocks of 10000 bytes, so that reading a file character by
// character costs no read call per character. The fast code of the
// restructuring takes the current block as a whole instead (ReadBlock), with
// the same blocks and the same end rules.

#include <cstddef>
#include <string_view>
#include <vector>

#include "transform/byte_source.h"

namespace trelvik {

class CharReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = 10000;

  explicit CharReader(std::size_t blockSize = kDefaultBlockSize);

  // Starts reading afresh: the first byte of the buffer becomes 0, the
  // position 0, the fill count a full block, so that the next read fetches a
  // new block from wherever its source stands.
  void reset();

  // Puts the next byte and a terminating zero into `out` (at least two bytes)
  // and returns the new position in the block (0 also after the last byte of
  // a block), or -1 at the end of the source or on a failed read, leaving
  // `out` untouched. After -1, every call returns -1 until reset().
  long ReadChar(ByteSource& source, char* out);

  // The undelivered rest of the current block, reading the next block first
  // when the current one is used up; the bytes count as delivered. Empty at
  // the end of the source, under the same rules as ReadChar. Valid until the
  // next call.
  std::string_view ReadBlock(ByteSource& source);

 private:
  // Reads the next block into the buffer; false when nothing could be read.
  bool refill(ByteSource& source);

  std::size_t blockSize_;
  std::vector<char> buffer_;
  std::size_t readPos_ = 0;
  std::size_t readFilled_;
};

}  // namespace trelvik
