#pragma once
// Walks a directory tree and picks the pages in it, in name order, each file
// once. Every directory is opened from its parent's descriptor without
// following a link, and each page is recorded with the identity of the
// directory it was found in: whatever is swapped into the tree while the
// run goes on, the run later opens only directories that the walk saw (see
// PageRef). Symbolic links to files are picked like files (the file layer
// follows them only when they are trusted); links to directories are
// followed only when asked to, and then only when they belong to the user
// or to the owner of the directory they lead to; a link that leads back to
// a directory being walked is reported and skipped. A directory that
// cannot be read, or an entry that cannot be looked at, is reported and the
// walk goes on.

#include <sys/types.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/dir_handle.h"
#include "batch/locked_page.h"

namespace trelvik {

struct WalkOptions {
  bool follow = false;  // follow trusted links to directories
  // Which file names are pages (the filter of the file list or of -r).
  std::function<bool(std::string_view name)> picks;
  // restore: pick the pages whose backup lies in the tree (also when the
  // page itself is gone), instead of the pages themselves.
  bool backupsOf = false;
};

// Something the walk could not do; the run names it and goes on.
struct WalkProblem {
  enum class Kind {
    DirectoryUnreadable,     // `path` could not be read: `error`
    EntryUnreadable,         // `path` could not be looked at: `error`
    DirectoryLoop,           // the link `path` leads back to `other`
    UntrustedDirectoryLink,  // the link `path` belongs to someone else: not followed
    DirectoryReplaced,       // `path` was replaced while the walk looked at it
  } kind;
  std::string path;
  std::string other;
  int error = 0;
};

struct WalkResult {
  std::vector<PageRef> pages;
  std::vector<WalkProblem> problems;
  bool failed = false;  // a directory or an entry could not be read
};

// Files already taken, so that a file named twice or reached by two ways is
// processed once; restore keys by path instead.
struct SeenPages {
  std::set<FileId> files;
  std::set<std::string> paths;
};

// Walks the directory `root` (followed when it is a link itself: the user
// named it) and appends what it picks to `result`.
void WalkTree(const std::string& root, const WalkOptions& options, SeenPages& seen,
              WalkResult& result);

// Whether `name` is one of this program's own files beside a page (a
// backup, the marker of an unfinished rewrite), which no walk picks.
bool IsOwnSideFile(std::string_view name);

}  // namespace trelvik
