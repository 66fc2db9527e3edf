// The block-wise re-encoding of code page 1252 against one byte at a time,
// at every vector width: bytes above 0x7F at and around the block edges, as
// the last byte, in runs, a text of nothing else; and that nothing is
// written behind the room the caller gives it.

#include "transform/simd/cp1252_to_utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "high_byte_texts.h"
#include "support/vector_width_name.h"
#include "transform/engine/utf8_transcode.h"

namespace trelvik::detail {
namespace {

class Cp1252ToUtf8 : public ::testing::TestWithParam<VectorWidth> {};

INSTANTIATE_TEST_SUITE_P(EveryWidth, Cp1252ToUtf8, ::testing::ValuesIn(AvailableVectorWidths()),
                         [](const auto& info) { return testing::VectorWidthName(info.param); });

std::string PlainEncoding(const std::string& in) {
  std::string out;
  for (char c : in) AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::size_t PlainCount(const std::string& in) {
  std::size_t count = 0;
  for (char c : in) count += static_cast<unsigned char>(c) >= 0x80;
  return count;
}

TEST_P(Cp1252ToUtf8, AgreesWithOneByteAtATimeAndStaysInItsRoom) {
  const VectorWidth width = GetParam();
  for (const std::string& in : HighByteTexts()) {
    const std::size_t high = CountHighBytes(in, width);
    ASSERT_EQ(high, PlainCount(in)) << in.size() << " bytes";
    const std::size_t room = in.size() + 2 * high + kCp1252EncodeSlack;
    ASSERT_NO_FATAL_FAILURE(ExpectEncodedWithinRoom(in, room, PlainEncoding(in), [&](char* out) {
      return EncodeCp1252AsUtf8(in, out, width);
    }));
  }
}

}  // namespace
}  // namespace trelvik::detail
