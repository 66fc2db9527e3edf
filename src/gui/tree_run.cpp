/*
 * Collects the pages below a directory and runs a batch over them. CollectTreePages walks the
 * tree, keeps the files whose names match any mask, and counts the distinct directories that hold
 * them. RunPages then hands each page to the run's processFile in order. A Staged result is
 * replaced by the outcome that the deferCommits callback last recorded before it is tallied.
 */
#include "gui/tree_run.h"

#include <QFile>
#include <set>
#include <string>

#include "app/file_mask.h"
#include "batch/dir_handle.h"
#include "batch/site_messages.h"
#include "batch/tree_walk.h"

namespace trelvik::gui {

TreePages CollectTreePages(const QString& root, const QStringList& masks) {
  std::vector<std::string> patterns;
  // The masks are converted once to std::string, so the picking lambda can compare each name
  // without converting again.
  for (const QString& mask : masks) patterns.push_back(mask.toStdString());
  WalkOptions options;
  options.follow = false;
  options.picks = [&patterns](std::string_view name) {
    return app::MatchesAnyFileMask(name, patterns);
  };
  SeenPages seen;
  WalkResult walked;
  WalkTree(QFile::encodeName(root).toStdString(), options, seen, walked);

  TreePages tree;
  std::set<std::string> directories;
  for (PageRef& page : walked.pages) {
    directories.insert(DirectoryOf(page.path));
    // Pages are moved out of `walked`, which is not read again afterwards.
    tree.pages.push_back(std::move(page));
  }
  tree.directories = directories.size();
  for (const WalkProblem& problem : walked.problems)
    tree.problems << QString::fromStdString(WalkProblemText(problem));
  return tree;
}

RunSummary RunPages(BatchRun& run, const std::vector<PageRef>& pages) {
  RunSummary summary;
  // Each page is put in place at its end, as in a run over the file list.
  FileOutcome committed = FileOutcome::Written;
  run.deferCommits(1, [&](const std::string&, FileOutcome outcome) { committed = outcome; });
  for (const PageRef& page : pages) {
    // An abort request stops the loop before the next page starts; any other state is reset to
    // GoOn before each page.
    if (run.abortState() == AbortState::AbortRun) break;
    run.setAbortState(AbortState::GoOn);
    FileOutcome outcome = run.processFile(page);
    // `committed` starts as Written and holds whatever outcome the commit callback stored last.
    if (outcome == FileOutcome::Staged) outcome = committed;
    Tally(summary, outcome);
    // A Written page whose text stayed the same also counts as unchanged.
    if (outcome == FileOutcome::Written && run.lastFileKeptItsText()) ++summary.unchanged;
  }
  run.flushCommits();
  // Commits are flushed even after an abort; only then is the summary marked Aborted.
  if (run.abortState() == AbortState::AbortRun) summary.end = RunEnd::Aborted;
  return summary;
}

}  // namespace trelvik::gui
