#include "batch/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    case PageProblem::Replaced:
      return kDirectoryReplaced;
  }
  return EINVAL;
}

int WriteNewFile(const std::string& path, std::string_view bytes) {
  SharedDir dir;
  if (int error = OpenDirectory(DirectoryOf(path), std::nullopt, dir)) return error;
  NewFile file;
  if (int error = file.create(dir)) return error;
  if (int error = file.takeNewFileMode()) return error;
  if (int error = file.write(bytes)) return error;
  if (int error = file.sync()) return error;
  if (int error = file.commit(NameOf(path))) return error;
  return SyncDirectory(*dir);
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

int LoadPlainFileAt(const DirHandle& dir, const std::string& name, std::string& bytes,
                    struct stat& st) {
  UniqueFd fd(
      ::openat(dir.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return errno;
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  return ReadWhole(fd.get(), bytes);
}

int StartReplacement(const LockedPage& page, NewFile& staged) {
  // A file that its owner may not write is not replaced behind their back.
  if (::faccessat(page.pageDir()->fd(), page.pageName().c_str(), W_OK,
                  AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
    return errno;
  if (int error = staged.create(page.pageDir(), page.status().st_mode)) return error;
  return staged.takeAttributes(page.fd(), page.status());
}

int StageReplacement(const LockedPage& page, std::string_view bytes, NewFile& staged) {
  if (int error = StartReplacement(page, staged)) return error;
  return staged.write(bytes);
}

int ReplaceLockedPage(const LockedPage& page, std::string_view bytes) {
  NewFile file;
  if (int error = StageReplacement(page, bytes, file)) return error;
  // The data is on disk before the rename, and the rename before we report
  // success: after a crash the file holds the old or the new text.
  if (int error = file.sync()) return error;
  // Never over a file that another program put in the page's place, nor
  // over a text that another program changed since we read it.
  if (int error = page.nameStillLeadsHere()) return error;
  if (int error = page.unchangedSinceRead()) return error;
  if (int error = file.commit(page.pageName())) return error;
  return SyncDirectory(*page.pageDir());
}

int WriteTextFileSafely(const std::string& path, std::string_view bytes) {
  LockedPage page;
  PageOpenResult opened = page.open(path);
  // A new file (also behind a dangling link's name: the link is replaced).
  if (opened.problem == PageProblem::Missing) return WriteNewFile(path, bytes);
  if (int error = ErrorOf(opened)) return error;
  std::string unused;
  if (int error = page.read(unused)) return error;
  return ReplaceLockedPage(page, bytes);
}

std::string BackupPathFor(const std::string& path) { return path + std::string(kBackupSuffix); }
std::string BackupNameFor(const std::string& name) { return name + std::string(kBackupSuffix); }

int BackupPlaceError(const LockedPage& page) {
  const DirHandle& dir = *page.entryDir();
  struct stat there;
  if (::fstatat(dir.fd(), BackupNameFor(page.entryName()).c_str(), &there, AT_SYMLINK_NOFOLLOW) ==
          0 &&
      S_ISDIR(there.st_mode))
    return EISDIR;
  if (::faccessat(dir.fd(), ".", W_OK | X_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

int StageBackup(const LockedPage& page, NewFile& staged) {
  if (int error = BackupPlaceError(page)) return error;
  if (int error = staged.create(page.entryDir())) return error;
  if (int error = staged.copyFrom(page.fd(), static_cast<std::size_t>(page.status().st_size)))
    return error;
  return staged.takeBackupAttributes(page.fd(), page.status());
}

int BackupLockedPage(const LockedPage& page) {
  NewFile file;
  if (int error = StageBackup(page, file)) return error;
  // The backup is durable, name included, before the page can change.
  if (int error = file.sync()) return error;
  if (int error = file.commit(BackupNameFor(page.entryName()))) return error;
  return SyncDirectory(*page.entryDir());
}

int KeepAsBackup(const LockedPage& page) {
  const DirHandle& dir = *page.entryDir();
  const std::string backup = BackupNameFor(page.entryName());
  // The page's file takes the backup's name directly, the old backup gone
  // first where there is one: no temporary name that a kill could leave
  // behind as a further link to the page. Until the link is made, the page
  // itself still holds the text that the backup is to hold. (A directory at
  // the name fails the unlink with EISDIR.)
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int error = LinkOpenFile(page.fd(), dir, backup);
    if (error == 0) return 0;
    if (error != EEXIST) break;
    if (::unlinkat(dir.fd(), backup.c_str(), 0) != 0 && errno != ENOENT) return errno;
  }
  // Another file system, one without hard links, a page that we may not
  // link, or a directory we may not write (the copy names the reason): a
  // durable copy.
  return BackupLockedPage(page);
}

}  // namespace trelvik
