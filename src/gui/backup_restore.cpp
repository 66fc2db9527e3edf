#include "gui/backup_restore.h"

#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <set>
#include <string>
#include <vector>

#include "batch/deferred_commits.h"
#include "batch/dir_handle.h"
#include "batch/locked_page.h"
#include "batch/messages.h"
#include "batch/quoted_name.h"
#include "batch/restore_page.h"
#include "batch/site_messages.h"
#include "batch/text_file.h"
#include "gui/message_box.h"
#include "gui/texts.h"

namespace trelvik::gui {
namespace {

using texts::Q;

// Restored pages keep their locks (and descriptors) until their queue is
// put in place: a long selection is put in place in parts.
constexpr std::size_t kPagesPerCommit = 64;

// The pages to restore: a backup named itself stands for its page, and each
// page is taken once.
std::vector<std::string> PagesOf(const QStringList& paths) {
  std::vector<std::string> pages;
  std::set<std::string> seen;
  for (const QString& path : paths) {
    std::string page = QFile::encodeName(path).toStdString();
    if (page.size() > kBackupSuffix.size() && page.ends_with(kBackupSuffix))
      page.resize(page.size() - kBackupSuffix.size());
    if (seen.insert(page).second) pages.push_back(std::move(page));
  }
  return pages;
}

// A page with the identity of its directory as it is now: a directory
// swapped in before its turn is noticed.
PageRef RefOf(const std::string& path) {
  PageRef ref{path};
  struct stat dir;
  if (::stat(DirectoryOf(path).c_str(), &dir) == 0) ref.directory = IdOf(dir);
  return ref;
}

// What restoring the pages gave: a line per page, those that were restored
// and those that were not.
struct RestoreReport {
  QStringList restored;
  QStringList failed;

  void add(bool ok, const std::string& line) {
    (ok ? restored : failed) << QString::fromStdString(line);
  }
  void flush(DeferredCommits& commits) {
    commits.flush([this](const CommitResult& r) {
      if (r.textError != 0) {
        add(false, RestoreFailedText(r.path, GermanErrorReason(r.textError)));
      } else {
        add(true, RestoredLine(r.path));
      }
    });
  }
  QString text() const {
    QStringList parts;
    if (!restored.isEmpty()) parts << restored.join(QLatin1Char('\n'));
    if (!failed.isEmpty()) parts << failed.join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
  }
};

RestoreReport RestorePages(const std::vector<std::string>& pages) {
  RestoreReport report;
  DeferredCommits commits;
  for (const std::string& page : pages) {
    const RestoreResult r = RestorePage(RefOf(page), false, commits);
    if (r.status == RestoreStatus::Staged) {
      if (commits.size() >= kPagesPerCommit) report.flush(commits);
      continue;
    }
    // Lines come in the order of the pages: those staged before first.
    report.flush(commits);
    report.add(RestoreSucceeded(r.status), RestoreResultText(page, r));
  }
  report.flush(commits);
  return report;
}

bool AskToRestore(QWidget* parent, MessageBoxes& boxes, const std::vector<std::string>& pages) {
  const QString question =
      pages.size() == 1
          ? Q(texts::kRestoreOneQuestion).arg(QString::fromStdString(QuotedName(pages.front())))
          : Q(texts::kRestoreQuestion).arg(static_cast<qulonglong>(pages.size()));
  MessageBoxRequest request(Q(texts::kRestoreTitle), question, QMessageBox::Question,
                            QMessageBox::Yes | QMessageBox::No);
  request.captions = {{QMessageBox::Yes, Q(texts::kYes)}, {QMessageBox::No, Q(texts::kNo)}};
  request.escapeButton = QMessageBox::No;
  return boxes.ask(parent, request) == QMessageBox::Yes;
}

}  // namespace

bool RestoreFromBackups(QWidget* parent, MessageBoxes& boxes, const QStringList& paths) {
  const std::vector<std::string> pages = PagesOf(paths);
  if (pages.empty()) {
    const Message nothing = NothingSelectedMessage();
    boxes.ask(parent, {QString::fromStdString(nothing.title), QString::fromStdString(nothing.text),
                       QMessageBox::Information, QMessageBox::Ok});
    return false;
  }
  if (!AskToRestore(parent, boxes, pages)) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const RestoreReport report = RestorePages(pages);
  QApplication::restoreOverrideCursor();
  boxes.ask(parent, {Q(texts::kRestoreTitle), report.text(),
                     report.failed.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                     QMessageBox::Ok});
  return true;
}

}  // namespace trelvik::gui
