// Moving a small site to UTF-8 with trelvik-cli: the run with backups over
// a tree, then --check finds nothing left, restore puts the old bytes back,
// and a page that declares another encoding is named and left.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_process.h"
#include "support/temp_dir.h"

namespace trelvik {
namespace {

using testing::CliResult;
using testing::ReadAll;
using testing::RunCli;
using testing::TempDir;

TEST(Utf8Site, ARecursiveRunConvertsEveryPageAndACheckFindsNothingLeft) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  const std::string a =
      "<html><head><meta charset=iso-8859-1></head><body>Gr\xF6\xDF"
      "e</body></html>";
  const std::string b = "<html><head></head><body>\x80 \xE4</body></html>";
  dir.write("a.htm", a);
  dir.write("sub/b.html", b);
  dir.write("sub/notes.txt", "\xE4");  // not picked by the HTML filter

  const CliResult check = RunCli({"utf8", "--check", "-r", dir.path()});
  EXPECT_EQ(check.status, 1);  // both pages would change
  EXPECT_EQ(ReadAll(dir.file("a.htm")), a);

  const CliResult run = RunCli({"utf8", "-r", dir.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(dir.file("a.htm")),
            "<html><head><meta charset=utf-8></head><body>Gr\xC3\xB6\xC3\x9F"
            "e</body></html>");
  EXPECT_EQ(ReadAll(dir.file("sub/b.html")),
            "<html><head><meta charset=\"utf-8\"></head><body>\xE2\x82\xAC \xC3\xA4</body></html>");
  EXPECT_EQ(ReadAll(dir.file("a.htm.kesto_backup")), a);
  EXPECT_EQ(ReadAll(dir.file("sub/b.html.kesto_backup")), b);
  EXPECT_EQ(ReadAll(dir.file("sub/notes.txt")), "\xE4");

  const CliResult again = RunCli({"utf8", "--check", "-r", dir.path()});
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(again.out, "");

  const CliResult restore = RunCli({"restore", "-r", dir.path()});
  EXPECT_EQ(restore.status, 0);
  EXPECT_EQ(ReadAll(dir.file("a.htm")), a);
  EXPECT_EQ(ReadAll(dir.file("sub/b.html")), b);
}

TEST(Utf8Site, APageOfAnotherEncodingIsLeftAndTheOthersAreDone) {
  TempDir dir;
  const std::string jis = "<head><meta charset=Shift_JIS></head>\x82\xA0";
  const std::string ok = "<head></head>\xE4";
  const std::string jisPath = dir.write("jis.htm", jis);
  const std::string okPath = dir.write("ok.htm", ok);
  const CliResult run = RunCli({"utf8", jisPath, okPath});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Shift_JIS"), std::string::npos) << run.err;
  EXPECT_EQ(ReadAll(jisPath), jis);
  EXPECT_EQ(ReadAll(okPath), "<head><meta charset=\"utf-8\"></head>\xC3\xA4");
}

}  // namespace
}  // namespace trelvik
