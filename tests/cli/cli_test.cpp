// trelvik-cli as a user calls it: the real binary over real files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "batch/option_table.h"
#include "cli/cli_process.h"
#include "support/temp_dir.h"
#include "support/umlaut_page.h"
#include "trelvik_version.h"

namespace trelvik {
namespace {

using testing::CliResult;
using testing::ReadAll;
using testing::RunCli;
using testing::TempDir;

using testing::kDone;
using testing::kPage;

// Counts the directory's entries without descending into subdirectories, so a subdirectory counts
// as one entry; the tests use it to show that no backup or temporary file appeared beside the
// pages.
std::size_t CountFiles(const std::string& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

// The version must come on standard output as exactly "Trelvik ", the build's version string and a
// newline; the help must begin with the usage line.
TEST(Cli, VersionAndHelp) {
  CliResult v = RunCli({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "Trelvik " TRELVIK_VERSION "\n");
  CliResult h = RunCli({"--help"});
  EXPECT_EQ(h.status, 0);
  EXPECT_TRUE(h.out.starts_with("Aufruf: trelvik-cli OPERATION [OPTION...] DATEI...\n"));
  // Rows without a long flag are skipped; for every other row both the flag and its help text must
  // occur somewhere in the help output, so an option added to the table without help text fails
  // here.
  for (const OptionRow& row : OptionTable())
    if (!row.longFlag.empty()) {
      EXPECT_NE(h.out.find(row.longFlag), std::string::npos) << row.longFlag;
      EXPECT_NE(h.out.find(row.help), std::string::npos) << row.help;
    }
}

// Each call is a usage error: no operation, an unknown operation, no file, unknown flags, flags
// that belong to another operation, a bad or missing value, -j 0, a directory as file and standard
// input named twice. None may change the page or leave a file.
TEST(Cli, UsageErrorsTouchNothing) {
  TempDir dir;
  std::string a = dir.write("a.htm", kPage);
  std::filesystem::create_directory(dir.file("sub"));
  const std::vector<std::vector<std::string>> calls = {
      {},
      {"a.htm"},
      {"umlaut", a},
      {"umlauts"},
      {"umlauts", "--bogus", a},
      {"umlauts", "-x", a},
      {"umlauts", "--remove-ssi", a},
      {"umlauts", "--eol=lf", a},
      {"comments", "--protect-pre", a},
      {"comments", "--tabs", a},
      {"spaces", "--blanks", a},
      {"linebreaks", "--remove-doctype", a},
      {"indent", "--eol=cr", a},
      {"umlauts", "--encoding=latin1", a},
      {"umlauts", a, "--encoding"},
      {"umlauts", "-j", "0", a},
      {"umlauts", "--jobs=zwei", a},
      {"umlauts", "-nx", a},
      {"linebreaks", "--blanks=ja", a},
      {"umlauts", a, dir.file("sub")},
      {"umlauts", "-", "-"},
  };
  // Every call must end with status 2, write nothing to standard output and exactly one line to
  // standard error.
  for (const auto& call : calls) {
    CliResult r = RunCli(call);
    std::string shown;
    for (const auto& s : call) shown += s + " ";
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_TRUE(r.out.empty()) << shown;
    ASSERT_FALSE(r.err.empty()) << shown;
    // The first newline found at the last position means the message is a single line ending in
    // its newline.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << shown << r.err;  // one line
  }
  EXPECT_EQ(ReadAll(a), kPage);
  // Only a.htm and the directory sub remain after all twenty-one calls.
  EXPECT_EQ(CountFiles(dir.path()), 2u);  // no backup, no temporary file
}

// A missing file between two good ones: the good ones are converted with backups, and the exit
// status is 1.
TEST(Cli, ProcessesFilesWithBackupsAndReportsMissingOnes) {
  TempDir dir;
  std::string a = dir.write("a.htm", kPage);
  std::string b = dir.write("b.htm", kPage);
  std::string gone = dir.file("gone.htm");
  CliResult r = RunCli({"umlauts", a, gone, b});
  EXPECT_EQ(r.status, 1);
  // The whole of standard error is the one message, so the two converted files printed nothing.
  EXPECT_EQ(r.err, "Die Datei\n\n" + gone + "\n\nexistiert nicht!\n");
  EXPECT_EQ(ReadAll(a), kDone);
  EXPECT_EQ(ReadAll(b), kDone);
  EXPECT_EQ(ReadAll(a + ".kesto_backup"), kPage);

  // With --no-backup a successful run exits 0, prints nothing and creates no backup beside the
  // page.
  r = RunCli({"umlauts", "--no-backup", dir.write("c.htm", kPage)});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.file("c.htm.kesto_backup")));
}

// Pages of several megabytes: their new text is written while the step
// builds it, in the page's own buffer. A page with work gets exactly its new
// text; a page without stays the very file it was, also under -n.
TEST(Cli, LargePagesAreWrittenWhileTheirStepRuns) {
  // piece is repeated until the page reaches 6 MiB, and donePiece, its expected conversion, is
  // appended as often, so done is the exact expected text of the whole page.
  struct Case {
    const char* operation;
    std::string piece, donePiece;
  };
  const Case cases[] = {
      {"umlauts", std::string(kPage) + "\n", std::string(kDone) + "\n"},
      {"comments", "<p>Text<!-- Notiz --> und mehr</p>\n", "<p>Text und mehr</p>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    TempDir dir;
    std::string page, done, plain;
    // 6 << 20 is 6 MiB; plain grows in the same loop, so b is about as large but has neither
    // umlauts nor comments.
    while (page.size() < (std::size_t{6} << 20)) {
      page += c.piece;
      done += c.donePiece;
      plain += "<p>Gruesse ohne Umlaute und Kommentare</p>\n";
    }
    const std::string a = dir.write("a.htm", page);
    const std::string b = dir.write("b.htm", plain);
    struct stat before;
    ASSERT_EQ(::stat(b.c_str(), &before), 0);

    // A dry run first: the page with work must stay byte for byte as it was.
    CliResult r = RunCli({c.operation, "-n", a, b});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadAll(a) == page);

    r = RunCli({c.operation, a, b});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadAll(a) == done);
    // The backup holds the whole original page, written before the conversion.
    EXPECT_TRUE(ReadAll(a + ".kesto_backup") == page);
    EXPECT_TRUE(ReadAll(b) == plain);
    struct stat after;
    ASSERT_EQ(::stat(b.c_str(), &after), 0);
    // The same inode and the same nanoseconds of the modification time show b was neither replaced
    // nor written again.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  }
}

// One file named three ways, by its path, through "/./" and through a symbolic link, with two
// jobs: it must be converted once.
TEST(Cli, AFileNamedTwiceIsProcessedOnce) {
  TempDir dir;
  std::string a = dir.write("a.htm", kPage);
  ASSERT_EQ(::symlink("a.htm", dir.file("link.htm").c_str()), 0);
  CliResult r = RunCli({"umlauts", "-j", "2", a, dir.path() + "/./a.htm", dir.file("link.htm")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadAll(a), kDone);
  EXPECT_EQ(ReadAll(a + ".kesto_backup"), kPage);  // a second pass would have backed up kDone
  // The link's name gets no backup of its own, since its file was already handled under the first
  // name.
  EXPECT_FALSE(std::filesystem::exists(dir.file("link.htm.kesto_backup")));
}

// Nobody can answer the desktop program's question: the command line names
// the concrete reason and skips the file.
TEST(Cli, FailedBackupSkipsTheFileWithItsReason) {
  TempDir dir;
  std::string a = dir.write("a.htm", kPage);
  std::string b = dir.write("b.htm", kPage);
  // A directory standing where the backup should go makes the backup fail; -j 1 processes a first,
  // so its message opens standard error.
  std::filesystem::create_directory(a + ".kesto_backup");
  CliResult r = RunCli({"umlauts", "-j", "1", a, b});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(
      r.err.starts_with("Fehler:\nDie Backup-Datei konnte nicht erstellt werden.\n\n"
                        "Problem:\nDer Pfad bezeichnet ein Verzeichnis, keine Datei.\n"))
      << r.err;
  EXPECT_TRUE(r.err.ends_with("\n\nDie Datei wird übersprungen.\n")) << r.err;
  // Neither a placeholder for an unknown reason nor the desktop program's question may appear.
  EXPECT_EQ(r.err.find("<unbekannt>"), std::string::npos);
  EXPECT_EQ(r.err.find("Möchten Sie"), std::string::npos);
  EXPECT_EQ(ReadAll(a), kPage);
  EXPECT_EQ(ReadAll(b), kDone);
}

// Files the program may not read or write: each gets its German message, no
// file is damaged, the other files are processed, and the exit status is 1.
TEST(Cli, UnreadableAndUnwritableFiles) {
  // The directory is opened to everyone because the runs below go as "nobody" when the test runs
  // as superuser.
  TempDir dir;
  ::chmod(dir.path().c_str(), 0777);
  std::string secret = dir.write("secret.htm", kPage);
  std::string open = dir.write("open.htm", kPage);
  std::filesystem::create_directory(dir.file("ro"));
  // The file ro/locked.htm is itself writable, but ro becomes read-only, so no new file can be
  // created in it.
  std::string locked = dir.write("ro/locked.htm", kPage);
  ::chmod(secret.c_str(), 0);
  ::chmod(open.c_str(), 0666);
  ::chmod(locked.c_str(), 0666);
  ::chmod(dir.file("ro").c_str(), 0555);

  // With backups: the unreadable file cannot be read, the backup in the
  // read-only directory cannot be made, and both are skipped.
  CliResult r = RunCli({"umlauts", "-j", "1", secret, open, locked}, "", true);
  // Two files fail, so the status is 1, yet the readable and writable file in between is still
  // converted.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(ReadAll(open), kDone);
  EXPECT_NE(r.err.find("Fehler:\nDie Datei konnte nicht gelesen werden.\n\nProblem:\n"
                       "Zugriff verweigert (fehlende Berechtigung).\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("Fehler:\nDie Backup-Datei konnte nicht erstellt werden.\n\nProblem:\n"
                       "Zugriff verweigert (fehlende Berechtigung).\n"),
            std::string::npos)
      << r.err;

  // Without backups, reading and writing fail with their own messages.
  dir.write("open.htm", kPage);
  // open.htm was restored above, so this run converts it again.
  r = RunCli({"umlauts", "--no-backup", "-j", "1", secret, open, locked}, "", true);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Fehler:\nDie Datei konnte nicht gelesen werden.\n\nProblem:\n"
                       "Zugriff verweigert (fehlende Berechtigung).\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("Fehler:\nDie Datei konnte nicht gespeichert werden.\n"), std::string::npos);
  // With -j 1 the locked file comes last, so its failure message closes standard error, ending
  // with its file name.
  EXPECT_TRUE(r.err.ends_with("Dateiname:\n" + locked + "\n")) << r.err;
  EXPECT_EQ(ReadAll(open), kDone);
  ::chmod(secret.c_str(), 0600);
  // After restoring read permission for the test, the unreadable page shows it was never changed.
  EXPECT_EQ(ReadAll(secret), kPage);
  EXPECT_EQ(ReadAll(locked), kPage);
  // The read-only directory still holds only the locked page: no temporary file was left in it.
  EXPECT_EQ(CountFiles(dir.file("ro")), 1u);
}

// The name "-" reads the page from standard input and writes the result to standard output.
TEST(Cli, StandardInputToStandardOutput) {
  CliResult r = RunCli({"umlauts", "-"}, std::string(kPage));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDone);
  EXPECT_TRUE(r.err.empty());

  // Unchanged text still comes out whole.
  r = RunCli({"spaces", "-"}, "nothing to do\r\n");
  // Text with nothing to change still comes out whole, its CRLF line ending kept.
  EXPECT_EQ(r.out, "nothing to do\r\n");

  // An over-long tag writes nothing, not even to standard output.
  r = RunCli({"linebreaks", "-"}, "<" + std::string(16000, 'x') + ">");
  // A tag of 16,000 characters is over the limit of 15,000: status 1 and nothing at all on
  // standard output.
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_TRUE(r.err.starts_with("Fehler:\nEs wurde ein Tag mit mehr als 15.000 Zeichen gefunden."));
  // For standard input the file name in the message is "-".
  EXPECT_TRUE(r.err.ends_with("\n\nDateiname:\n-\n"));
}

// The closed comment is removed, the unclosed one kept as it stands: "x<!-- open".
TEST(Cli, OperationMessagesStandOnTheirOwnLines) {
  TempDir dir;
  std::string a = dir.write("a.htm", "<!-- a -->x<!-- open");
  CliResult r = RunCli({"comments", "--no-backup", a});
  EXPECT_EQ(r.status, 1);  // the file is finished all the same, and the status says "Fehler"
  EXPECT_TRUE(r.err.starts_with("Fehler:\nKommentar-Tag ohne End-Tag gefunden.\n"));
  EXPECT_TRUE(r.err.ends_with("\n\nDateiname:\n" + a + "\n"));
  EXPECT_EQ(ReadAll(a), "x<!-- open");
}

// By default comments keeps both the DOCTYPE and the SSI include; each flag removes one of them.
TEST(Cli, FlagsSetTheirOptions) {
  TempDir dir;
  const std::string page = "<!DOCTYPE html><!--#include x --><p>a<!-- c --> , <b>b</b></p>";
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"comments"}, "<!DOCTYPE html><!--#include x --><p>a , <b>b</b></p>"},
      {{"comments", "--remove-ssi"}, "<!DOCTYPE html><p>a , <b>b</b></p>"},
      {{"comments", "--remove-doctype"}, "<!--#include x --><p>a , <b>b</b></p>"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy of the page.
    std::string a = dir.write("a.htm", page);
    std::vector<std::string> args = c.args;
    args.push_back("--no-backup");
    args.push_back(a);
    CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;  // the DOCTYPE flag is its own confirmation
    EXPECT_EQ(ReadAll(a), c.expected);
  }
  // In linebreaks and indent each of the four sub-options implies --blanks.
  std::string spaced = "<p>  a  <b> b </b> , c</p>";
  // Two copies of the same spaced page, run with --tag-blanks alone and with --blanks added.
  std::string x = dir.write("x.htm", spaced), y = dir.write("y.htm", spaced);
  RunCli({"linebreaks", "--no-backup", "--tag-blanks", x});
  RunCli({"linebreaks", "--no-backup", "--blanks", "--tag-blanks", y});
  // Both results must match, and the page must have changed, so --tag-blanks alone brought in
  // --blanks.
  EXPECT_EQ(ReadAll(x), ReadAll(y));
  EXPECT_NE(ReadAll(x), spaced);
}

// Only a, the page with umlauts, is reported on standard output; b has nothing to change and gets
// no line.
TEST(Cli, DryRunSaysWhatWouldChangeAndWritesNothing) {
  TempDir dir;
  std::string a = dir.write("a.htm", kPage);
  std::string b = dir.write("b.htm", "<p>nichts</p>");
  CliResult r = RunCli({"umlauts", "-n", a, b});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "würde geändert: " + a + "\n");
  EXPECT_EQ(ReadAll(a), kPage);
  // Nothing is written, neither pages nor backups: two files remain.
  EXPECT_EQ(CountFiles(dir.path()), 2u);
}

// A small site with every feature the operations look at.
void MakeSite(const std::string& dir, int pages) {
  // Odd pages end their lines with CRLF, even ones with LF; each has a DOCTYPE, a comment, an SSI
  // include, Latin-1 umlauts, a tab, runs of spaces, a space before a comma, a link and a pre
  // block.
  std::filesystem::create_directories(dir);
  for (int i = 0; i < pages; ++i) {
    std::string eol = i % 2 ? "\r\n" : "\n";
    std::string page = "<!DOCTYPE html>" + eol + "<html><head><title>Seite " + std::to_string(i) +
                       "</title></head>" + eol + "<body>  <!-- Kommentar " + std::to_string(i) +
                       " -->" + eol + "<!--#include virtual=\"k.html\" -->" + eol +
                       "<p>Gr\xFC\xDF"
                       "e\taus   K\xF6ln ,<a href=x>Link</a>.</p>" +
                       eol + "<pre>  a\t b </pre>" + eol + "</body></html>" + eol;
    // Written in binary mode so the CRLF endings reach the file unchanged.
    std::ofstream(dir + "/p" + std::to_string(i) + ".htm", std::ios::binary) << page;
  }
}

// For each operation with its flags, two identical sites are converted with one job and with four
// jobs; pages and backups must be the same byte for byte.
TEST(Cli, ParallelRunGivesTheSameFilesAsASerialOne) {
  const std::vector<std::vector<std::string>> ops = {
      {"umlauts", "--protect-comments"},
      {"linebreaks", "--tag-blanks", "--anchor-blanks", "--tabs", "--protect-pre"},
      {"indent", "--punct-after-tag", "--punct-before-tag"},
      {"spaces", "--tabs", "--anchor-blanks"},
      {"comments", "--remove-ssi", "--remove-doctype"},
  };
  for (const auto& op : ops) {
    TempDir dir;
    MakeSite(dir.file("serial"), 30);
    MakeSite(dir.file("parallel"), 30);
    std::vector<std::string> serial = op, parallel = op;
    serial.insert(serial.end(), {"-j", "1"});
    parallel.insert(parallel.end(), {"--jobs=4"});
    for (int i = 0; i < 30; ++i) {
      serial.push_back(dir.file("serial/p" + std::to_string(i) + ".htm"));
      parallel.push_back(dir.file("parallel/p" + std::to_string(i) + ".htm"));
    }
    CliResult s = RunCli(serial), p = RunCli(parallel);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(p.status, 0) << p.err;
    int changed = 0;
    for (int i = 0; i < 30; ++i) {
      std::string name = "/p" + std::to_string(i) + ".htm";
      EXPECT_EQ(ReadAll(dir.file("serial") + name), ReadAll(dir.file("parallel") + name));
      EXPECT_EQ(ReadAll(dir.file("parallel") + name + ".kesto_backup"),
                ReadAll(dir.file("serial") + name + ".kesto_backup"));
      // The comparison counts as 0 or 1; a page differs from its backup only when the run changed
      // it.
      changed += ReadAll(dir.file("serial") + name) !=
                 ReadAll(dir.file("serial") + name + ".kesto_backup");
    }
    // All 30 pages must have changed, so the comparison above is not between untouched files.
    EXPECT_EQ(changed, 30) << op[0];
  }
}

// Ctrl-C at an arbitrary moment: every file is either untouched or completely
// processed, and no temporary file is left behind.
TEST(Cli, InterruptLeavesNoHalfWrittenFile) {
  // The expected site is converted first with the same arguments; the original site is made only
  // afterwards and so keeps the unconverted text.
  TempDir dir;
  MakeSite(dir.file("site"), 200);
  MakeSite(dir.file("expected"), 200);
  std::vector<std::string> args = {"linebreaks", "--blanks", "--no-backup", "-j", "2"};
  std::vector<std::string> expectedArgs = args;
  for (int i = 0; i < 200; ++i) {
    args.push_back(dir.file("site/p" + std::to_string(i) + ".htm"));
    expectedArgs.push_back(dir.file("expected/p" + std::to_string(i) + ".htm"));
  }
  ASSERT_EQ(RunCli(expectedArgs).status, 0);
  MakeSite(dir.file("original"), 200);

  pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(TRELVIK_CLI_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TRELVIK_CLI_PATH, argv.data());
    ::_exit(127);
  }
  // Interrupt once the run is under way (the first file has been written).
  const std::string first = dir.file("site/p0.htm");
  const std::string firstOriginal = ReadAll(dir.file("original/p0.htm"));
  // Waits up to 5000 ms, in steps of 1 ms, until the first page differs from its original, i.e.
  // the run has written it.
  for (int i = 0; i < 5000 && ReadAll(first) == firstOriginal; ++i) ::usleep(1000);
  ::kill(pid, SIGINT);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An interrupted run ends with 130, 128 plus SIGINT; an ended run with 0.
  if (WIFEXITED(status))  // 0 only when the run was over before the signal came
    EXPECT_TRUE(WEXITSTATUS(status) == 128 + SIGINT || WEXITSTATUS(status) == 0)
        << WEXITSTATUS(status);
  else  // the signal came before the program was ready for it: nothing was touched
    EXPECT_EQ(WTERMSIG(status), SIGINT);
  // Every page is either fully converted, equal to the expected one, or untouched, equal to the
  // original.
  for (int i = 0; i < 200; ++i) {
    std::string name = "/p" + std::to_string(i) + ".htm";
    std::string now = ReadAll(dir.file("site") + name);
    EXPECT_TRUE(now == ReadAll(dir.file("expected") + name) ||
                now == ReadAll(dir.file("original") + name))
        << name;
  }
  // No entry whose name begins with ".trelvik" may remain in the site directory.
  for (auto& e : std::filesystem::directory_iterator(dir.file("site")))
    EXPECT_FALSE(e.path().filename().string().starts_with(".trelvik")) << e.path();
}

}  // namespace
}  // namespace trelvik
