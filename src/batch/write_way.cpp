#include "batch/write_way.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "batch/new_file.h"
#include "batch/text_file.h"

namespace trelvik {
namespace {

// Whether the page's backup name is a second name of the page itself (what
// a run that ended between the backup's link and the rename leaves).
bool BackupIsAnotherName(const LockedPage& page) {
  struct stat backup;
  return ::fstatat(page.entryDir()->fd(), BackupNameFor(page.entryName()).c_str(), &backup,
                   AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(backup, page.status());
}

}  // namespace

bool ReplacementKeepsAccess(const LockedPage& page) {
  const struct stat& st = page.status();
  uid_t uid;
  gid_t gid;
  PredictReplacementOwner(st, page.pageDir()->status(), uid, gid);
  if (uid == st.st_uid && gid == st.st_gid) return true;
  // The group's members lose what the group bits gave them unless everyone
  // may do it anyway.
  const mode_t groupBits = (st.st_mode >> 3) & 07, otherBits = st.st_mode & 07;
  if (gid != st.st_gid && (groupBits & ~otherBits) != 0) return false;
  return OwnerKeepsAccess(st, uid, gid, page.fd());
}

WriteWay ChooseWriteWay(const LockedPage& page, bool backup) {
  // A run that ended between giving the old file its backup's name and
  // renaming the new one over the page leaves the page with its backup as
  // its second name: that name is no other name of the page's own, and the
  // backup already holds the page's text.
  nlink_t names = page.status().st_nlink;
  if (names == 2 && BackupIsAnotherName(page)) names = 1;
  const bool severalNames = names > 1;
  if (severalNames && backup) return WriteWay::ThroughInode;
  if (ReplacementKeepsAccess(page))
    return severalNames ? WriteWay::ThisNameOnly : WriteWay::ReplaceByName;
  return backup ? WriteWay::ThroughInode : WriteWay::Refused;
}

}  // namespace trelvik
