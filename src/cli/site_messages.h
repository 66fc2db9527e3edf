#pragma once
// The German texts of trelvik-cli's work on whole sites: walking
// directories (-r), restore, --diff and --check. Messages go to standard
// error, one line each; reports of what was done go to standard output.

#include <string>
#include <string_view>

namespace trelvik::cli {

// Walking directories.
std::string DirectoryUnreadableText(std::string_view dir, std::string_view reason);
std::string EntryUnreadableText(std::string_view path, std::string_view reason);
std::string DirectoryLoopText(std::string_view link, std::string_view ancestor);
std::string NothingPickedText();
std::string UntrustedDirectoryLinkText(std::string_view link);
std::string DirectoryReplacedText(std::string_view path);

// Usage errors of the new options.
std::string NeedsRecursiveHint(std::string_view option);
std::string RestoreStdinHint();

// restore.
std::string BackupMissingText(std::string_view path, std::string_view backup);
std::string BackupIsLinkText(std::string_view backup);
std::string BackupNotAFileText(std::string_view backup);
std::string BackupUnreadableText(std::string_view backup, std::string_view reason);
std::string RestoreTargetNotAFileText(std::string_view path);
std::string RestoreFailedText(std::string_view path, std::string_view reason);
std::string RestoredLine(std::string_view path);
std::string WouldRestoreLine(std::string_view path);
std::string AlreadyRestoredLine(std::string_view path);

// --diff.
std::string BinaryNoDiffText(std::string_view path);
// The heading of a changed place in a long line: byte offset and line.
std::string LongLinePlaceHeading(std::size_t oldOffset, std::size_t oldLine, std::size_t newOffset,
                                 std::size_t newLine);

}  // namespace trelvik::cli
