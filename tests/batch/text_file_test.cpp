/*
 * Tests the loading and safe rewriting of text files against real files, pipes and directories in
 * a TempDir. LoadTextFile must return exactly the bytes on disk, or an errno value with the output
 * string left as it was. WriteTextFileSafely must replace the content byte for byte and keep
 * permission bits and symbolic links. It must leave no extra directory entry behind and, when it
 * fails, leave the original file unchanged. Backups go through a LockedPage that is opened before
 * BackupLockedPage is called.
 */
#include "batch/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace trelvik {
namespace {

using namespace std::string_literals;

using testing::FileSizeLimit;
using testing::ReadAll;
using testing::RunningAsRoot;
using testing::TempDir;

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type
// bits, so the result compares directly with chmod modes.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// Counts every directory entry, so a result of 1 in a folder that held only the page shows that no
// temporary file was left next to it.
std::size_t EntriesIn(const std::string& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(TextFile, LoadAndWriteAreByteExact) {
  TempDir dir;
  // The s suffix keeps the embedded NUL. The text mixes CRLF, LF and a lone CR, a Latin-1 byte
  // next to a UTF-8 pair, and has no final line break, so any translation of line breaks or
  // encodings would show.
  std::string mixed = "CR LF\r\nLF\nCR\rNUL\0end\xE4\xC3\xA4 no final break"s;
  std::string large(200'001, 'x');
  // Every 997th byte is set to i % 251, starting with a NUL at offset 0, so a mistake at any point
  // in the 200,001 bytes changes the result.
  for (std::size_t i = 0; i < large.size(); i += 997) large[i] = static_cast<char>(i % 251);
  for (const std::string& bytes :
       {std::string(), std::string("\xEF\xBB\xBF<p>\r\n"), mixed, large}) {
    std::string path = dir.write("page.htm", bytes);
    std::string loaded;
    ASSERT_EQ(LoadTextFile(path, loaded), 0);
    EXPECT_EQ(loaded, bytes);
    ASSERT_EQ(WriteTextFileSafely(path, loaded), 0);
    EXPECT_EQ(ReadAll(path), bytes);
  }
  EXPECT_EQ(EntriesIn(dir.path()), 1u);  // no temporary file left behind
}

// A pipe, and a file that tells no size before it is read, are read to
// their end in blocks.
TEST(TextFile, LoadReadsWhatHasNoSizeBeforehand) {
  TempDir dir;
  const std::string fifo = dir.file("pipe.htm");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The 150,000 bytes reach the pipe in fifteen flushed 10,000-byte chunks, and the NUL sits
  // inside the eighth chunk, so the reader has to keep reading past partial reads and past a zero
  // byte.
  std::string sent(150'000, 'p');
  sent[70'000] = '\0';
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);
    for (std::size_t i = 0; i < sent.size(); i += 10'000)
      out.write(sent.data() + i, 10'000).flush();
  });
  std::string loaded;
  EXPECT_EQ(LoadTextFile(fifo, loaded), 0);
  writer.join();
  EXPECT_EQ(loaded, sent);

  // Files under /proc report a size of 0 but still yield content when read.
  ASSERT_EQ(LoadTextFile("/proc/self/status", loaded), 0);
  EXPECT_NE(loaded.find("Umask:"), std::string::npos);
}

TEST(TextFile, LoadReportsWhyItFailed) {
  TempDir dir;
  std::string loaded = "untouched";
  EXPECT_EQ(LoadTextFile(dir.file("missing.htm"), loaded), ENOENT);
  EXPECT_EQ(LoadTextFile(dir.path(), loaded), EISDIR);
  // Neither failed load above touched the output string.
  EXPECT_EQ(loaded, "untouched");
  // Root ignores permission bits, so the EACCES case can only be checked for other users.
  if (!RunningAsRoot()) {
    std::string path = dir.write("secret.htm", "x");
    ::chmod(path.c_str(), 0);
    EXPECT_EQ(LoadTextFile(path, loaded), EACCES);
  }
}

// The new file gets the page's permission bits whatever the umask takes
// away from a new file (and none that the page does not have).
TEST(TextFile, WriteKeepsPermissionBits) {
  struct Case {
    mode_t umask, mode;
  } cases[] = {{022, 0640}, {022, 0664}, {077, 0644}, {0, 0600}, {027, 0604}, {022, 02755}};
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir.write("page.htm", "old");
    ::chmod(path.c_str(), c.mode);
    // The umask is changed only around the write and restored before the assertions, so later
    // cases and tests see the old mask.
    const mode_t before = ::umask(c.umask);
    const int error = WriteTextFileSafely(path, "new");
    ::umask(before);
    ASSERT_EQ(error, 0) << std::oct << c.mode;
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(ModeOf(path), c.mode) << std::oct << c.mode << " umask " << c.umask;
  }
}

TEST(TextFile, SymbolicLinkStaysALinkAndItsTargetIsRewritten) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("real"));
  std::string target = dir.write("real/page.htm", "old");
  std::string link = dir.file("link.htm");
  // The relative target is resolved from the link's own directory, which here gives real/page.htm.
  ASSERT_EQ(::symlink("real/page.htm", link.c_str()), 0);
  ASSERT_EQ(WriteTextFileSafely(link, "new"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(EntriesIn(dir.file("real")), 1u);
}

TEST(TextFile, FailedWriteLeavesTheOriginalIntact) {
  TempDir dir;
  std::string path = dir.write("page.htm", "original content");
  // Each size limit (0, 5 and 11 bytes) is below the 23 bytes of the new content. The scope ends
  // the limit before the results are read back.
  for (rlim_t after : {0, 5, 11}) {
    int error = 0;
    {
      FileSizeLimit limit(after);
      error = WriteTextFileSafely(path, "much longer new content");
    }
    EXPECT_EQ(error, EFBIG) << after;
    EXPECT_EQ(ReadAll(path), "original content");
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
  }
}

TEST(TextFile, RefusesWhatItMayNotReplace) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  EXPECT_EQ(WriteTextFileSafely(dir.file("sub"), "x"), EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("sub")));
  EXPECT_EQ(WriteTextFileSafely(dir.file("nowhere/page.htm"), "x"), ENOENT);
  if (RunningAsRoot()) return;
  std::string readOnly = dir.write("ro.htm", "keep");
  ::chmod(readOnly.c_str(), 0444);
  EXPECT_EQ(WriteTextFileSafely(readOnly, "x"), EACCES);
  EXPECT_EQ(ReadAll(readOnly), "keep");
  std::string page = dir.write("sub/page.htm", "keep");
  ::chmod(dir.file("sub").c_str(), 0555);
  EXPECT_EQ(WriteTextFileSafely(page, "x"), EACCES);
  EXPECT_EQ(ReadAll(page), "keep");
}

TEST(TextFile, BackupIsReplacedByAFreshCopy) {
  TempDir dir;
  std::string path = dir.write("index.htm", "current");
  ::chmod(path.c_str(), 0640);
  dir.write("index.htm.kesto_backup", "stale backup from an earlier run");
  EXPECT_EQ(BackupPathFor(path), path + ".kesto_backup");
  LockedPage page;
  // The page must be opened without a problem before BackupLockedPage copies it.
  ASSERT_EQ(page.open(path).problem, PageProblem::None);
  ASSERT_EQ(BackupLockedPage(page), 0);
  EXPECT_EQ(ReadAll(path + ".kesto_backup"), "current");
  EXPECT_EQ(ModeOf(path + ".kesto_backup"), 0640u);  // the copy is as private as the file
  EXPECT_EQ(ReadAll(path), "current");
}

}  // namespace
}  // namespace trelvik
