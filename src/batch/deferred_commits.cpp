#include "batch/deferred_commits.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>

#include "batch/text_file.h"

namespace trelvik {
namespace {

// Makes everything written on the file systems of the staged pages durable.
// Returns false when a file system reports a write error, so that the caller
// falls back to syncing file by file and learns which file failed.
bool SyncFileSystems(const std::vector<StagedPage>& staged) {
  std::set<dev_t> synced;
  bool ok = true;
  for (const StagedPage& s : staged)
    if (synced.insert(s.page.status().st_dev).second && ::syncfs(s.page.fd()) != 0) ok = false;
  return ok;
}

void SyncDirectories(const std::vector<const DirHandle*>& dirs) {
  std::set<FileId> synced;
  for (const DirHandle* d : dirs)
    if (synced.insert(IdOf(d->status())).second) (void)SyncDirectory(*d);
}

}  // namespace

// A handful of files are synced one by one: a file system sync would also
// wait for whatever else is being written on the disk.
constexpr std::size_t kSyncEachUpTo = 4;

DeferredCommits::~DeferredCommits() {
  for (auto& flight : inFlight_) flight.wait();
}

bool DeferredCommits::oldestFlightLanded() const {
  return inFlight_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::vector<CommitResult> DeferredCommits::takeOldestFlight() {
  std::vector<CommitResult> results = inFlight_.front().get();
  inFlight_.pop_front();
  return results;
}

void DeferredCommits::startFlight() {
  if (staged_.empty()) return;
  inFlight_.push_back(std::async(
      std::launch::async, [batch = std::move(staged_)]() mutable { return CommitBatch(batch); }));
  staged_.clear();
}

std::vector<CommitResult> DeferredCommits::CommitBatch(std::vector<StagedPage>& staged) {
  const bool syncEach = staged.size() <= kSyncEachUpTo;
  std::vector<CommitResult> results(staged.size());
  std::vector<NewFile> copies(staged.size());
  for (std::size_t i = 0; i < staged.size(); ++i) {
    StagedPage& s = staged[i];
    results[i].path = s.path;
    results[i].hadText = s.hasText;
    // A page that keeps its text gets a copy as its backup.
    if (s.backup && !s.hasText) results[i].backupError = StageBackup(s.page, copies[i]);
  }
  // 1. The data of every new file on disk.
  if (syncEach || !SyncFileSystems(staged)) {
    for (std::size_t i = 0; i < staged.size(); ++i) {
      if (copies[i].fd() >= 0 && results[i].backupError == 0)
        results[i].backupError = copies[i].sync();
      if (staged[i].hasText) results[i].textError = staged[i].text.sync();
    }
  }
  // 2. The backups under their names, durably. A page that another program
  // changed since it was read keeps what that program wrote, and its old
  // backup.
  std::vector<const DirHandle*> renamed;
  for (std::size_t i = 0; i < staged.size(); ++i) {
    StagedPage& s = staged[i];
    // (A file saved over the page by name leaves the old file unchanged
    // behind its new name: that one still becomes the backup.)
    if (s.hasText && results[i].textError == 0) results[i].textError = s.page.nameStillLeadsHere();
    if (s.hasText && results[i].textError == 0) results[i].textError = s.page.unchangedSinceRead();
    if (!s.backup || results[i].backupError != 0) continue;
    if (results[i].textError != 0 && results[i].textError != kFileReplaced) continue;
    results[i].backupError =
        s.hasText ? KeepAsBackup(s.page) : copies[i].commit(BackupNameFor(s.page.entryName()));
    if (results[i].backupError == 0) renamed.push_back(s.page.entryDir().get());
  }
  if (!renamed.empty() && (syncEach || !SyncFileSystems(staged))) SyncDirectories(renamed);
  // 3. The new texts under their names, durably.
  renamed.clear();
  for (std::size_t i = 0; i < staged.size(); ++i) {
    StagedPage& s = staged[i];
    if (!s.hasText || results[i].textError != 0) continue;
    // Without its backup a page is not replaced (the command line skips it).
    if (results[i].backupError != 0) continue;
    // Never over a file that another program put in the page's place, nor
    // over a text that it changed meanwhile (our own backup link changed
    // the page's ctime: not compared).
    results[i].textError = s.page.nameStillLeadsHere();
    if (results[i].textError == 0) results[i].textError = s.page.unchangedSinceRead(s.backup);
    if (results[i].textError != 0) continue;
    results[i].textError = s.text.commit(s.page.pageName());
    if (results[i].textError != 0) continue;
    renamed.push_back(s.page.pageDir().get());
    if (const std::optional<struct stat>& status = s.text.finalStatus()) {
      results[i].done = *status;
      results[i].doneKnown = true;
    } else {
      results[i].doneKnown = ::fstatat(s.page.pageDir()->fd(), s.page.pageName().c_str(),
                                       &results[i].done, AT_SYMLINK_NOFOLLOW) == 0;
    }
  }
  if (!renamed.empty() && (syncEach || !SyncFileSystems(staged))) SyncDirectories(renamed);
  staged.clear();  // ends the locks
  return results;
}

}  // namespace trelvik
