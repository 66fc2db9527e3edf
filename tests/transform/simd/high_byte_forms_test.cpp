// The block-wise encoder of bytes above 0x7F with forms of every length
// from one to seven bytes, against one byte at a time, at every vector
// width; its counts against plain counting; and that nothing is written
// behind the room the caller gives it.

#include "transform/simd/high_byte_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "high_byte_texts.h"
#include "support/vector_width_name.h"

namespace trelvik::detail {
namespace {

class HighByteFormsTest : public ::testing::TestWithParam<VectorWidth> {};

INSTANTIATE_TEST_SUITE_P(EveryWidth, HighByteFormsTest,
                         ::testing::ValuesIn(AvailableVectorWidths()),
                         [](const auto& info) { return testing::VectorWidthName(info.param); });

// Each byte's form is one to seven letters long, and tells the byte.
constexpr HighByteForms MakeForms() {
  HighByteForms forms{};
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    HighByteForm& f = forms[b - 0x80];
    f.length = static_cast<unsigned char>(b % 7 + 1);
    for (unsigned i = 0; i < f.length; ++i) f.bytes[i] = static_cast<char>('A' + (b + i) % 26);
  }
  forms[0xE4 - 0x80] = SameByte(0xE4);  // a byte that stays as it is
  return forms;
}
constexpr HighByteForms kForms = MakeForms();

std::string Plain(const std::string& in) {
  std::string out;
  for (char c : in) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      out.append(kForms[b - 0x80].bytes, kForms[b - 0x80].length);
  }
  return out;
}

TEST_P(HighByteFormsTest, AgreesWithOneByteAtATimeAndStaysInItsRoom) {
  const VectorWidth width = GetParam();
  for (const std::string& in : HighByteTexts()) {
    const std::string expected = Plain(in);
    std::array<std::size_t, 128> each{};
    for (char c : in)
      if (static_cast<unsigned char>(c) >= 0x80) ++each[static_cast<unsigned char>(c) - 0x80];
    ASSERT_EQ(CountEachHighByte(in, width), each) << in.size() << " bytes";
    std::size_t high = 0;
    for (std::size_t n : each) high += n;
    ASSERT_EQ(CountHighBytes(in, width), high) << in.size() << " bytes";
    const std::size_t growth = FormGrowth(in, kForms, width);
    ASSERT_EQ(in.size() + growth, expected.size()) << in.size() << " bytes";

    const std::size_t room = in.size() + growth + kHighByteFormSlack;
    ASSERT_NO_FATAL_FAILURE(ExpectEncodedWithinRoom(
        in, room, expected, [&](char* out) { return EncodeHighBytes(in, out, kForms, width); }));
  }
}

}  // namespace
}  // namespace trelvik::detail
