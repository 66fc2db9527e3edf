// The character reader against its literal twin: every byte delivered with
// the same result value, the same end, for any block size.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"
#include "reference/reference_reader.h"
#include "transform/byte_source.h"
#include "transform/engine/char_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trelvik;
  fuzz::FuzzInput in = fuzz::SplitInput(data, size, 1);
  const std::size_t blockSize = 1 + in.bits % 32;

  // One character at a time, against the literal twin (blocks of 10000).
  MemorySource fastSource(in.text), literalSource(in.text);
  CharReader fast;
  reference::ReferenceReader literal;
  char a[2] = {1, 1}, b[2] = {1, 1};
  fast.reset();
  literal.ReadChar(nullptr, b);
  for (std::size_t i = 0; i <= in.text.size() + 1; ++i) {
    long ra = fast.ReadChar(fastSource, a);
    long rb = literal.ReadChar(&literalSource, b);
    if (ra != rb) fuzz::ReportMismatch("ReadChar result");
    if (ra != -1 && (a[0] != b[0] || a[1] != 0)) fuzz::ReportMismatch("ReadChar byte");
  }

  // With a small block: every byte in order, the result the position in its
  // block (0 when the block is used up), then -1.
  MemorySource smallSource(in.text);
  CharReader small(blockSize);
  small.reset();
  for (std::size_t i = 0; i < in.text.size(); ++i) {
    const std::size_t blockStart = i - i % blockSize;
    const std::size_t fill = std::min(blockSize, in.text.size() - blockStart);
    const long expected =
        static_cast<long>((i % blockSize + 1) % fill == 0 ? 0 : i % blockSize + 1);
    if (small.ReadChar(smallSource, a) != expected || a[0] != in.text[i])
      fuzz::ReportMismatch("ReadChar with a small block");
  }
  if (small.ReadChar(smallSource, a) != -1) fuzz::ReportMismatch("end with a small block");

  // Whole blocks deliver the same bytes in the same order.
  MemorySource blockSource(in.text);
  CharReader blocks(blockSize);
  std::string joined;
  for (std::string_view block; !(block = blocks.ReadBlock(blockSource)).empty();) joined += block;
  if (joined != in.text) fuzz::ReportMismatch("ReadBlock bytes");
  return 0;
}
