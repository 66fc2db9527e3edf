#pragma once
// A run over a whole directory tree from the directory list's context menu:
// the pages below the chosen directory that the file list's filter picks,
// walked the way trelvik-cli -r walks them (links to directories are not
// followed), then each page through the engine's frame in turn.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "batch/batch_run.h"
#include "batch/locked_page.h"

namespace trelvik::gui {

// What the walk found below a directory.
struct TreePages {
  std::vector<PageRef> pages;
  QStringList problems;         // the walk's problems, one German line each
  std::size_t directories = 0;  // how many directories hold the pages
};

// Walks `root` and everything below it, picking the files whose names
// match one of `masks` (as the file list matches them).
TreePages CollectTreePages(const QString& root, const QStringList& masks);

// The frame of `run` over `pages`, one after the other, as a click runs it
// over the file list, except that a page that cannot be read or written is
// told and the run goes on with the next. Ends early only at the abort
// command. `run` was made with the operation to run (the restructuring
// button's hand-over to space removal already done).
RunSummary RunPages(BatchRun& run, const std::vector<PageRef>& pages);

}  // namespace trelvik::gui
