#pragma once
// Reading and writing the processed files, byte-exact: a file is loaded as it
// is on disk (no line-break or encoding change) and written back through a
// new file in the same directory that is made durable and then renamed over
// it, so that a crash or a full disk never leaves a half-written or empty
// file. Errors are errno values; messages.h turns them into German texts.

#include <cstddef>
#include <string>
#include <string_view>

#include "batch/locked_page.h"
#include "batch/new_file.h"

namespace trelvik {

enum class PathKind { Missing, File, Directory, Other };

// What lies at `path`, following symbolic links (a dangling link is Missing).
PathKind InspectPath(const std::string& path);

// Reads the whole file into `bytes`. Returns 0 or the errno of the failure.
int LoadTextFile(const std::string& path, std::string& bytes);

// Reads the regular file at `path` itself, never through a symbolic link
// (ELOOP) and never from a FIFO, socket or device (EINVAL): for backups,
// which this program always writes as plain files.
int LoadPlainFile(const std::string& path, std::string& bytes);

// Replaces the content of the file at `path` by `bytes`, keeping its owner,
// group, permission bits and extended attributes (see NewFile). A trusted
// symbolic link stays a link and its target is rewritten; an untrusted one is
// refused with EPERM. A file that its owner may not write is refused. On any
// failure the file is left as it was and the errno (or kGroupNotKept) is
// returned, 0 on success.
int WriteTextFileSafely(const std::string& path, std::string_view bytes);

// The same for a page that is open and locked; nothing is resolved again.
int ReplaceLockedPage(const LockedPage& page, std::string_view bytes);

// Rewrites a locked page through its own inode, so that every hard link to
// it sees the new text. Only safe once the page's backup is durable: a crash
// in the middle leaves a mixed file. Space for a longer text is reserved
// before the first byte is overwritten; should a write fail anyway,
// `original` is written back.
int RewriteLockedPageInPlace(const LockedPage& page, std::string_view bytes,
                             std::string_view original);

// The backup of a file: its full path with ".kesto_backup" appended.
std::string BackupPathFor(const std::string& path);

// Copies the locked page to `backupPath` and makes the copy durable. Whatever
// stands at `backupPath` (an older backup, a symbolic link, a FIFO) is
// replaced by name and never written through; a directory there fails with
// EISDIR. Returns 0 or the errno; on failure what stood there stays.
int BackupLockedPage(const LockedPage& page, const std::string& backupPath);

// Why no backup can be made at `backupPath`, as far as can be told before
// making it: EISDIR for a directory there, the errno of a directory that we
// may not write; else 0.
int BackupPlaceError(const std::string& backupPath);

// The first half of BackupLockedPage and ReplaceLockedPage: the new file is
// written beside the target but neither made durable nor given its name;
// DeferredCommits does that for many files at once.
int StageBackup(const LockedPage& page, const std::string& backupPath, NewFile& staged);
int StageReplacement(const LockedPage& page, std::string_view bytes, NewFile& staged);

// Gives the locked page's own file a second name, `backupPath`, in the place
// of whatever stands there (by name, as BackupLockedPage). Only for a page
// whose name gets a new file right after: the old file then lives on as the
// backup, without a copy. Where no second name can be made (another file
// system), a copy is made instead. The caller makes the name durable.
int KeepAsBackup(const LockedPage& page, const std::string& backupPath);

// The same for a file given by name (its links followed as by
// WriteTextFileSafely).
int CopyFileForBackup(const std::string& path, const std::string& backupPath);

}  // namespace trelvik
