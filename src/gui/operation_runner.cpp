// The four operation buttons: one batch run over the files selected in the
// main window's file list, through the engine's per-file frame and the
// desktop front end (progress dialog, result dialog, message boxes). The
// frame itself shows the DOCTYPE warning and makes the selection test.
#include "gui/operation_runner.h"

#include <QApplication>
#include <QDir>
#include <QListWidgetItem>
#include <QPointer>
#include <QPushButton>
#include <optional>

#include "batch/option_table.h"
#include "gui/desktop_notification.h"
#include "gui/file_list_box.h"
#include "gui/gui_batch_frontend.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/run_summary_text.h"
#include "gui/texts.h"
#include "gui/tree_run.h"
#include "transform/messages.h"

namespace trelvik::gui {

namespace {

using texts::Q;

// The file list as the frame reads it: afresh for every entry, since the
// main window stays usable while a run goes on.
class FileListEntries : public EntryList {
 public:
  explicit FileListEntries(FileListBox* list) : list_(list) {}
  std::size_t count() override { return list_ ? static_cast<std::size_t>(list_->count()) : 0; }
  bool isSelected(std::size_t index) override {
    QListWidgetItem* entry = item(index);
    return entry && entry->isSelected();
  }
  std::string directory() override {
    return list_ ? list_->directory().toStdString() : std::string();
  }
  std::string fileName(std::size_t index) override {
    QListWidgetItem* entry = item(index);
    return entry ? entry->text().toStdString() : std::string();
  }

 private:
  QListWidgetItem* item(std::size_t index) {
    return list_ ? list_->item(static_cast<int>(index)) : nullptr;
  }
  QPointer<FileListBox> list_;
};

// The options as the main window shows them now; once the window is gone,
// those of program start.
OptionState ReadOptions(const QPointer<MainWindow>& window) {
  return window ? window->optionState() : DefaultOptionState();
}

// One run at a time: the operation buttons are disabled while it goes on.
// So are the lists that choose the files (volume, directory, filter and the
// file list itself): a change there would silently end the run or change
// its files under it. The options stay usable.
class RunLock {
 public:
  explicit RunLock(MainWindow& window) {
    for (const char* name : {"Button1", "BitBtn4", "BitBtn5", "BitBtn6", "DriveComboBox1",
                             "DirectoryListBox1", "FilterComboBox1", "FileListBox1"}) {
      if (auto* widget = window.findChild<QWidget*>(name)) {
        widgets_.append({widget, widget->isEnabled()});
        widget->setEnabled(false);
      }
    }
  }
  ~RunLock() {
    for (const auto& [widget, wasEnabled] : widgets_) {
      if (widget) widget->setEnabled(wasEnabled);
    }
  }
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

 private:
  QList<QPair<QPointer<QWidget>, bool>> widgets_;
};

std::size_t SelectedCount(FileListBox* list) {
  std::size_t count = 0;
  for (int row = 0; list && row < list->count(); ++row) {
    if (list->item(row)->isSelected()) ++count;
  }
  return count;
}

// After a run: the main window keeps a line of what it did, a run of more
// than one file is also told on the desktop, and the keyboard goes back to
// the file list (not to whatever control followed the disabled button).
void ReportRun(const QPointer<MainWindow>& window, const RunSummary& summary, std::size_t selected,
               const RunHooks& hooks) {
  if (summary.end == RunEnd::NothingSelected || summary.end == RunEnd::Cancelled) return;
  // A run ended by closing the main window has no one left to tell.
  if (!window || !window->isVisible()) return;
  const QString line = RunSummaryLine(summary, selected);
  window->showRunSummary(line);
  window->fileList()->setFocus(Qt::OtherFocusReason);
  if (selected > 1) {
    if (hooks.notifier) {
      hooks.notifier(RunSummaryTitle(summary), line);
    } else {
      NotifyDesktop(RunSummaryTitle(summary), line);
    }
  }
}

// Where a run over a tree asks its questions.
struct TreeBoxes {
  QPointer<MainWindow> window;
  MessageBoxes& boxes;
  QMessageBox::StandardButton ask(QString text, QMessageBox::Icon icon,
                                  QMessageBox::StandardButtons buttons) const {
    MessageBoxRequest request(Q(texts::kTreeTitle), std::move(text), icon, buttons);
    if (buttons.testFlag(QMessageBox::No)) {
      request.captions = {{QMessageBox::Yes, Q(texts::kYes)}, {QMessageBox::No, Q(texts::kNo)}};
      request.escapeButton = QMessageBox::No;
    }
    return boxes.ask(window.data(), request);
  }
};

QString OperationName(Operation operation) {
  switch (operation) {
    case Operation::Umlauts:
      return Q(texts::kTreeNameUmlauts);
    case Operation::Restructure:
      return Q(texts::kTreeNameRestructure);
    case Operation::Spaces:
      return Q(texts::kTreeNameSpaces);
    case Operation::Comments:
      return Q(texts::kTreeNameComments);
    case Operation::Utf8:
      return Q(texts::kTreeNameUtf8);
  }
  return {};
}

QString Counted(std::size_t count, std::string_view one, std::string_view many) {
  return count == 1 ? Q(one) : Q(many).arg(static_cast<qulonglong>(count));
}

// The walk with the busy cursor: a large site takes a moment.
TreePages WalkWithBusyCursor(const QString& root, const QStringList& masks) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TreePages tree = CollectTreePages(root, masks);
  QApplication::restoreOverrideCursor();
  return tree;
}

// A run over the tree below `root`: the DOCTYPE warning as a click gives
// it, the walk, its problems in one box, the question with the count of
// files, then every page in turn.
RunSummary RunOverTree(BatchRun& run, GuiBatchFrontend& frontend, const TreeBoxes& boxes,
                       Operation operation, const QString& root, const QStringList& masks,
                       std::size_t& files) {
  RunSummary summary;
  summary.end = RunEnd::Cancelled;
  if (operation == Operation::Comments && frontend.transformOptions().removeDoctype &&
      !frontend.confirm(DoctypeWarningMessage()))
    return summary;
  const TreePages tree = WalkWithBusyCursor(root, masks);
  if (!tree.problems.isEmpty()) {
    boxes.ask(Q(texts::kTreeProblems).arg(root) + QStringLiteral("\n\n") +
                  tree.problems.join(QLatin1Char('\n')),
              QMessageBox::Warning, QMessageBox::Ok);
  }
  if (tree.pages.empty()) {
    boxes.ask(Q(texts::kTreeNothingPicked).arg(root), QMessageBox::Information, QMessageBox::Ok);
    summary.end = RunEnd::NothingSelected;
    return summary;
  }
  const QString question =
      Q(texts::kTreeQuestion)
          .arg(OperationName(operation),
               Counted(tree.pages.size(), texts::kTreeOneFile, texts::kTreeFiles),
               Counted(tree.directories, texts::kTreeOneDirectory, texts::kTreeDirectories), root,
               masks.join(QStringLiteral("; ")));
  if (boxes.ask(question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) !=
      QMessageBox::Yes)
    return summary;
  files = tree.pages.size();
  return RunPages(run, tree.pages);
}

}  // namespace

// The run that goes on, if any. When the main window closed during the run,
// the program quits once the run has ended: the quit that closing the last
// window asks for is refused while the run's own windows are still up.
struct OperationRunner::Running {
  BatchRun* run = nullptr;
  bool quitAfterwards = false;
};

// Marks the run as going on while it lives (cleared also when the run ends
// by an exception).
class OperationRunner::RunInProgress {
 public:
  RunInProgress(std::shared_ptr<Running> running, BatchRun& run) : running_(std::move(running)) {
    running_->run = &run;
    running_->quitAfterwards = false;
  }
  ~RunInProgress() {
    running_->run = nullptr;
    if (running_->quitAfterwards) {
      running_->quitAfterwards = false;
      QCoreApplication::quit();
    }
  }
  RunInProgress(const RunInProgress&) = delete;
  RunInProgress& operator=(const RunInProgress&) = delete;

 private:
  std::shared_ptr<Running> running_;
};

OperationRunner::OperationRunner(MainWindow& window)
    : window_(window), running_(std::make_shared<Running>()) {}

OperationRunner::~OperationRunner() = default;

void OperationRunner::run(Operation operation) {
  QPointer<MainWindow> guarded(&window_);
  drive(operation, [guarded](BatchRun& run, GuiBatchFrontend&, std::size_t& files) {
    FileListBox* list = guarded ? guarded->fileList() : nullptr;
    files = SelectedCount(list);
    FileListEntries entries(list);
    return run.run(entries);
  });
}

void OperationRunner::runOverTree(Operation operation, const QString& root,
                                  const QStringList& masks) {
  if (running_->run) return;
  // The restructuring button's hand-over, read once as the click does.
  const Operation toRun = OperationToRun(operation, window_.optionState().transform.mode);
  QPointer<MainWindow> guarded(&window_);
  MessageBoxes& boxes = window_.messageBoxes();
  drive(toRun, [=, &boxes](BatchRun& run, GuiBatchFrontend& frontend, std::size_t& files) {
    const RunSummary summary =
        RunOverTree(run, frontend, {guarded, boxes}, toRun, root, masks, files);
    frontend.runEnded();
    return summary;
  });
}

void OperationRunner::drive(Operation operation, const RunBody& body) {
  if (running_->run) return;  // a second start while a run goes on is ignored
  MainWindow& window = window_;
  QPointer<MainWindow> guarded(&window);
  std::optional<RunLock> lock(std::in_place, window);
  const RunHooks hooks = hooks_;

  QString startDir = QString::fromStdString(window.startDir());
  if (startDir.isEmpty()) startDir = QDir::currentPath() + '/';
  GuiOptionSource options{
      [guarded] { return ReadOptions(guarded).transform; },
      [guarded] { return ReadOptions(guarded).backup; },
      [guarded] { return ReadOptions(guarded).preview; },
  };
  GuiBatchFrontend frontend(&window, startDir, std::move(options));
  frontend.setMessageBoxes(window.messageBoxes());
  BatchRun run(operation, frontend);
  RunInProgress running(running_, run);
  frontend.setAbortSink([&run](AbortState state) { run.setAbortState(state); });
  if (hooks.gaugeObserver) frontend.setGaugeObserver(hooks.gaugeObserver);
  if (hooks.reviewHook) frontend.setReviewHook(hooks.reviewHook);
  if (hooks.frontendReady) hooks.frontendReady(frontend);

  // Nothing of `this` is used from here on: the window, and with it this
  // runner, may be gone when the run returns.
  std::size_t files = 0;
  const RunSummary summary = body(run, frontend, files);
  lock.reset();  // the lists are usable again before the focus goes back to them
  ReportRun(guarded, summary, files, hooks);
}

void OperationRunner::endRunAndQuit() {
  if (!running_->run) return;
  running_->run->setAbortState(AbortState::AbortRun);
  running_->quitAfterwards = true;
}

}  // namespace trelvik::gui
