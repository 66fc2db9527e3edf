#include "batch/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "batch/read_whole.h"
#include "batch/temp_names.h"

namespace trelvik {
namespace {

// The errno that stands for a refused open of a page.
int ErrorOf(const PageOpenResult& result) {
  switch (result.problem) {
    case PageProblem::None:
      return 0;
    case PageProblem::Missing:
      return ENOENT;
    case PageProblem::Failed:
      return result.error;
    case PageProblem::UntrustedLink:
      return EPERM;
    case PageProblem::NotRegular:
      return EINVAL;
    case PageProblem::Busy:
      return EBUSY;
  }
  return EINVAL;
}

}  // namespace

PathKind InspectPath(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return PathKind::Missing;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  if (S_ISDIR(st.st_mode)) return PathKind::Directory;
  return PathKind::Other;
}

int LoadTextFile(const std::string& path, std::string& bytes) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return errno;
  return ReadWhole(fd.get(), bytes);
}

int LoadPlainFile(const std::string& path, std::string& bytes) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return errno;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  return ReadWhole(fd.get(), bytes);
}

int StageReplacement(const LockedPage& page, std::string_view bytes, NewFile& staged) {
  // A file that its owner may not write is not replaced behind their back.
  if (::faccessat(AT_FDCWD, page.target().c_str(), W_OK, AT_EACCESS) != 0) return errno;
  if (int error = staged.create(DirectoryOf(page.target()))) return error;
  if (int error = staged.takeAttributes(page.fd(), page.status())) return error;
  return staged.write(bytes);
}

int ReplaceLockedPage(const LockedPage& page, std::string_view bytes) {
  NewFile file;
  if (int error = StageReplacement(page, bytes, file)) return error;
  // The data is on disk before the rename, and the rename before we report
  // success: after a crash the file holds the old or the new text.
  if (int error = file.sync()) return error;
  // Never over a file that another program put in the page's place.
  if (int error = page.nameStillLeadsHere()) return error;
  if (int error = file.commit(page.target())) return error;
  return SyncDirectory(DirectoryOf(page.target()));
}

int RewriteLockedPageInPlace(const LockedPage& page, std::string_view bytes,
                             std::string_view original) {
  const std::string& target = page.target();
  UniqueFd fd(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return errno;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (!SameFile(st, page.status())) return EBUSY;
  // Reserve the space first: a full disk then fails before anything changed.
  if (bytes.size() > static_cast<std::size_t>(st.st_size)) {
    int error = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) return error;
  }
  int error = WriteWhole(fd.get(), bytes, true);
  if (error == 0 && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) error = errno;
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  if (error != 0) {
    // Put the old text back as well as we can; the backup holds it too.
    if (WriteWhole(fd.get(), original, true) == 0)
      (void)!::ftruncate(fd.get(), static_cast<off_t>(original.size()));
    (void)::fsync(fd.get());
    return error;
  }
  return fd.reset();
}

int WriteTextFileSafely(const std::string& path, std::string_view bytes) {
  LockedPage page;
  PageOpenResult opened = page.open(path);
  if (opened.problem == PageProblem::Missing) {
    // A new file (also behind a dangling link's name: the link is replaced).
    std::string directory = DirectoryOf(path);
    NewFile file;
    if (int error = file.create(directory)) return error;
    if (int error = file.takeNewFileMode()) return error;
    if (int error = file.write(bytes)) return error;
    if (int error = file.sync()) return error;
    if (int error = file.commit(path)) return error;
    return SyncDirectory(directory);
  }
  if (opened.problem == PageProblem::NotRegular) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
  }
  if (int error = ErrorOf(opened)) return error;
  return ReplaceLockedPage(page, bytes);
}

std::string BackupPathFor(const std::string& path) { return path + ".kesto_backup"; }

int BackupPlaceError(const std::string& backupPath) {
  struct stat there;
  if (::lstat(backupPath.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) return EISDIR;
  if (::faccessat(AT_FDCWD, DirectoryOf(backupPath).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return errno;
  return 0;
}

int StageBackup(const LockedPage& page, const std::string& backupPath, NewFile& staged) {
  if (int error = BackupPlaceError(backupPath)) return error;
  if (int error = staged.create(DirectoryOf(backupPath))) return error;
  if (int error = staged.copyFrom(page.fd(), static_cast<std::size_t>(page.status().st_size)))
    return error;
  return staged.takeBackupAttributes(page.fd(), page.status());
}

int BackupLockedPage(const LockedPage& page, const std::string& backupPath) {
  NewFile file;
  if (int error = StageBackup(page, backupPath, file)) return error;
  // The backup is durable, name included, before the page can change.
  if (int error = file.sync()) return error;
  if (int error = file.commit(backupPath)) return error;
  return SyncDirectory(DirectoryOf(backupPath));
}

int KeepAsBackup(const LockedPage& page, const std::string& backupPath) {
  if (int error = BackupPlaceError(backupPath)) return error;
  const std::string directory = DirectoryOf(backupPath);
  const std::string temp = directory + "/" + NewTempName();
  const std::string self = "/proc/self/fd/" + std::to_string(page.fd());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    // Another file system, or one without hard links: a durable copy.
    return BackupLockedPage(page, backupPath);
  }
  if (::rename(temp.c_str(), backupPath.c_str()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    return error;
  }
  return 0;
}

int CopyFileForBackup(const std::string& path, const std::string& backupPath) {
  LockedPage page;
  if (int error = ErrorOf(page.open(path))) return error;
  return BackupLockedPage(page, backupPath);
}

}  // namespace trelvik
