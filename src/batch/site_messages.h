#pragma once
// The German texts of work on whole sites that both programs show: what a
// walk of a directory tree could not do, and how restoring a page from its
// backup ended. Names are quoted where they need it (QuotedName).

#include <string>
#include <string_view>

#include "batch/restore_page.h"
#include "batch/tree_walk.h"

namespace trelvik {

// Walking directories.
std::string DirectoryUnreadableText(std::string_view dir, std::string_view reason);
std::string EntryUnreadableText(std::string_view path, std::string_view reason);
std::string DirectoryLoopText(std::string_view link, std::string_view ancestor);
std::string UntrustedDirectoryLinkText(std::string_view link);
std::string DirectoryReplacedText(std::string_view path);
// The text of one of the walk's problems.
std::string WalkProblemText(const WalkProblem& problem);

// Restore.
std::string BackupMissingText(std::string_view path, std::string_view backup);
std::string BackupIsLinkText(std::string_view backup);
std::string BackupNotAFileText(std::string_view backup);
std::string BackupUnreadableText(std::string_view backup, std::string_view reason);
std::string RestoreTargetNotAFileText(std::string_view path);
std::string RestoreFailedText(std::string_view path, std::string_view reason);
std::string RestoredLine(std::string_view path);
std::string WouldRestoreLine(std::string_view path);
std::string AlreadyRestoredLine(std::string_view path);

// Whether the page was (or in a dry run would be) restored, or already was.
bool RestoreSucceeded(RestoreStatus status);
// The line of how restoring `path` ended (not for Staged: that page is told
// when its queue is put in place, with RestoredLine or RestoreFailedText).
std::string RestoreResultText(const std::string& path, const RestoreResult& result);

}  // namespace trelvik
