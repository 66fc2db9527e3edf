#pragma once
// Walks the directories named with -r and picks the files that the filter
// takes, in name order, each file once. Symbolic links to files are picked
// like files (the file layer rewrites the file they lead to); links to
// directories are followed only with --follow, and a link that leads back
// to a directory being walked is reported and skipped. A directory that
// cannot be read, or an entry that cannot be looked at, is reported and the
// walk goes on.

#include <sys/types.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace trelvik::cli {

struct WalkOptions {
  bool follow = false;             // --follow
  std::vector<std::string> masks;  // the filter's patterns
  // restore: pick the files whose backup lies in the tree (also when the
  // file itself is gone), instead of the files themselves.
  bool backupsOf = false;
};

struct WalkResult {
  std::vector<std::string> files;
  std::vector<std::string> problems;  // German lines
  bool failed = false;                // a directory or an entry could not be read
};

// Files already taken, by device and inode, so that a file named twice or
// reached by two ways is processed once; restore keys by path instead.
using SeenFiles = std::set<std::pair<dev_t, ino_t>>;

// Walks the directory `root` (followed when it is a link itself) and appends
// what it picks to `result`.
void WalkTree(const std::string& root, const WalkOptions& options, SeenFiles& seen,
              std::set<std::string>& seenPaths, WalkResult& result);

}  // namespace trelvik::cli
