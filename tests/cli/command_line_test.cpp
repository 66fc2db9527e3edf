// The command line as the option table reads it.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/page_collection.h"
#include "support/temp_dir.h"

namespace trelvik::cli {
namespace {

// Runs both the parser and CollectPages, so every check below sees the command as it leaves page
// collection, not only the raw argument split.
Command Parse(std::vector<std::string> args) {
  Command c = ParseCommandLine(args);
  CollectPages(c);
  return c;
}

TEST(CommandLine, FlagsSetTheCheckBoxesOfTheirRows) {
  // --remove-ssi clears keepSsi, so the flag and the field have opposite senses; --no-backup
  // likewise clears backup.
  Command c = Parse({"comments", "--remove-ssi", "--remove-doctype", "--no-backup", "a.htm"});
  ASSERT_EQ(c.action, Command::Action::Run) << c.usageError;
  EXPECT_EQ(c.operation, CliOperation::Comments);
  EXPECT_FALSE(c.options.transform.keepSsi);
  EXPECT_TRUE(c.options.transform.removeDoctype);
  EXPECT_FALSE(c.options.backup);
  EXPECT_EQ(c.files, std::vector<std::string>{"a.htm"});

  // Without those flags both keepSsi and backup start out true.
  Command d = Parse({"comments", "a.htm"});
  EXPECT_TRUE(d.options.transform.keepSsi);  // "<!--#" comments stay by default
  EXPECT_TRUE(d.options.backup);
}

// In this table only --blanks, --anchor-blanks and --punct-before-tag turn removeBlanks on; plain
// linebreaks and --tabs leave it off.
TEST(CommandLine, SubOptionsImplyBlanksInRestructuringOnly) {
  struct Case {
    std::vector<std::string> args;
    RestructureMode mode;
    bool blanks;
  } cases[] = {
      {{"linebreaks", "x"}, RestructureMode::RemoveLineBreaks, false},
      {{"linebreaks", "--blanks", "x"}, RestructureMode::RemoveLineBreaks, true},
      {{"indent", "--anchor-blanks", "x"}, RestructureMode::Indent, true},
      {{"linebreaks", "--tabs", "x"}, RestructureMode::RemoveLineBreaks, false},
      {{"spaces", "--punct-before-tag", "x"}, RestructureMode::SpacesOnly, true},
  };
  for (const Case& k : cases) {
    Command c = Parse(k.args);
    ASSERT_EQ(c.action, Command::Action::Run) << c.usageError;
    EXPECT_EQ(c.options.transform.mode, k.mode);
    // Streams the operation word so that a failing row names its case.
    EXPECT_EQ(c.options.transform.removeBlanks, k.blanks) << k.args[1];
  }
  // Indent reaches the frame as Restructure, while Spaces keeps an operation of its own.
  EXPECT_EQ(FrameOperation(CliOperation::Indent), Operation::Restructure);
  EXPECT_EQ(FrameOperation(CliOperation::Spaces), Operation::Spaces);
}

TEST(CommandLine, ValuesInEveryWritingAndOptionsAnywhere) {
  // Three spellings of the same command: separate values, attached values ("-j3", "--key=value"),
  // and options before the operation or between files. The third row also shows "utf8" accepted
  // like "utf-8".
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"indent", "-j", "3", "--encoding", "utf-8", "--eol", "crlf", "a", "b"},
           {"indent", "-j3", "--encoding=utf-8", "--eol=crlf", "a", "b"},
           {"--jobs=3", "indent", "a", "--encoding=utf8", "b", "--eol=crlf"},
       }) {
    Command c = Parse(args);
    ASSERT_EQ(c.action, Command::Action::Run) << c.usageError;
    EXPECT_EQ(c.jobs, 3u);
    EXPECT_EQ(c.options.transform.encoding, TextEncoding::Utf8);
    EXPECT_EQ(c.options.transform.eol, EolStyle::CrLf);
    EXPECT_EQ(c.files, (std::vector<std::string>{"a", "b"}));
  }
  // After "--" every word is a file, even "-" and one that starts with dashes; -n before it sets
  // dryRun.
  Command dash = Parse({"umlauts", "-n", "--", "-", "--not-an-option"});
  ASSERT_EQ(dash.action, Command::Action::Run) << dash.usageError;
  EXPECT_TRUE(dash.dryRun);
  EXPECT_EQ(dash.files, (std::vector<std::string>{"-", "--not-an-option"}));
  // --help wins even after a file has been named.
  EXPECT_EQ(Parse({"umlauts", "a", "--help"}).action, Command::Action::Help);
  EXPECT_EQ(Parse({"--version"}).action, Command::Action::Version);
}

TEST(CommandLine, UsageErrorsNameTheProblem) {
  EXPECT_EQ(Parse({"umlauts", "--remove-ssi", "a"}).usageError,
            "Die Option --remove-ssi gilt nicht für die Operation umlauts.");
  EXPECT_EQ(Parse({"umlauts", "--bogus", "a"}).usageError,
            "Unbekannte Option: --bogus. Hilfe: trelvik-cli --help");
  EXPECT_EQ(Parse({"indent", "--eol=cr", "a"}).usageError,
            "Ungültiger Wert für --eol: \"cr\" (möglich: auto|crlf|lf).");
  // 0 lies outside the allowed range of 1 to 1024.
  EXPECT_EQ(Parse({"umlauts", "-j", "0", "a"}).usageError,
            "Die Option -j erwartet eine ganze Zahl von 1 bis 1024.");
}

// A large site is looked at by several threads: the order of the files, the
// second names of one file, missing files and a late directory come out as
// with a single look at each. Every file is named twice, so that a look
// left out anywhere would let a second name through.
TEST(CommandLine, ManyFilesAreLookedAtAsOneByOne) {
  testing::TempDir dir;
  std::vector<std::string> args = {"umlauts", "-j", "4"};
  std::vector<std::string> expected;
  // With 1500 pages, i % 100 == 7 makes 15 of them missing, spread through the list.
  for (int i = 0; i < 1500; ++i) {
    const std::string name = "p" + std::to_string(i) + ".htm";
    // A missing file is passed once and never written, yet it must still come out at its place in
    // the order.
    if (i % 100 == 7) {  // missing: kept for the frame to report
      args.push_back(dir.file(name));
      expected.push_back(dir.file(name));
      continue;
    }
    expected.push_back(dir.write(name, "<p>x</p>"));
    args.push_back(expected.back());
    // The "/./" spelling names the same file, and expected holds only the first spelling, so this
    // second name must be dropped.
    args.push_back(dir.path() + "/./" + name);  // the same file again
  }
  Command c = Parse(args);
  ASSERT_EQ(c.action, Command::Action::Run) << c.usageError;
  // Exact equality checks the order as well as the dropped duplicates.
  EXPECT_EQ(c.files, expected);

  // A directory added at the end turns the whole command into a usage error.
  std::filesystem::create_directory(dir.file("sub"));
  args.push_back(dir.file("sub"));
  EXPECT_EQ(Parse(args).action, Command::Action::UsageError);
}

}  // namespace
}  // namespace trelvik::cli
