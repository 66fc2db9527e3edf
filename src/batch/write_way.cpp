#include "batch/write_way.h"

#include "batch/new_file.h"

namespace trelvik {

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
  const bool severalNames = page.status().st_nlink > 1;
  if (severalNames && backup) return WriteWay::ThroughInode;
  if (ReplacementKeepsAccess(page))
    return severalNames ? WriteWay::ThisNameOnly : WriteWay::ReplaceByName;
  return backup ? WriteWay::ThroughInode : WriteWay::Refused;
}

}  // namespace trelvik
