/*
 * Checks the profile-file layer in three parts: ParseProfileInt's reading of integers,
 * ProfileText's lookup and byte-preserving edits, and the functions that load, read and write a
 * settings file on disk. The in-memory tests build a ProfileText from a string, call value or set,
 * and compare bytes() exactly, so any change to line breaks, trimming or where a line is inserted
 * fails them. The file tests work inside a TempDir. They check that missing, binary, oversized,
 * unreadable, linked and permission-limited files either give the defaults or refuse the write,
 * and that a refused write leaves the file's bytes as they were.
 */
#include "app/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "support/temp_dir.h"

namespace trelvik::app {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteFile;

// Each case pairs an input with the expected integer: optional leading whitespace and one sign,
// then decimal digits up to the first non-digit, with no digits giving 0 and out-of-range values
// clamped; "0x10" stops at 'x' after "0" and gives 0, "99999999999" gives INT_MAX, and "--5" gives
// 0 because the second sign is not a digit.
TEST(ProfileIntTest, ReadsSignAndLeadingDigitsLikeTheSystem) {
  struct Case {
    const char* value;
    int expected;
  } cases[] = {
      {"0", 0},
      {"-0", 0},
      {"+7", 7},
      {"12", 12},
      {" 12 ", 12},
      {"12abc", 12},
      {"abc", 0},
      {"-1", -1},
      {"-", 0},
      {"+", 0},
      {"1 2", 1},
      {"0x10", 0},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"99999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999", INT_MIN},
      {"\t5", 5},
      {"--5", 0},
  };
  for (const Case& c : cases) {
    // The streamed input names the failing row, which the loop alone would not show.
    EXPECT_EQ(ParseProfileInt(c.value), c.expected) << "value \"" << c.value << "\"";
  }
}

TEST(ProfileTextTest, LooksUpSectionsAndKeysIgnoringCaseAndTrimming) {
  // Headers and keys carry surrounding spaces and differ in case, a semicolon line looks like a
  // key, a line has no '=' at all, and a second [Einstellungen] header follows the first.
  ProfileText text(
      "; comment=1\r\n"
      "[Andere]\r\n"
      "Backup=7\r\n"
      "  [ einstellungen ]  \r\n"
      "  BACKUP =  5  \r\n"
      "Vorschau=\"0\"\r\n"
      ";Win_X=3\r\n"
      "kein Schluessel\r\n"
      "[Einstellungen]\r\n"
      "NoPre=1\r\n");
  struct Case {
    const char* section;
    const char* key;
    // std::nullopt means the key must be reported absent, which is distinct from a present but
    // empty value.
    std::optional<std::string> expected;
  } cases[] = {
      {"Einstellungen", "Backup", "5"},  // first section of that name, trimmed
      {"EINSTELLUNGEN", "backup", "5"},
      {"Einstellungen", "Vorschau", "0"},        // one pair of quotes dropped
      {"Einstellungen", "Win_X", std::nullopt},  // a comment line is no key
      {"Andere", "backup", "7"},
      {"Einstellungen", "NoPre", std::nullopt},  // only the first such section counts
      {"Fehlt", "Backup", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text.value(c.section, c.key), c.expected) << c.section << "/" << c.key;
  }
}

TEST(ProfileTextTest, WritingOneKeyKeepsEveryOtherByte) {
  const std::string before =
      "; Einstellungen von Trelvik\r\n"
      "[Einstellungen]\r\n"
      "Win_X=10\r\n"
      "  backup = 1 \r\n"
      "PluginKey=Wert mit = Zeichen\r\n"
      "\r\n"
      "[PlugIn01]\r\n"
      "Farbe=rot\r\n";
  ProfileText text(before);
  // Section and key match case-insensitively, so the padded "  backup = 1 " line is rewritten in
  // place as "backup=0", keeping the key's stored spelling but not its padding, while the comment,
  // the value containing '=' and every other line stay byte for byte.
  text.set("einstellungen", "Backup", "0");
  EXPECT_EQ(text.bytes(),
            "; Einstellungen von Trelvik\r\n"
            "[Einstellungen]\r\n"
            "Win_X=10\r\n"
            "backup=0\r\n"
            "PluginKey=Wert mit = Zeichen\r\n"
            "\r\n"
            "[PlugIn01]\r\n"
            "Farbe=rot\r\n");

  // A missing key goes after the section's last line, before the blank one.
  text.set("Einstellungen", "NoPre", "1");
  EXPECT_EQ(text.bytes(),
            "; Einstellungen von Trelvik\r\n"
            "[Einstellungen]\r\n"
            "Win_X=10\r\n"
            "backup=0\r\n"
            "PluginKey=Wert mit = Zeichen\r\n"
            "NoPre=1\r\n"
            "\r\n"
            "[PlugIn01]\r\n"
            "Farbe=rot\r\n");
}

// The new lines take the file's own line break, or "\n" when the file has none; an unterminated
// last line first gets a break before anything is appended, so "[A]\nx=1" becomes "[A]\nx=1\n"
// plus the new section.
TEST(ProfileTextTest, AddsMissingSectionsInTheFilesOwnLineBreaks) {
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "[Einstellungen]\nWin_X=3\n"},
      {"[A]\nx=1", "[A]\nx=1\n[Einstellungen]\nWin_X=3\n"},
      {"[A]\r\nx=1\r\n", "[A]\r\nx=1\r\n[Einstellungen]\r\nWin_X=3\r\n"},
      {"[Einstellungen]", "[Einstellungen]\nWin_X=3\n"},
      {"[Einstellungen]\r\nWin_X=1", "[Einstellungen]\r\nWin_X=3"},
      {"[einstellungen]\r\nA=1", "[einstellungen]\r\nA=1\r\nWin_X=3\r\n"},
  };
  for (const Case& c : cases) {
    ProfileText text(c.before);
    // Replacing the value on an unterminated last line, as in the fifth case, adds no break, while
    // appending after "[einstellungen]\r\nA=1" first ends "A=1" with "\r\n".
    text.set("Einstellungen", "Win_X", "3");
    EXPECT_EQ(text.bytes(), c.after) << "before: " << c.before;
    EXPECT_EQ(text.value("Einstellungen", "Win_X"), "3");
  }
}

TEST(ProfileTextTest, AValueCannotAddLines) {
  ProfileText text;
  // The value carries a CRLF and a header, but the expected bytes keep only "5", so text after the
  // first break never becomes a line of its own.
  text.set("Einstellungen", "Win_X", "5\r\n[Andere]");
  EXPECT_EQ(text.bytes(), "[Einstellungen]\nWin_X=5\n");
}

TEST(ProfileFileTest, MissingFileGivesDefaultsAndAWriteCreatesIt) {
  TempDir dir;
  const std::string ini = dir.file("HTML.INI");
  // Missing differs from Unreadable: a missing file is created by the first write, while an
  // unreadable one is refused, as a later test shows.
  EXPECT_EQ(LoadProfileFile(ini).state, ProfileFileState::Missing);
  EXPECT_EQ(ReadProfileInt(ini, "Einstellungen", "Win_X", -1), -1);
  // "-0" is stored verbatim and reads back as 0 through the same integer parsing as the first
  // test.
  ASSERT_TRUE(WriteProfileString(ini, "Einstellungen", "Win_X", "-0"));
  EXPECT_EQ(ReadAll(ini), "[Einstellungen]\nWin_X=-0\n");
  EXPECT_EQ(ReadProfileInt(ini, "Einstellungen", "Win_X", -1), 0);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(ProfileFileTest, EmptyValueGivesTheDefault) {
  TempDir dir;
  const std::string ini = dir.file("HTML.INI");
  WriteFile(ini, "[Einstellungen]\nBackup=\nVorschau=abc\n");
  // An empty value falls back to the default, but a non-numeric one parses to 0, so "Vorschau=abc"
  // yields 0 rather than the default 1.
  EXPECT_EQ(ReadProfileInt(ini, "Einstellungen", "Backup", 1), 1);
  EXPECT_EQ(ReadProfileInt(ini, "Einstellungen", "Vorschau", 1), 0);
}

TEST(ProfileFileTest, BinaryFileReadsWithoutHarmAndKeepsItsBytes) {
  TempDir dir;
  const std::string ini = dir.file("HTML.INI");
  std::string binary;
  // Fills 4096 bytes spread over many byte values, so the parser has to get through arbitrary
  // content before it reaches the section after it.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
  // The explicit length is needed because the literal begins with a NUL, where the const char*
  // constructor would stop: 1 NUL plus 15, 1, 8 and 1 bytes makes 26.
  binary += std::string("\0[Einstellungen]\nBackup=0\n", 26);
  WriteFile(ini, binary);
  EXPECT_EQ(LoadProfileFile(ini).state, ProfileFileState::Read);
  ASSERT_TRUE(WriteProfileString(ini, "Einstellungen", "NoPre", "1"));
  std::string after = ReadAll(ini);
  // Only the prefix is compared: the new key may be appended after the original bytes, but none of
  // those bytes may change.
  EXPECT_EQ(after.substr(0, binary.size()), binary);
  EXPECT_EQ(ReadProfileInt(ini, "Einstellungen", "NoPre", 0), 1);
}

TEST(ProfileFileTest, UnreadableOrOversizedFileGivesDefaultsAndIsNeverOverwritten) {
  TempDir dir;
  // Too large to be a settings file.
  const std::string huge = dir.file("huge.ini");
  {
    std::string block = "[Einstellungen]\nBackup=0\n";
    std::ofstream out(huge, std::ios::binary);
    out << block;
    // Seeking 10 bytes past the limit and writing one byte makes the file larger than
    // kMaxProfileFileBytes without streaming all of its content.
    out.seekp(static_cast<std::streamoff>(kMaxProfileFileBytes) + 10);
    out << "x";
  }
  EXPECT_EQ(LoadProfileFile(huge).state, ProfileFileState::Unreadable);
  EXPECT_EQ(ReadProfileInt(huge, "Einstellungen", "Backup", 1), 1);
  const auto hugeSize = std::filesystem::file_size(huge);
  EXPECT_FALSE(WriteProfileString(huge, "Einstellungen", "Backup", "1"));
  // The unchanged size shows that the refused write left the oversized file alone.
  EXPECT_EQ(std::filesystem::file_size(huge), hugeSize);

  // A directory in place of the file.
  const std::string directory = dir.file("HTML.INI");
  std::filesystem::create_directory(directory);
  EXPECT_EQ(ReadProfileInt(directory, "Einstellungen", "Backup", 1), 1);
  EXPECT_FALSE(WriteProfileString(directory, "Einstellungen", "Backup", "1"));
  EXPECT_TRUE(std::filesystem::is_directory(directory));

  // A file without read permission (skipped where permissions do not bind).
  const std::string locked = dir.file("locked.ini");
  WriteFile(locked, "[Einstellungen]\nBackup=0\n");
  ::chmod(locked.c_str(), 0200);
  // Where read access is still granted, as for a privileged user, the locked-file checks are
  // skipped.
  if (::access(locked.c_str(), R_OK) != 0) {
    EXPECT_EQ(ReadProfileInt(locked, "Einstellungen", "Backup", 1), 1);
    EXPECT_FALSE(WriteProfileString(locked, "Einstellungen", "Backup", "1"));
    ::chmod(locked.c_str(), 0600);
    EXPECT_EQ(ReadAll(locked), "[Einstellungen]\nBackup=0\n");
  }
}

TEST(ProfileFileTest, WriteKeepsPermissionsAndFollowsASymbolicLink) {
  TempDir dir;
  const std::string target = dir.file("echt.ini");
  const std::string link = dir.file("HTML.INI");
  WriteFile(target, "[Einstellungen]\nBackup=1\n");
  ::chmod(target.c_str(), 0640);
  std::filesystem::create_symlink(target, link);
  // Writing through the link must update the target and leave the link a symbolic link rather than
  // a regular file.
  ASSERT_TRUE(WriteProfileString(link, "Einstellungen", "Backup", "0"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "[Einstellungen]\nBackup=0\n");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // The target's mode bits survive the write, so a 0640 file stays 0640.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(ProfileFileTest, UnwritableDirectoryLeavesTheFileAsItWas) {
  TempDir dir;
  const std::string ini = dir.file("HTML.INI");
  WriteFile(ini, "[Einstellungen]\nBackup=1\n");
  ::chmod(dir.path().c_str(), 0500);
  if (::access(dir.path().c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind here";
  EXPECT_FALSE(WriteProfileString(ini, "Einstellungen", "Backup", "0"));
  ::chmod(dir.path().c_str(), 0700);
  // Permission is restored before the check so that the original content can be read back.
  EXPECT_EQ(ReadAll(ini), "[Einstellungen]\nBackup=1\n");
}

}  // namespace
}  // namespace trelvik::app
