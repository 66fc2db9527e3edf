#pragma once
// Puts the new files of pages in place with a few syncs instead of several
// per page. Each staged page keeps its lock until its new text has its name.
// Flushing makes every new text durable (one sync per file system for a
// batch), then gives the backups their names and syncs, then the texts, and
// syncs again: no page is replaced before its backup and its new text are on
// disk, and a crash at any moment leaves each page old or new.
//
// The backup of a page that gets a new text is the page's old file itself:
// a second name for the locked file, made just before the new text takes the
// page's name, so the old text needs neither a copy nor a sync. A page that
// keeps its text gets a copy, so that later edits of the page in place never
// reach its backup. A page that another program changed since it was read
// gets neither: its new content is that program's.

#include <cstddef>
#include <deque>
#include <future>
#include <string>
#include <vector>

#include "batch/locked_page.h"
#include "batch/new_file.h"

namespace trelvik {

// One page whose new files wait for their names.
struct StagedPage {
  std::string path;  // as the user named it
  LockedPage page;
  bool backup = false;  // a backup is wanted
  NewFile text;         // valid when a new text waits
  bool hasText = false;
};

// How one staged page ended.
struct CommitResult {
  std::string path;
  bool hadText = false;
  int backupError = 0;  // the backup could not be put in place: text not written
  int textError = 0;    // the new text could not be put in place
  bool doneKnown = false;
  struct stat done {};  // the page's new file, once in place
};

class DeferredCommits {
 public:
  DeferredCommits() = default;
  ~DeferredCommits();  // waits for the batches in flight
  DeferredCommits(const DeferredCommits&) = delete;
  DeferredCommits& operator=(const DeferredCommits&) = delete;

  // Whether nothing is staged or in flight.
  bool empty() const { return staged_.empty() && inFlight_.empty(); }
  // The pages staged since the last flush.
  std::size_t size() const { return staged_.size(); }
  void add(StagedPage staged) { staged_.push_back(std::move(staged)); }

  // Commits everything staged, in the order above, and waits for it and for
  // the batches in flight. `done` is called for each page after its lock is
  // released, with the result, in the order the pages were staged.
  template <class Done>
  void flush(Done&& done) {
    while (!inFlight_.empty())
      for (const CommitResult& r : takeOldestFlight()) done(r);
    for (const CommitResult& r : CommitBatch(staged_)) done(r);
  }

  // Commits everything staged on a thread of its own, so that the caller
  // prepares the next batch while this one waits for the disk; several
  // batches in flight wait for the disk together. With `maxInFlight`
  // batches in flight already, the oldest is waited for first. `done` is
  // called here for the pages of every batch that is in place by now, and
  // for this batch's at a later flush.
  template <class Done>
  void flushInBackground(Done&& done, std::size_t maxInFlight) {
    while (!inFlight_.empty() && (inFlight_.size() >= maxInFlight || oldestFlightLanded()))
      for (const CommitResult& r : takeOldestFlight()) done(r);
    startFlight();
  }

  // Commits `staged` and empties it (which ends the locks).
  static std::vector<CommitResult> CommitBatch(std::vector<StagedPage>& staged);

 private:
  bool oldestFlightLanded() const;
  std::vector<CommitResult> takeOldestFlight();
  void startFlight();

  std::vector<StagedPage> staged_;
  std::deque<std::future<std::vector<CommitResult>>> inFlight_;
};

}  // namespace trelvik
