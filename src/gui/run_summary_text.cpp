/*
 * Turns a batch run's RunSummary into what the user reads: four counts, one summary line and the
 * notification's title. CountsOf folds the summary's outcome fields into the four RunCounts
 * groups. RunSummaryLine picks a template by how the run ended and fills it with the file total
 * and those counts. For a run that stopped early, it then appends how many files were never begun.
 */
#include "gui/run_summary_text.h"

#include <algorithm>

#include "gui/batch_dialog_texts.h"

namespace trelvik::gui {
namespace {

// Every batch_texts template is read as UTF-8, so its umlauts reach the QString intact.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Exactly one file gets the singular text; any other count, zero included, fills the plural
// template.
QString Files(std::size_t count) {
  if (count == 1) return Text(batch_texts::kSummaryOneFile);
  return Text(batch_texts::kSummaryFiles).arg(static_cast<qulonglong>(count));
}

QString Counts(const RunCounts& counts) {
  return Text(batch_texts::kSummaryCounts)
      .arg(static_cast<qulonglong>(counts.changed))
      .arg(static_cast<qulonglong>(counts.unchanged))
      .arg(static_cast<qulonglong>(counts.skipped))
      .arg(static_cast<qulonglong>(counts.failed));
}

}  // namespace

RunCounts CountsOf(const RunSummary& summary) {
  RunCounts counts;
  // Files written back unchanged are counted inside `written`, so they are taken out of `changed`;
  // the min keeps the unsigned subtraction from wrapping if `unchanged` exceeds `written`.
  // Example: written 5, unchanged 2, notWritten 1 gives changed 3, unchanged 3.
  const std::size_t unchangedWritten = std::min(summary.unchanged, summary.written);
  counts.changed = summary.written - unchangedWritten;
  counts.unchanged = unchangedWritten + summary.notWritten;
  counts.skipped = summary.left;
  counts.failed = summary.missing + summary.refused + summary.abandoned + summary.failed;
  return counts;
}

bool StoppedEarly(const RunSummary& summary) {
  return summary.end == RunEnd::Aborted || summary.end == RunEnd::Failed;
}

QString RunSummaryLine(const RunSummary& summary, std::size_t selected) {
  const RunCounts counts = CountsOf(summary);
  const std::size_t begun = counts.begun();
  // The total is never below the files begun, so the line never names fewer files than it counts.
  const std::size_t total = std::max(selected, begun);
  QString line;
  switch (summary.end) {
    case RunEnd::Aborted:
      line =
          Text(batch_texts::kSummaryAborted)
              .arg(QString::number(static_cast<qulonglong>(begun)), Files(total), Counts(counts));
      break;
    case RunEnd::Failed:
      line =
          Text(batch_texts::kSummaryFailed)
              .arg(QString::number(static_cast<qulonglong>(begun)), Files(total), Counts(counts));
      break;
    default:
      line = Text(batch_texts::kSummaryCompleted).arg(Files(total), Counts(counts));
      break;
  }
  // Example: 10 selected, aborted after 4 begun, so a note about the 6 files not begun is
  // appended.
  if (StoppedEarly(summary) && total > begun)
    line += Text(batch_texts::kSummaryNotBegun).arg(Files(total - begun));
  return line;
}

QString RunSummaryTitle(const RunSummary& summary) {
  return Text(StoppedEarly(summary) ? batch_texts::kSummaryTitleStopped
                                    : batch_texts::kSummaryTitle);
}

}  // namespace trelvik::gui
