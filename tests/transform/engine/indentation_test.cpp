// Which tags leave the indentation level as it is: the whole names
// compared exactly, the prefixes at the start, letters in any case.

#include "transform/engine/indentation.h"

#include <gtest/gtest.h>

namespace trelvik {
namespace {

TEST(KeepsIndentLevel, NamesAndPrefixesInAnyCase) {
  const struct {
    const char* tag;
    bool keeps;
  } cases[] = {
      {"<BR>", true},        {"<bR>", true},
      {"<BR >", false},      {"<BRX>", false},
      {"<isindex>", true},   {"<ISINDEXX>", false},
      {"<wbr>", true},       {"<WB>", false},
      {"<!-- x -->", true},  {"<!DOCTYPE html>", true},
      {"<hr size=1>", true}, {"<Hr>", true},
      {"<input x>", true},   {"<Area>", true},
      {"<base href>", true}, {"<IMG src>", true},
      {"<link>", true},      {"<meta x>", true},
      {"<param>", true},     {"<plaintext>", true},
      {"<bgsound>", true},   {"<frame src>", true},
      {"<FRAME>", false},    {"<frameset>", false},
      {"<object>", true},    {"<p>", false},
      {"<a href=x>", false}, {"<b>", false},
      {"<h1>", false},       {"<", false},
      {"", false},           {"x<BR>", false},
      {"<IMAGE>", false},    {"<INS>", false},
  };
  for (const auto& c : cases) EXPECT_EQ(KeepsIndentLevel(c.tag), c.keeps) << c.tag;
}

}  // namespace
}  // namespace trelvik
