// The strict UTF-8 reader on the edges of the encoding, and the re-encoding
// pass on texts longer than its stretches, with edits at and across their
// edges, against a byte-by-byte build of the same result.

#include "transform/engine/utf8_transcode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transform/engine/utf8_sequence.h"

namespace trelvik::detail {
namespace {

struct SequenceCase {
  const char* what;
  std::string bytes;  // the sequence is read at position 1, behind an 'x'
  std::size_t length;
  char32_t codePoint;  // when length is not 0
};

TEST(Utf8SequenceAt, ReadsWellFormedCharactersAndRefusesTheRest) {
  using namespace std::string_literals;
  const SequenceCase cases[] = {
      {"ASCII", "xA", 1, U'A'},
      {"NUL", "x\0"s, 1, 0},
      {"DEL", "x\x7F", 1, 0x7F},
      {"smallest of two", "x\xC2\x80", 2, 0x80},
      {"a-umlaut", "x\xC3\xA4 ", 2, 0xE4},
      {"largest of two", "x\xDF\xBF", 2, 0x7FF},
      {"smallest of three", "x\xE0\xA0\x80", 3, 0x800},
      {"euro sign", "x\xE2\x82\xAC", 3, 0x20AC},
      {"last before the surrogates", "x\xED\x9F\xBF", 3, 0xD7FF},
      {"first after the surrogates", "x\xEE\x80\x80", 3, 0xE000},
      {"largest of three", "x\xEF\xBF\xBF", 3, 0xFFFF},
      {"smallest of four", "x\xF0\x90\x80\x80", 4, 0x10000},
      {"largest character", "x\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"overlong two (C0)", "x\xC0\xAF", 0, 0},
      {"overlong two (C1)", "x\xC1\xBF", 0, 0},
      {"overlong three", "x\xE0\x9F\xBF", 0, 0},
      {"overlong four", "x\xF0\x8F\xBF\xBF", 0, 0},
      {"first surrogate", "x\xED\xA0\x80", 0, 0},
      {"last surrogate", "x\xED\xBF\xBF", 0, 0},
      {"above U+10FFFF", "x\xF4\x90\x80\x80", 0, 0},
      {"lead F5", "x\xF5\x80\x80\x80", 0, 0},
      {"lead FF", "x\xFF", 0, 0},
      {"lone continuation byte", "x\x80", 0, 0},
      {"code page 1252 umlaut before ASCII", "x\xE4rger", 0, 0},
      {"second byte no continuation", "x\xE2\x28\xA1", 0, 0},
      {"third byte no continuation", "x\xE2\x82\x28", 0, 0},
      {"cut off by the end (two)", "x\xC3", 0, 0},
      {"cut off by the end (three)", "x\xE2\x82", 0, 0},
      {"cut off by the end (four)", "x\xF0\x9F\x98", 0, 0},
  };
  for (const SequenceCase& c : cases) {
    char32_t codePoint = 0xFFFFFFFF;
    EXPECT_EQ(Utf8SequenceAt(c.bytes, 1, codePoint), c.length) << c.what;
    if (c.length != 0) EXPECT_EQ(codePoint, c.codePoint) << c.what;
  }
}

// The pass in stretches of 32 KiB: texts of a few stretches with bytes
// above 0x7F right before, at and after each stretch's edge, and edits
// that end at, start at and span an edge.
TEST(TranscodeToUtf8, AgreesWithAByteByByteBuildAcrossItsStretches) {
  constexpr std::size_t kStretch = 32 * 1024;
  std::string in(3 * kStretch + 100, 'a');
  for (std::size_t i = 7; i < in.size(); i += 61) in[i] = '\xE4';
  for (std::size_t edge = kStretch; edge < in.size(); edge += kStretch)
    for (std::size_t at : {edge - 2, edge - 1, edge, edge + 1}) in[at] = '\x80';
  in.back() = '\xFC';
  // Edits replace ASCII bytes (or insert); sorted, not overlapping.
  const auto ascii = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) in[i] = 'b';
  };
  std::vector<TextEdit> edits;
  ascii(kStretch - 10, kStretch - 3);
  edits.push_back({kStretch - 10, 7, "utf-8"});
  edits.push_back({kStretch + 2, 0, "<meta charset=\"utf-8\">"});
  ascii(2 * kStretch - 20, 2 * kStretch + 20);
  edits.push_back({2 * kStretch - 20, 40, "\xC3\xA4"});
  ascii(3 * kStretch, 3 * kStretch + 6);
  edits.push_back({3 * kStretch, 6, "\xE2\x82\xAC"});

  for (const bool fromCp1252 : {true, false}) {
    std::string expected = "\xEF\xBB\xBF";
    std::size_t next = 0;
    for (std::size_t i = 0; i <= in.size(); ++i) {
      while (next < edits.size() && edits[next].pos == i) {
        expected += edits[next].text;
        i += edits[next].length;
        ++next;
      }
      if (i >= in.size()) break;
      const auto byte = static_cast<unsigned char>(in[i]);
      if (fromCp1252)
        AppendUtf8(expected, Cp1252CodePoint(byte));
      else
        expected += in[i];
    }
    const std::string out = TranscodeToUtf8(in, fromCp1252, edits, "\xEF\xBB\xBF");
    ASSERT_EQ(out.size(), expected.size()) << "from code page 1252: " << fromCp1252;
    EXPECT_TRUE(out == expected) << "from code page 1252: " << fromCp1252;
  }
}

}  // namespace
}  // namespace trelvik::detail
