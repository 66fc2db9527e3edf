#include "batch/text_encoding.h"

#include <gtest/gtest.h>

namespace trelvik {
namespace {

using namespace std::string_literals;

TEST(TextEncoding, DetectsTheEncodingOfAFile) {
  struct Case {
    std::string bytes;
    TextEncoding expected;
  } cases[] = {
      {"", TextEncoding::Cp1252},
      {"plain ascii <p>", TextEncoding::Cp1252},  // no byte >= 0x80: the byte model
      {"\xEF\xBB\xBFplain", TextEncoding::Utf8},  // a byte-order mark decides alone
      {"\xEF\xBB\xBF\xE4 invalid after bom", TextEncoding::Utf8},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       TextEncoding::Utf8},
      {"Gr\xFC\xDF"
       "e",
       TextEncoding::Cp1252},
      {"\xC3", TextEncoding::Cp1252},              // truncated sequence
      {"\xC0\xAF", TextEncoding::Cp1252},          // overlong
      {"\xED\xA0\x80", TextEncoding::Cp1252},      // surrogate
      {"\xF4\x90\x80\x80", TextEncoding::Cp1252},  // above U+10FFFF
      {"\xF0\x9F\x98\x80", TextEncoding::Utf8},
      {"a\0\xC3\xA4"s, TextEncoding::Utf8},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectEncoding(c.bytes), c.expected) << c.bytes;
  // The same inside long ASCII text, at every offset of the blocks that the
  // check passes over at once, and at the very end.
  for (std::size_t at = 0; at < 40; ++at)
    for (const Case& c : cases) {
      if (c.bytes.empty() || c.bytes.rfind("\xEF\xBB\xBF", 0) == 0) continue;
      const std::string ascii(at, 'x');
      EXPECT_EQ(DetectEncoding(ascii + c.bytes + std::string(37, 'y')), c.expected)
          << "at " << at << ": " << c.bytes;
      EXPECT_EQ(DetectEncoding(ascii + c.bytes), c.expected) << "at the end, " << at;
    }
  EXPECT_EQ(ResolveEncoding(TextEncoding::Cp1252, "\xC3\xA4"), TextEncoding::Cp1252);
  EXPECT_EQ(ResolveEncoding(TextEncoding::Auto, "\xC3\xA4"), TextEncoding::Utf8);
}

TEST(TextEncoding, TakesTheLineBreakFromTheFirstOne) {
  EXPECT_EQ(DetectEol("a\r\nb\nc"), EolStyle::CrLf);
  EXPECT_EQ(DetectEol("a\nb\r\nc"), EolStyle::Lf);
  EXPECT_EQ(DetectEol("\nx"), EolStyle::Lf);
  EXPECT_EQ(DetectEol("no break"), EolStyle::Lf);
  EXPECT_EQ(DetectEol("lone\rcr\r\n"), EolStyle::CrLf);
  EXPECT_EQ(ResolveEol(EolStyle::CrLf, "a\nb"), EolStyle::CrLf);
}

TEST(TextEncoding, Cp1252RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(TextEncoding, ConvertsKnownCharacters) {
  EXPECT_EQ(Cp1252ToUtf8("\xC4\xE4\xD6\xF6\xDC\xFC\xDF"),
            "\xC3\x84\xC3\xA4\xC3\x96\xC3\xB6\xC3\x9C\xC3\xBC\xC3\x9F");
  EXPECT_EQ(Cp1252ToUtf8("\x80\x84\x93\x94\x96"), "€„“”–");
  EXPECT_EQ(Utf8ToCp1252("€ „Zitat“"), "\x80 \x84Zitat\x93");
  // Characters the code page lacks, and broken sequences, become "?".
  EXPECT_EQ(Utf8ToCp1252("Ω→😀"), "???");
  EXPECT_EQ(Utf8ToCp1252("a\xC3z\xFF"), "a?z?");
}

}  // namespace
}  // namespace trelvik
