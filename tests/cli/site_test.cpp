// trelvik-cli over whole sites: -r with --follow and --filter, restore,
// --diff and --check. The real binary over real directory trees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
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
using testing::TempDir;
namespace fs = std::filesystem;

using testing::kDone;
using testing::kPage;

// A small site: pages at several depths, other files, a backup, links.
struct Site {
  TempDir dir;
  std::string root = dir.file("site");
  Site() {
    for (const char* sub : {"site", "site/a", "site/a/b", "site/c", "elsewhere"})
      fs::create_directory(dir.file(sub));
    for (const char* page : {"site/index.htm", "site/a/news.HTML", "site/a/b/deep.shtml",
                             "site/c/style.php", "site/c/notes.txt", "elsewhere/far.htm"})
      dir.write(page, kPage);
    dir.write("site/old.htm.kesto_backup", kPage);
    fs::create_directory_symlink("../../elsewhere", dir.file("site/c/far"));
    fs::create_directory_symlink("..", dir.file("site/a/b/up"));  // a loop with --follow
  }
  bool converted(const char* name) const { return ReadAll(dir.file(name)) == kDone; }
  std::string path(const char* name) const { return dir.file(name); }
};

std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.insert(text.substr(start, end - start));
  return lines;
}

TEST(CliSite, RecursivePicksTheFilesOfTheFilterAndNeverABackup) {
  struct Case {
    std::vector<std::string> options;
    std::set<std::string> converted;
  };
  const std::string s = "site/";
  const std::vector<Case> cases = {
      {{}, {"index.htm", "a/news.HTML", "a/b/deep.shtml"}},
      {{"--filter=html"}, {"index.htm", "a/news.HTML", "a/b/deep.shtml"}},
      {{"--filter=all"},
       {"index.htm", "a/news.HTML", "a/b/deep.shtml", "c/style.php", "c/notes.txt"}},
      {{"--filter= *.php ;*.TXT"}, {"c/style.php", "c/notes.txt"}},
      {{"--follow"}, {"index.htm", "a/news.HTML", "a/b/deep.shtml", "c/far/far.htm"}},
  };
  for (const Case& c : cases) {
    Site site;
    std::vector<std::string> args{"umlauts", "-r"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(site.root);
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* name : {"index.htm", "a/news.HTML", "a/b/deep.shtml", "c/style.php",
                             "c/notes.txt", "c/far/far.htm"}) {
      const bool wanted = c.converted.count(name) != 0;
      EXPECT_EQ(site.converted(("site/" + std::string(name)).c_str()), wanted)
          << name << " with " << (c.options.empty() ? "" : c.options[0]);
      // Every converted file got its backup; nothing else did.
      EXPECT_EQ(fs::exists(site.path(("site/" + std::string(name) + ".kesto_backup").c_str())),
                wanted)
          << name;
    }
    // A backup is never processed, and gets no backup of its own.
    EXPECT_EQ(ReadAll(site.path("site/old.htm.kesto_backup")), kPage);
    EXPECT_FALSE(fs::exists(site.path("site/old.htm.kesto_backup.kesto_backup")));
    // The loop back to site/a is named only where links are followed.
    const bool follow = !c.options.empty() && c.options[0] == "--follow";
    EXPECT_EQ(r.err.find("führt im Kreis zurück zum Verzeichnis " + site.root + "/a;") !=
                  std::string::npos,
              follow)
        << r.err;
  }
}

TEST(CliSite, AFileReachedTwiceIsProcessedOnceAndNamedFilesKeepTheirPlace) {
  Site site;
  // The page named itself, inside the walked tree, and once more through -j 4.
  const CliResult r = RunCli({"umlauts", "-r", "-j", "4", "--dry-run",
                              site.path("site/a/news.HTML"), site.root, site.path("site/a")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "würde geändert: " + site.path("site/a/news.HTML") + "\n" +
                       "würde geändert: " + site.path("site/a/b/deep.shtml") + "\n" +
                       "würde geändert: " + site.path("site/index.htm") + "\n");
}

TEST(CliSite, AnUnreadableDirectoryIsNamedAndTheRestIsDone) {
  Site site;
  // Run as an ordinary user, so that the permissions mean something.
  for (const auto& entry : fs::recursive_directory_iterator(site.dir.path()))
    ::chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
  ::chmod(site.dir.path().c_str(), 0777);
  ::chmod(site.path("site/a").c_str(), 0);
  const CliResult r = RunCli({"umlauts", "-r", site.root}, "", true);
  ::chmod(site.path("site/a").c_str(), 0755);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Das Verzeichnis " + site.path("site/a") + " kann nicht gelesen werden: "),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(site.converted("site/index.htm"));
  EXPECT_FALSE(site.converted("site/a/news.HTML"));
}

// Makes `levels` nested folders "tief" in `dir`, each one relative to the
// one above (the whole path is longer than the system takes), with a page at
// the bottom.
void MakeDeepPage(const std::string& dir, int levels) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < levels && fd >= 0; ++i) {
    ::mkdirat(fd, "tief", 0755);
    const int next = ::openat(fd, "tief", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
  }
  ASSERT_GE(fd, 0);
  const int page = ::openat(fd, "seite.htm", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_EQ(::write(page, kPage.data(), kPage.size()), static_cast<ssize_t>(kPage.size()));
  ::close(page);
  ::close(fd);
}

// Entries that a directory lists but that cannot be looked at: in a folder
// that may be read but not searched, or below a path longer than the system
// takes. Each is named, the run ends with 1, and the rest is done.
TEST(CliSite, AnEntryThatCannotBeLookedAtIsNamedAndTheRestIsDone) {
  {
    Site site;
    for (const auto& entry : fs::recursive_directory_iterator(site.dir.path()))
      ::chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
    ::chmod(site.dir.path().c_str(), 0777);
    ::chmod(site.path("site/c").c_str(), 0644);  // names readable, entries out of reach
    const CliResult r = RunCli({"umlauts", "-r", "--filter=all", site.root}, "", true);
    ::chmod(site.path("site/c").c_str(), 0755);
    EXPECT_EQ(r.status, 1);
    for (const char* entry : {"site/c/notes.txt", "site/c/style.php"})
      EXPECT_NE(r.err.find("Der Verzeichniseintrag " + site.path(entry) +
                           " kann nicht untersucht werden: "),
                std::string::npos)
          << r.err;
    EXPECT_TRUE(site.converted("site/index.htm"));
    EXPECT_TRUE(site.converted("site/a/b/deep.shtml"));
    EXPECT_FALSE(site.converted("site/c/style.php"));
  }
  for (const char* operation : {"umlauts", "restore"}) {
    TempDir dir;
    MakeDeepPage(dir.path(), 1000);
    const std::string near = dir.write("nah.htm", kPage);
    dir.write("nah.htm.kesto_backup", kDone);
    const CliResult r = RunCli({operation, "-r", dir.path()});
    EXPECT_EQ(r.status, 1) << operation;
    EXPECT_NE(r.err.find("kann nicht untersucht werden: Der Dateiname ist zu lang."),
              std::string::npos)
        << operation << ": " << r.err.substr(0, 300);
    EXPECT_EQ(r.err.find("Der Verzeichniseintrag " + dir.file("tief/tief/")), 0u) << operation;
    EXPECT_EQ(ReadAll(near), kDone) << operation;  // converted, or restored from its backup
    // std::filesystem stops at the system's path limit; rm goes deeper.
    EXPECT_EQ(std::system(("rm -rf " + dir.file("tief")).c_str()), 0);
  }
}

TEST(CliSite, UsageErrorsOfTheSiteOptionsTouchNothing) {
  Site site;
  const std::vector<std::vector<std::string>> calls = {
      {"umlauts", site.root},              // a directory without -r
      {"umlauts", "--follow", site.root},  // --follow needs -r
      {"umlauts", "--filter=all", site.path("site/index.htm")},
      {"umlauts", "-r", "--filter=;", site.root},  // no pattern
      {"umlauts", "-r", "--filter=a/*.htm", site.root},
      {"restore", "-"},
      {"restore", "--blanks", site.path("site/index.htm")},
      {"restore", "--diff", site.path("site/index.htm")},
      {"restore", site.root},  // a directory without -r
  };
  for (const auto& args : calls) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << args[1];
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
    EXPECT_TRUE(r.out.empty());
  }
  EXPECT_EQ(ReadAll(site.path("site/index.htm")), kPage);
}

TEST(CliSite, RestorePutsTheBackupBackAndKeepsIt) {
  Site site;
  ASSERT_EQ(RunCli({"umlauts", "-r", site.root}).status, 0);
  const std::string index = site.path("site/index.htm");
  ::chmod(index.c_str(), 0640);

  // -n says what it would do and writes nothing.
  CliResult r = RunCli({"restore", "-n", index});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "würde wiederhergestellt: " + index + "\n");
  EXPECT_EQ(ReadAll(index), kDone);

  r = RunCli({"restore", index});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "wiederhergestellt: " + index + "\n");
  EXPECT_EQ(ReadAll(index), kPage);
  EXPECT_EQ(ReadAll(index + ".kesto_backup"), kPage);
  struct stat info {};
  ASSERT_EQ(::stat(index.c_str(), &info), 0);
  // The page as it was when its backup was made: its mode and time.
  struct stat backup {};
  ASSERT_EQ(::stat((index + ".kesto_backup").c_str(), &backup), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(info.st_mtim.tv_sec, backup.st_mtim.tv_sec);
  EXPECT_EQ(info.st_mtim.tv_nsec, backup.st_mtim.tv_nsec);

  // Again: nothing to do. The backup's own name stands for its file.
  r = RunCli({"restore", index + ".kesto_backup"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "schon wie das Backup: " + index + "\n");
}

TEST(CliSite, RestoreRefusesWhatIsNoBackupAndGoesOn) {
  Site site;
  const std::string page = site.path("site/index.htm");
  const std::string secret = site.dir.write("secret.txt", "geheim");
  const std::string linked = site.dir.write("site/linked.htm", "bleibt");
  fs::create_symlink(secret, linked + ".kesto_backup");
  const std::string blocked = site.dir.write("site/blocked.htm", "bleibt auch");
  fs::create_directory(blocked + ".kesto_backup");
  const std::string restored = site.dir.write("site/restored.htm", "neu");
  site.dir.write("site/restored.htm.kesto_backup", "alt");

  const CliResult r = RunCli({"restore", page, linked, blocked, restored});
  EXPECT_EQ(r.status, 1);
  const std::set<std::string> err = Lines(r.err);
  EXPECT_EQ(err.count("Zu " + page + " gibt es kein Backup (" + page +
                      ".kesto_backup fehlt); die Datei bleibt, wie sie ist."),
            1u)
      << r.err;
  EXPECT_NE(r.err.find("Das Backup " + linked + ".kesto_backup ist ein symbolischer Link"),
            std::string::npos);
  EXPECT_NE(r.err.find("Das Backup " + blocked + ".kesto_backup ist keine gewöhnliche Datei"),
            std::string::npos);
  EXPECT_EQ(r.out, "wiederhergestellt: " + restored + "\n");
  EXPECT_EQ(ReadAll(page), kPage);
  EXPECT_EQ(ReadAll(linked), "bleibt");
  EXPECT_EQ(ReadAll(secret), "geheim");
  EXPECT_EQ(ReadAll(blocked), "bleibt auch");
  EXPECT_EQ(ReadAll(restored), "alt");
}

TEST(CliSite, RestoreOfATreeBringsBackEvenADeletedPage) {
  Site site;
  ASSERT_EQ(RunCli({"umlauts", "-r", "--filter=all", site.root}).status, 0);
  fs::remove(site.path("site/a/b/deep.shtml"));
  const CliResult r = RunCli({"restore", "-r", site.root});  // default filter: html pages
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::set<std::string>{
                              "wiederhergestellt: " + site.path("site/a/b/deep.shtml"),
                              "wiederhergestellt: " + site.path("site/a/news.HTML"),
                              "wiederhergestellt: " + site.path("site/index.htm"),
                              // the backup without its page: the page comes back
                              "wiederhergestellt: " + site.path("site/old.htm"),
                          }))
      << r.out;
  for (const char* page : {"site/index.htm", "site/a/news.HTML", "site/a/b/deep.shtml"})
    EXPECT_EQ(ReadAll(site.path(page)), kPage) << page;
  EXPECT_TRUE(site.converted("site/c/style.php"));  // outside the filter
}

// Restored files are put in place in batches; every one is restored and
// reported, in the order of the files, also where files that need nothing
// and files that fail stand between them.
TEST(CliSite, RestoreOfManyFilesReportsEachInOrder) {
  TempDir dir;
  std::vector<std::string> args = {"restore"};
  std::string expectedOut, expectedErr;
  for (int i = 0; i < 150; ++i) {
    const std::string page = dir.write("p" + std::to_string(1000 + i) + ".htm", kDone);
    args.push_back(page);
    if (i % 50 == 7) {  // no backup: refused
      expectedErr += "Zu " + page + " gibt es kein Backup (" + page +
                     ".kesto_backup fehlt); die Datei bleibt, wie sie ist.\n";
      continue;
    }
    if (i % 40 == 3) {  // already like its backup
      dir.write("p" + std::to_string(1000 + i) + ".htm.kesto_backup", kDone);
      expectedOut += "schon wie das Backup: " + page + "\n";
      continue;
    }
    dir.write("p" + std::to_string(1000 + i) + ".htm.kesto_backup", kPage);
    expectedOut += "wiederhergestellt: " + page + "\n";
  }
  const CliResult r = RunCli(args);
  EXPECT_EQ(r.status, 1);  // the pages without a backup
  EXPECT_EQ(r.out, expectedOut);
  EXPECT_EQ(r.err, expectedErr);
  for (int i = 0; i < 150; ++i) {
    const std::string page = dir.file("p" + std::to_string(1000 + i) + ".htm");
    const bool restored = i % 50 != 7 && i % 40 != 3;
    EXPECT_EQ(ReadAll(page), restored ? kPage : kDone) << page;
  }
  // Nothing of the work is left behind in the directory.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 150u + 147u);
}

// With few descriptors the pages go to the disk in small batches, each
// while the next is prepared: every page is put in place with its backup,
// a page that keeps its text gets its backup copy, and a page whose backup
// cannot be made is named and left as it was.
TEST(CliSite, FewDescriptorsMeanSmallBatchesAndEveryPageStillItsOutcome) {
  TempDir dir;
  std::vector<std::string> args = {"umlauts", "-j", "2"};
  for (int i = 0; i < 60; ++i)
    args.push_back(dir.write("p" + std::to_string(100 + i) + ".htm", i % 10 == 4 ? kDone : kPage));
  const std::string blocked = dir.file("p125.htm");
  fs::create_directory(blocked + ".kesto_backup");
  const CliResult r = RunCli(args, "", false, [] {
    const rlimit few{100, 100};
    ::setrlimit(RLIMIT_NOFILE, &few);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(blocked), std::string::npos) << r.err;
  for (int i = 0; i < 60; ++i) {
    const std::string page = dir.file("p" + std::to_string(100 + i) + ".htm");
    if (page == blocked) {
      EXPECT_EQ(ReadAll(page), kPage);
      continue;
    }
    EXPECT_EQ(ReadAll(page), kDone) << page;
    EXPECT_EQ(ReadAll(page + ".kesto_backup"), i % 10 == 4 ? kDone : kPage) << page;
  }
  // Pages, their backups and the blocking directory: no temporary is left.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 120u);
}

// --diff: patch(1) turns each file into what the operation would write.
TEST(CliSite, DiffAppliesWithPatchAndWritesNothing) {
  struct Case {
    const char* name;
    std::string operation, text;
  };
  const std::vector<Case> cases = {
      {"crlf.htm", "umlauts", "<html>\r\n<p>eins</p>\r\n<p>K\xF6ln</p>\r\n<p>drei</p>\r\n"},
      {"nolf.htm", "umlauts", "a\nb\nc\nd\ne\nf\ng\nh\n<p>S\xFC\xDF</p>"},
      {"mid.htm", "spaces",
       "<p>1</p>\n<p>2</p>\n<p>a  b</p>\n<p>4</p>\n<p>5</p>\n<p>6</p>\n"
       "<p>7</p>\n<p>8</p>\n<p>9</p>\n<p>x  y</p>\n"},
      {"indent.htm", "indent", "<html><body><p>Text</p><ul><li>a</li></ul></body></html>"},
      {"empty-result.htm", "comments", "<!-- nur ein Kommentar -->"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string file = dir.write(c.name, c.text);
    const CliResult diff = RunCli({c.operation, "--diff", file});
    ASSERT_EQ(diff.status, 0) << diff.err;
    EXPECT_EQ(ReadAll(file), c.text) << c.name;
    EXPECT_FALSE(fs::exists(file + ".kesto_backup")) << c.name;
    ASSERT_TRUE(diff.out.starts_with("--- " + file + "\n+++ " + file + "\n")) << diff.out;

    // What a real run writes, on a copy.
    const std::string copy = dir.write(std::string("run-") + c.name, c.text);
    ASSERT_EQ(RunCli({c.operation, "--no-backup", copy}).status, 0);
    const std::string patchFile = dir.write(std::string(c.name) + ".diff", diff.out);
    const std::string command =
        "patch -s --binary -o " + dir.file("patched") + " " + file + " < " + patchFile;
    ASSERT_EQ(std::system(command.c_str()), 0) << diff.out;
    EXPECT_EQ(ReadAll(dir.file("patched")), ReadAll(copy)) << c.name << "\n" << diff.out;
  }
}

// A page of many lines is compared a window at a time: the diff still
// turns it into what the operation writes, also where the result has more
// lines than the page (indenting) or changes every line.
TEST(CliSite, DiffOfALargePageAppliesWithPatch) {
  std::string page;
  for (int i = 0; i < 6000; ++i) {
    if (i % 7 == 0)
      page +=
          "<tr><td>Zeile " + std::to_string(i) + "</td><td>K\xF6ln  und   M\xFCnchen</td></tr>\n";
    else if (i % 5 == 0)
      page += "  \t<p>Absatz " + std::to_string(i) + "</p>   \n";
    else
      page += "Text " + std::to_string(i) + " ohne Tag\n";
  }
  TempDir dir;
  const std::string file = dir.write("gross.htm", page);
  for (const std::string operation : {"indent", "spaces", "umlauts"}) {
    const CliResult diff = RunCli({operation, "--diff", file});
    ASSERT_EQ(diff.status, 0) << diff.err;
    const std::string copy = dir.write("run-" + operation + ".htm", page);
    ASSERT_EQ(RunCli({operation, "--no-backup", copy}).status, 0);
    const std::string patchFile = dir.write(operation + ".diff", diff.out);
    const std::string patched = dir.file("patched-" + operation);
    const std::string command = "patch -s --binary -o " + patched + " " + file + " < " + patchFile;
    ASSERT_EQ(std::system(command.c_str()), 0) << operation;
    EXPECT_EQ(ReadAll(patched), ReadAll(copy)) << operation;
  }
  EXPECT_EQ(ReadAll(file), page);
}

TEST(CliSite, DiffOfALongLineShowsTheChangedPlacesOnly) {
  TempDir dir;
  std::string line = "<p>Anfang K\xF6ln</p>";
  line += std::string(3000, 'x');
  line += "<p>Ende M\xFCnchen</p>";
  const std::string file = dir.write("long.htm", line);
  const CliResult r = RunCli({"umlauts", "--diff", file});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.size() < 600, true) << r.out.size();
  // The place and 40 bytes around it: here the line's start and 36 x.
  const std::string x36(36, 'x');
  EXPECT_NE(r.out.find("@@ vorher Byte 11 (Zeile 1), nachher Byte 11 (Zeile 1) @@\n"
                       "-<p>Anfang K\xF6ln</p>" +
                       x36 + "\n" + "+<p>Anfang K&ouml;ln</p>" + x36 + "\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("@@ vorher Byte 3027 (Zeile 1), nachher Byte 3032 (Zeile 1) @@\n"),
            std::string::npos)
      << r.out;
}

TEST(CliSite, DiffNamesABinaryFileAndGoesOn) {
  TempDir dir;
  const std::string binary = dir.write("bild.htm", std::string("K\xF6ln\0\x01\x02", 7));
  const std::string page = dir.write("seite.htm", kPage);
  // Read as a text: refused as none, and the next file is shown.
  CliResult r = RunCli({"umlauts", "--diff", binary, page});
  EXPECT_NE(r.err.find("Sie enthält Null-Bytes in den ersten 64 KiB"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("+++ " + page + "\n"), std::string::npos);
  EXPECT_EQ(r.out.find(binary), std::string::npos);
  // Read byte by byte as code page 1252: it changes, but no diff is shown.
  r = RunCli({"umlauts", "--encoding=cp1252", "--diff", binary, page});
  EXPECT_NE(r.err.find(binary + " enthält Null-Bytes (Binärdatei); der Unterschied wird nicht "
                                "gezeigt."),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("+++ " + page + "\n"), std::string::npos);
  EXPECT_EQ(r.out.find(binary), std::string::npos);
  EXPECT_EQ(ReadAll(binary), std::string("K\xF6ln\0\x01\x02", 7));
}

TEST(CliSite, DiffOutputKeepsTheFileOrderWithAnyNumberOfJobs) {
  Site site;
  const CliResult one = RunCli({"umlauts", "--diff", "-r", "-j", "1", "--filter=all", site.root});
  const CliResult four = RunCli({"umlauts", "--diff", "-r", "-j", "4", "--filter=all", site.root});
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.out, four.out);
  EXPECT_LT(one.out.find(site.path("site/a/b/deep.shtml")),
            one.out.find(site.path("site/index.htm")));
}

TEST(CliSite, CheckListsTheFilesThatWouldChangeAndFailsOnlyThen) {
  Site site;
  const std::string clean = site.dir.write("site/clean.htm", "<p>nichts zu tun</p>");
  CliResult r = RunCli({"umlauts", "--check", clean});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");

  r = RunCli({"umlauts", "--check", "-r", site.root});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "würde geändert: " + site.path("site/a/b/deep.shtml") + "\n" +
                       "würde geändert: " + site.path("site/a/news.HTML") + "\n" +
                       "würde geändert: " + site.path("site/index.htm") + "\n");
  EXPECT_EQ(ReadAll(site.path("site/index.htm")), kPage);
  EXPECT_FALSE(fs::exists(site.path("site/index.htm.kesto_backup")));

  // Standard input too.
  r = RunCli({"umlauts", "--check", "-"}, std::string(kPage));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "würde geändert: -\n");
}

}  // namespace
}  // namespace trelvik
