// Names that hold control characters or bytes that are not UTF-8 are shown
// quoted, with C escapes, wherever trelvik-cli writes a name: in messages,
// in the lines of -n and --check, in the headers of --diff. No name can be
// read as another file's name or as a line of a diff.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "support/temp_dir.h"
#include "support/umlaut_page.h"

namespace trelvik {
namespace {

using testing::CliResult;
using testing::ReadAll;
using testing::RunCli;
using testing::RunProgram;
using testing::TempDir;

using testing::kDone;
using testing::kPage;

const std::string kEvilName = "x.htm\n+++ victim.htm\n@@ -1 +1 @@\n-Hallo\n+PWNED";

std::function<void()> InDirectory(const std::string& dir) {
  return [=] {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
  };
}

// The diff of a tree holding the file with the name of diff lines: patch(1)
// patches that file and leaves victim.htm alone.
TEST(CliNames, DiffOfANameWithDiffLinesCannotPatchAnotherFile) {
  TempDir dir;
  dir.write("victim.htm", "Hallo\n");
  dir.write(kEvilName, kPage);
  CliResult diff =
      RunCli({"umlauts", "--diff", "-r", "--filter=all", "."}, "", false, InDirectory(dir.path()));
  ASSERT_EQ(diff.status, 0) << diff.err;
  const std::string shown = "\"./x.htm\\n+++ victim.htm\\n@@ -1 +1 @@\\n-Hallo\\n+PWNED\"";
  EXPECT_TRUE(diff.out.starts_with("--- " + shown + "\n+++ " + shown + "\n@@ -1 +1 @@\n"))
      << diff.out;

  CliResult dry =
      RunProgram("/usr/bin/patch", {"-p0", "--dry-run"}, diff.out, false, InDirectory(dir.path()));
  EXPECT_EQ(dry.status, 0) << dry.out << dry.err;
  // patch names the one file it would patch, the one with the odd name.
  EXPECT_EQ(dry.out, "checking file './" + kEvilName + "'\n");
  CliResult patched =
      RunProgram("/usr/bin/patch", {"-p0"}, diff.out, false, InDirectory(dir.path()));
  EXPECT_EQ(patched.status, 0) << patched.out << patched.err;
  EXPECT_EQ(ReadAll(dir.file("victim.htm")), "Hallo\n");
  EXPECT_EQ(ReadAll(dir.file(kEvilName)), kDone);  // patch read the quoted name back
}

TEST(CliNames, EveryOutputShowsTheQuotedName) {
  TempDir dir;
  struct Case {
    std::string name, shown;
  } cases[] = {
      {kEvilName, "\"x.htm\\n+++ victim.htm\\n@@ -1 +1 @@\\n-Hallo\\n+PWNED\""},
      {"\x1B]0;owned\a\x1B[2J.htm", "\"\\033]0;owned\\a\\033[2J.htm\""},
      {"gr\xFC\xDF.htm", "\"gr\\374\\337.htm\""},
      {"tab\there.htm", "\"tab\\there.htm\""},
      {"gr\xC3\xBC\xC3\x9F.htm", "gr\xC3\xBC\xC3\x9F.htm"},  // UTF-8 umlauts stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const auto here = InDirectory(dir.path());
    dir.write(c.name, kPage);
    CliResult dry = RunCli({"umlauts", "-n", c.name}, "", false, here);
    EXPECT_EQ(dry.out, "würde geändert: " + c.shown + "\n");
    CliResult check = RunCli({"umlauts", "--check", c.name}, "", false, here);
    EXPECT_EQ(check.out, "würde geändert: " + c.shown + "\n");
    CliResult diff = RunCli({"umlauts", "--diff", c.name}, "", false, here);
    EXPECT_TRUE(diff.out.starts_with("--- " + c.shown + "\n+++ " + c.shown + "\n@@ ")) << diff.out;

    // The frame's message, and an operation's message, name it the same way.
    CliResult missing = RunCli({"umlauts", c.name + "2"}, "", false, here);
    const std::string shown2 =
        c.shown.ends_with('"') ? c.shown.substr(0, c.shown.size() - 1) + "2\"" : c.shown + "2";
    EXPECT_EQ(missing.err, "Die Datei\n\n" + shown2 + "\n\nexistiert nicht!\n");
    dir.write(c.name, "<!-- offen");
    CliResult unclosed = RunCli({"comments", "--no-backup", c.name}, "", false, here);
    EXPECT_TRUE(unclosed.err.ends_with("\n\nDateiname:\n" + c.shown + "\n")) << unclosed.err;

    // restore's lines.
    dir.write(c.name + ".kesto_backup", kPage);
    CliResult restored = RunCli({"restore", c.name}, "", false, here);
    EXPECT_EQ(restored.out, "wiederhergestellt: " + c.shown + "\n");

    for (const CliResult* r : {&dry, &check, &diff, &missing, &unclosed, &restored})
      EXPECT_EQ((r->out + r->err).find('\x1B'), std::string::npos);
  }
}

}  // namespace
}  // namespace trelvik
