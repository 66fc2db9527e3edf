#pragma once
// Puts a page's backup back, with the same care as a run: the page's
// directory is the one the walk saw, the page is locked before its backup is
// read (so that a run over the page either finishes before or starts after),
// the backup is read only when it is a plain file of its own, and the text
// is put in place by a new file and a rename, or through the page's own
// inode where the page has several names (every name gets the old text
// back) or where a rewrite in place was interrupted. The page gets the
// backup's permission bits and modification time.

#include <string>

#include "batch/deferred_commits.h"
#include "batch/locked_page.h"

namespace trelvik {

enum class RestoreStatus {
  Staged,            // waits in the queue; reported when the queue is put in place
  Restored,          // in place already (a new file, or rewritten through its inode)
  AlreadyRestored,   // the page holds the backup's text already
  WouldRestore,      // a dry run: it would be restored
  BackupMissing,     // no backup at its name
  BackupIsLink,      // a symbolic link stands at the backup's name: not used
  BackupNotAFile,    // something other than a plain file stands there
  BackupUnreadable,  // the backup could not be read: `error`
  TargetNotAFile,    // a directory or special file stands at the page's name
  Failed,            // the page could not be written: `error`
};

struct RestoreResult {
  RestoreStatus status = RestoreStatus::Failed;
  int error = 0;
};

// Restores the page `ref` from its backup. A page put in `commits` keeps its
// lock until the queue is flushed.
RestoreResult RestorePage(const PageRef& ref, bool dryRun, DeferredCommits& commits);

}  // namespace trelvik
