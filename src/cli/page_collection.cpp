#include "cli/page_collection.h"

#include <sys/stat.h>

#include <optional>
#include <set>
#include <string>

#include "batch/messages.h"
#include "batch/site_messages.h"
#include "batch/text_file.h"
#include "batch/tree_walk.h"
#include "cli/cli_messages.h"
#include "cli/file_filter.h"
#include "cli/file_looks.h"
#include "cli/site_messages.h"

namespace trelvik::cli {
namespace {

void SetUsageError(Command& c, std::string text) {
  c.action = Command::Action::UsageError;
  c.usageError = std::move(text);
}

class Collector {
 public:
  explicit Collector(Command& c) : c_(c) {
    options_.follow = c.follow;
    const std::vector<std::string>& masks = c.filterMasks;
    options_.picks = [&masks](std::string_view name) { return FilterPicks(name, masks); };
    options_.backupsOf = c.operation == CliOperation::Restore;
  }

  void walk(const std::string& root) {
    WalkResult walked;
    WalkTree(root, options_, seen_, walked);
    for (PageRef& page : walked.pages) add(std::move(page));
    for (const WalkProblem& p : walked.problems) c_.walkProblems.push_back(WalkProblemText(p));
    c_.walkFailed = c_.walkFailed || walked.failed;
  }

  // A named page, with the identity of its directory as it is now: a
  // directory swapped in before its turn is noticed.
  void addNamed(const std::string& path) {
    PageRef page{path};
    page.directory = directoryId(DirectoryOf(path));
    add(std::move(page));
  }

  // The identity of the directory at `path`, looked at once for a run of
  // pages named in the same directory.
  std::optional<FileId> directoryId(const std::string& path) {
    if (path != lastDirectory_) {
      struct stat dir;
      lastDirectoryId_.reset();
      if (::stat(path.c_str(), &dir) == 0) lastDirectoryId_ = IdOf(dir);
      lastDirectory_ = path;
    }
    return lastDirectoryId_;
  }

  bool seenFile(const struct stat& st) { return !seen_.files.insert(IdOf(st)).second; }
  bool seenPath(const std::string& path) { return !seen_.paths.insert(path).second; }

  void add(PageRef page) {
    c_.files.push_back(page.path);
    c_.pages.push_back(std::move(page));
  }

 private:
  Command& c_;
  WalkOptions options_;
  SeenPages seen_;
  std::string lastDirectory_;
  std::optional<FileId> lastDirectoryId_;
};

// restore: each named file, or with -r the files whose backups lie in the
// named directories. A backup named itself stands for its file.
void CollectRestorePages(Command& c) {
  Collector collect(c);
  for (std::string file : c.named) {
    if (file == "-") return SetUsageError(c, RestoreStdinHint());
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      if (!c.recursive) return SetUsageError(c, DirectoryHint(file));
      collect.walk(file);
      continue;
    }
    if (file.size() > kBackupSuffix.size() && file.ends_with(kBackupSuffix))
      file.resize(file.size() - kBackupSuffix.size());
    if (!collect.seenPath(file)) collect.addNamed(file);
  }
}

}  // namespace

void CollectPages(Command& c) {
  if (c.action != Command::Action::Run) return;
  if (c.operation == CliOperation::Restore) return CollectRestorePages(c);
  // One look at every file: directories and other non-files are refused, and
  // a file named twice (under any name) is processed once, so that parallel
  // workers never share a file and every -j gives the same result. Without a
  // backup, a second name of a file gets its own turn: the first name's new
  // text reaches only that name.
  Collector collect(c);
  const std::vector<FileLook> looks = LookAtFiles(c.named, c.jobs);
  const bool everyName = !c.options.backup;
  bool stdinSeen = false;
  for (std::size_t i = 0; i < c.named.size(); ++i) {
    const std::string& file = c.named[i];
    if (file == "-") {
      if (stdinSeen) return SetUsageError(c, StdinTwiceHint());
      stdinSeen = true;
      collect.add(PageRef{file});
      continue;
    }
    if (!looks[i].found) {
      collect.addNamed(file);  // missing: the frame says so at its turn
      continue;
    }
    const struct stat& st = looks[i].st;
    if (S_ISDIR(st.st_mode) && c.recursive) {
      collect.walk(file);
      continue;
    }
    if (S_ISDIR(st.st_mode)) return SetUsageError(c, DirectoryHint(file));
    // A FIFO, socket or device is the frame's refusal at its turn (without
    // being opened for reading), like a missing file: the others are done.
    const bool newFile = !collect.seenFile(st);
    const bool newPath = everyName && !collect.seenPath(file);
    if (newFile || newPath) collect.addNamed(file);
  }
}

}  // namespace trelvik::cli
