#pragma once
// Reading and writing the processed files, byte-exact: a file is loaded as it
// is on disk (no line-break or encoding change) and written back through a
// temporary file in the same directory that is renamed over it, so that a
// crash or a full disk never leaves a half-written or empty file.
// Errors are errno values; messages.h turns them into German texts.

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

namespace trelvik {

enum class PathKind { Missing, File, Directory, Other };

// What lies at `path`, following symbolic links (a dangling link is Missing).
PathKind InspectPath(const std::string& path);

// Reads the whole file into `bytes`. Returns 0 or the errno of the failure.
int LoadTextFile(const std::string& path, std::string& bytes);

// A write failure injected by tests: the write fails with `error` once
// `afterBytes` bytes of the new content have been written.
struct WriteFault {
  std::size_t afterBytes = 0;
  int error = ENOSPC;
};

// Replaces the content of the file at `path` by `bytes`: temporary file in the
// file's directory, write, fsync, rename over the file. The file keeps its
// permission bits (and its owner where allowed); a symbolic link stays a link
// and its target is rewritten. On any failure the temporary file is removed,
// the file is left as it was, and the errno is returned (0 on success).
int WriteTextFileSafely(const std::string& path, std::string_view bytes,
                        const WriteFault* fault = nullptr);

// The backup of a file: its full path with ".kesto_backup" appended.
std::string BackupPathFor(const std::string& path);

// Copies the file at `path` to `backupPath`, replacing an older backup.
// Returns 0 or the errno of the failure; the old backup stays on failure.
int CopyFileForBackup(const std::string& path, const std::string& backupPath,
                      const WriteFault* fault = nullptr);

}  // namespace trelvik
