#pragma once
// The ways a new text reaches a page, chosen once per page before its step
// runs, so that the rest of the page's work follows one of them:
//
//   ReplaceByName  a new file is written beside the page and renamed over
//                  it; the old file becomes the backup (a second name, no
//                  copy). The usual way: a crash leaves the old or the new
//                  (or, between the two names, the old under both: the next
//                  run counts the backup as no name of the page's own).
//   ThroughInode   the page keeps its inode: a page with several names, or
//                  one whose owner or group would lose access to a new file
//                  made by this user. A durable backup copy first, then the
//                  marked rewrite of inode_rewrite.h.
//   ThisNameOnly   a page with several names and no backup: only the given
//                  name gets the new file, and the run says so.
//   Refused        the owner or group would lose access and, without a
//                  backup, a rewrite in place could tear the only copy.

#include "batch/locked_page.h"

namespace trelvik {

enum class WriteWay { ReplaceByName, ThroughInode, ThisNameOnly, Refused };

WriteWay ChooseWriteWay(const LockedPage& page, bool backup);

// Whether a new file made by this user in the page's place keeps every
// access that the page's owner and group have (see NewFile::takeAttributes).
bool ReplacementKeepsAccess(const LockedPage& page);

}  // namespace trelvik
