/*
 * Restores one page from the backup beside it. RestorePage opens the page's directory and checks
 * what stands at the backup's name without following links, before anything else is touched. It
 * then locks the page and reads both the backup and the page. If the page is gone,
 * RestoreMissingPage builds it anew from the backup. An interrupted rewrite, or a write way of
 * ThroughInode, rewrites the page through its inode. In every other case a replacement is staged
 * and queued in `commits`, which keeps holding the lock.
 */
#include "batch/restore_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/inode_rewrite.h"
#include "batch/text_file.h"
#include "batch/write_way.h"

namespace trelvik {
namespace {

RestoreResult Result(RestoreStatus status, int error = 0) { return {status, error}; }

// The backup's mode and times on the file open at `fd`.
int TakeBackupStamp(int fd, const struct stat& backup) {
  // Masking with 07777 keeps the permission bits, setuid, setgid and sticky, and drops the
  // file-type bits of st_mode.
  if (::fchmod(fd, backup.st_mode & 07777) != 0) return errno;
  // futimens takes access time first and modification time second, so the backup's own times are
  // copied in that order.
  const timespec times[2] = {backup.st_atim, backup.st_mtim};
  if (::futimens(fd, times) != 0) return errno;
  return 0;
}

// Looks at what stands at the backup's name without following it.
RestoreResult LookAtBackup(const DirHandle& dir, const std::string& backupName) {
  struct stat st;
  // AT_SYMLINK_NOFOLLOW lets a link standing at the backup's name be reported as BackupIsLink
  // instead of being followed.
  if (::fstatat(dir.fd(), backupName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return Result(RestoreStatus::BackupMissing);
    return Result(RestoreStatus::BackupUnreadable, errno);
  }
  if (S_ISLNK(st.st_mode)) return Result(RestoreStatus::BackupIsLink);
  if (!S_ISREG(st.st_mode)) return Result(RestoreStatus::BackupNotAFile);
  // Staged here only means the look found a plain file, so the caller goes on.
  return Result(RestoreStatus::Staged);
}

RestoreResult ReadBackup(const DirHandle& dir, const std::string& backupName, std::string& bytes,
                         struct stat& st) {
  // Read without following a link put in its place since the look.
  if (int error = LoadPlainFileAt(dir, backupName, bytes, st)) {
    // ELOOP from the read means a link stood at the name, as in LookAtBackup.
    if (error == ELOOP) return Result(RestoreStatus::BackupIsLink);
    if (error == EINVAL || error == EISDIR) return Result(RestoreStatus::BackupNotAFile);
    return Result(RestoreStatus::BackupUnreadable, error);
  }
  return Result(RestoreStatus::Staged);
}

// A page that no longer exists is made anew from its backup.
RestoreResult RestoreMissingPage(const SharedDir& dir, const std::string& name, bool dryRun) {
  std::string bytes;
  struct stat st;
  if (RestoreResult r = ReadBackup(*dir, BackupNameFor(name), bytes, st);
      r.status != RestoreStatus::Staged)
    return r;
  // The dry run answers only after the backup was read, so an unreadable or missing backup is
  // still reported as such.
  if (dryRun) return Result(RestoreStatus::WouldRestore);
  NewFile file;
  // Each step runs only while the earlier ones succeeded, and the first error is the one returned.
  // The text and stamp are written and synced before commit gives the file its name, and the
  // directory is synced after that.
  int error = file.create(dir);
  if (error == 0) error = file.write(bytes);
  if (error == 0) error = TakeBackupStamp(file.fd(), st);
  if (error == 0) error = file.sync();
  if (error == 0) error = file.commit(name);
  if (error == 0) error = SyncDirectory(*dir);
  return error == 0 ? Result(RestoreStatus::Restored) : Result(RestoreStatus::Failed, error);
}

}  // namespace

RestoreResult RestorePage(const PageRef& ref, bool dryRun, DeferredCommits& commits) {
  SharedDir dir;
  // A directory that no longer exists means there can be no backup either, so it is reported as
  // BackupMissing.
  if (int error = OpenDirectory(DirectoryOf(ref.path), ref.directory, dir))
    return Result(error == ENOENT ? RestoreStatus::BackupMissing : RestoreStatus::Failed, error);
  const std::string name = NameOf(ref.path);
  const std::string backupName = BackupNameFor(name);
  if (RestoreResult r = LookAtBackup(*dir, backupName); r.status != RestoreStatus::Staged) return r;

  // The page's lock first: what we read of the backup and the page then
  // stays so until the backup's text is in place.
  StagedPage staged;
  LockedPage& page = staged.page;
  PageOpenResult opened = page.open(ref);
  switch (opened.problem) {
    case PageProblem::None:
      break;
    case PageProblem::Missing:
      return RestoreMissingPage(dir, name, dryRun);
    case PageProblem::NotRegular:
      return Result(RestoreStatus::TargetNotAFile);
    case PageProblem::Failed:
      if (opened.error == EISDIR) return Result(RestoreStatus::TargetNotAFile);
      return Result(RestoreStatus::Failed, opened.error);
    case PageProblem::UntrustedLink:
      return Result(RestoreStatus::Failed, EPERM);
    case PageProblem::Busy:
      return Result(RestoreStatus::Failed, EBUSY);
    case PageProblem::Replaced:
      return Result(RestoreStatus::Failed, kDirectoryReplaced);
  }
  std::string bytes, current;
  struct stat backup;
  if (RestoreResult r = ReadBackup(*page.entryDir(), backupName, bytes, backup);
      r.status != RestoreStatus::Staged)
    return r;
  if (int error = page.read(current)) return Result(RestoreStatus::Failed, error);
  const bool unfinished = HasUnfinishedMarker(*page.entryDir(), page.entryName());
  // With the unfinished marker present, an equal text is still rewritten.
  if (current == bytes && !unfinished) return Result(RestoreStatus::AlreadyRestored);
  if (dryRun) return Result(RestoreStatus::WouldRestore);

  // An interrupted rewrite must be finished through the same inode, whatever way ChooseWriteWay
  // would pick.
  if (unfinished || ChooseWriteWay(page, true) == WriteWay::ThroughInode) {
    const int error = RewriteThroughInode(page, bytes, current);
    // The stamp as far as we may set it: the text is what counts.
    if (error == 0) (void)TakeBackupStamp(page.fd(), backup);
    return error == 0 ? Result(RestoreStatus::Restored) : Result(RestoreStatus::Failed, error);
  }
  if (int error = StageReplacement(page, bytes, staged.text))
    return Result(RestoreStatus::Failed, error);
  if (int error = TakeBackupStamp(staged.text.fd(), backup))
    return Result(RestoreStatus::Failed, error);
  // The staged page keeps its lock inside `commits`, so its result stays Staged until the queue is
  // flushed.
  staged.path = ref.path;
  staged.hasText = true;
  commits.add(std::move(staged));
  return Result(RestoreStatus::Staged);
}

}  // namespace trelvik
