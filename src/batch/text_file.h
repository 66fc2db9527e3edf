#pragma once
// Reading and writing the processed files, byte-exact: a file is loaded as it
// is on disk (no line-break or encoding change) and written back through a
// new file in the same directory that is made durable and then renamed over
// it, so that a crash or a full disk never leaves a half-written or empty
// file. Every step is made relative to the page's directory handle (see
// LockedPage). Errors are errno values or the ReplaceError codes;
// messages.h turns them into German texts.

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

// Reads the regular file `name` in `dir` itself, never through a symbolic
// link (ELOOP) and never from a FIFO, socket or device (EINVAL): for
// backups, which this program always writes as plain files. `st` gets its
// status.
int LoadPlainFileAt(const DirHandle& dir, const std::string& name, std::string& bytes,
                    struct stat& st);

// Replaces the content of the file at `path` by `bytes`, keeping its owner,
// group, permission bits and extended attributes (see NewFile). A trusted
// symbolic link stays a link and its target is rewritten; an untrusted one is
// refused with EPERM. A file that its owner may not write is refused. On any
// failure the file is left as it was and the errno (or a ReplaceError) is
// returned, 0 on success.
int WriteTextFileSafely(const std::string& path, std::string_view bytes);

// The same for a page that is open and locked; nothing is resolved again.
// A page changed by another program since it was read is left as it is
// (kChangedMeanwhile).
int ReplaceLockedPage(const LockedPage& page, std::string_view bytes);

// The backup of a file: its name with ".kesto_backup" appended, beside it.
inline constexpr std::string_view kBackupSuffix = ".kesto_backup";
std::string BackupPathFor(const std::string& path);
std::string BackupNameFor(const std::string& name);

// Copies the locked page to its backup beside the page's entry and makes the
// copy durable. Whatever stands at the backup's name (an older backup, a
// symbolic link, a FIFO) is replaced by name and never written through; a
// directory there fails with EISDIR. Returns 0 or the errno; on failure what
// stood there stays.
int BackupLockedPage(const LockedPage& page);

// Why no backup can be made for the page, as far as can be told before
// making it: EISDIR for a directory at its name, the errno of a directory
// that we may not write; else 0.
int BackupPlaceError(const LockedPage& page);

// The first half of BackupLockedPage and ReplaceLockedPage: the new file is
// written beside the target but neither made durable nor given its name;
// DeferredCommits does that for many files at once.
int StageBackup(const LockedPage& page, NewFile& staged);
int StageReplacement(const LockedPage& page, std::string_view bytes, NewFile& staged);
// The part of StageReplacement before the first byte: the empty new file
// beside the page, with the page's owner, group and permissions.
int StartReplacement(const LockedPage& page, NewFile& staged);

// Gives the locked page's own file a second name, its backup's, in the place
// of whatever stands there (by name, as BackupLockedPage). Only for a page
// whose name gets a new file right after: the old file then lives on as the
// backup, without a copy. Where no second name can be made (another file
// system, a page that the kernel does not let us link), a durable copy is
// made instead. The caller makes the name durable.
int KeepAsBackup(const LockedPage& page);

}  // namespace trelvik
