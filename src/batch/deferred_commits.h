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
  bool empty() const { return staged_.empty(); }
  std::size_t size() const { return staged_.size(); }
  void add(StagedPage staged) { staged_.push_back(std::move(staged)); }

  // Commits everything staged, in the order above. `done` is called for
  // each page after its lock is released, with the result.
  template <class Done>
  void flush(Done&& done) {
    std::vector<CommitResult> results = flushAll();
    for (const CommitResult& r : results) done(r);
  }

 private:
  std::vector<CommitResult> flushAll();

  std::vector<StagedPage> staged_;
};

}  // namespace trelvik
