#pragma once
// What a run of the operation buttons did, in German: for the main window's
// line under its controls and for the desktop notification.

#include <QString>
#include <cstddef>

#include "batch/batch_run.h"

namespace trelvik::gui {

// The counts as a user reads them.
struct RunCounts {
  std::size_t changed = 0;    // written with a text other than the file's own
  std::size_t unchanged = 0;  // written back as it was, or nothing chosen in the review
  std::size_t skipped = 0;    // skipped at the user's word (skip, or no run without backup)
  std::size_t failed = 0;     // ended with a message: missing, refused, abandoned, not written
  std::size_t begun() const { return changed + unchanged + skipped + failed; }
};

RunCounts CountsOf(const RunSummary& summary);

// Whether the run ended before its last selected file.
bool StoppedEarly(const RunSummary& summary);

// "Letzter Lauf (3 Dateien): 2 geändert, 1 unverändert, 0 übersprungen, 0
// fehlgeschlagen." and, for a run that stopped early, how far it came.
// `selected`: the files selected when the run began.
QString RunSummaryLine(const RunSummary& summary, std::size_t selected);

// The notification's title.
QString RunSummaryTitle(const RunSummary& summary);

}  // namespace trelvik::gui
