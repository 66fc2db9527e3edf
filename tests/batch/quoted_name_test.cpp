#include "batch/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace trelvik {
namespace {

TEST(QuotedName, OnlyNamesThatNeedItAreQuotedWithCEscapes) {
  struct Case {
    std::string name, shown;
  } cases[] = {
      {"seite.htm", "seite.htm"},
      {"/var/www/ordner mit blank/a.htm", "/var/www/ordner mit blank/a.htm"},
      {"gr\xC3\xBC\xC3\x9F.htm", "gr\xC3\xBC\xC3\x9F.htm"},  // "grüß" in UTF-8
      {"\xE2\x82\xAC\xF0\x9F\x98\x80.htm", "\xE2\x82\xAC\xF0\x9F\x98\x80.htm"},  // € and an emoji
      {"x.htm\n+++ victim.htm\n@@ -1 +1 @@\n-Hallo\n+PWNED",
       "\"x.htm\\n+++ victim.htm\\n@@ -1 +1 @@\\n-Hallo\\n+PWNED\""},
      {"\x1B[31mrot\x1B[0m.htm", "\"\\033[31mrot\\033[0m.htm\""},
      {"a\a\b\t\v\f\r.htm", "\"a\\a\\b\\t\\v\\f\\r.htm\""},
      {"del\x7F.htm", "\"del\\177.htm\""},
      {std::string("nul\0.htm", 8), "\"nul\\000.htm\""},
      {"gr\xFC\xDF.htm", "\"gr\\374\\337.htm\""},  // Latin-1 bytes
      {"c1\xC2\x9B"
       "31m.htm",
       "\"c1\\302\\23331m.htm\""},                            // U+009B, a C1 control (CSI)
      {"over\xC0\xAF.htm", "\"over\\300\\257.htm\""},         // an overlong "/"
      {"sur\xED\xA0\x80.htm", "\"sur\\355\\240\\200.htm\""},  // a surrogate
      {"cut\xE2\x82", "\"cut\\342\\202\""},                   // a sequence cut off
      {"say \"hi\".htm", "\"say \\\"hi\\\".htm\""},           // would read as quoted
      {"back\\slash.htm", "\"back\\\\slash.htm\""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuotedName(c.name), c.shown) << c.name;
    EXPECT_EQ(NameNeedsQuoting(c.name), c.shown != c.name) << c.name;
  }
}

// A quoted name holds no byte below 0x20 and none that is not UTF-8, whatever
// the name: it can neither break a line nor reach a terminal as a command.
TEST(QuotedName, ShownNamesHoldOnlyPrintableUtf8) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string name = "a" + std::string(1, static_cast<char>(byte)) + "b";
    const std::string shown = QuotedName(name);
    for (char c : shown) {
      EXPECT_GE(static_cast<unsigned char>(c), 0x20) << byte;
      EXPECT_NE(static_cast<unsigned char>(c), 0x7F) << byte;
      EXPECT_LT(static_cast<unsigned char>(c), 0x80) << byte;  // a lone byte is never UTF-8
    }
  }
}

}  // namespace
}  // namespace trelvik
