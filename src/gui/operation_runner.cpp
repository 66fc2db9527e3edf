// The four operation buttons: one batch run over the files selected in the
// main window's file list, through the engine's per-file frame and the
// desktop front end (progress dialog, result dialog, message boxes). The
// frame itself shows the DOCTYPE warning and makes the selection test.
#include "gui/operation_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidgetItem>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "batch/option_table.h"
#include "gui/file_list_box.h"
#include "gui/gui_batch_frontend.h"
#include "gui/main_window.h"

namespace trelvik::gui {

namespace {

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

// The check boxes and radio buttons as they stand now, through the one
// option table that also drives the command line.
OptionState ReadOptions(QPointer<MainWindow> window) {
  OptionState state = DefaultOptionState();
  if (!window) return state;
  for (const OptionRow& row : OptionTable()) {
    if (row.kind != OptionKind::CheckBox || row.checkBox.empty()) continue;
    auto* box = window->findChild<QCheckBox*>(
        QString::fromUtf8(row.checkBox.data(), qsizetype(row.checkBox.size())));
    bool* value = CheckBoxValue(state, row.target);
    if (box && value) *value = box->isChecked();
  }
  if (window->radioButton(2)->isChecked()) state.transform.mode = RestructureMode::Indent;
  if (window->radioButton(3)->isChecked()) state.transform.mode = RestructureMode::SpacesOnly;
  if (window->radioButton(1)->isChecked()) state.transform.mode = RestructureMode::RemoveLineBreaks;
  return state;
}

// One run at a time: the operation buttons are disabled while it goes on;
// everything else of the main window stays usable.
class OperationButtonsLock {
 public:
  explicit OperationButtonsLock(MainWindow& window) {
    for (const char* name : {"Button1", "BitBtn4", "BitBtn5", "BitBtn6"}) {
      if (auto* button = window.findChild<QPushButton*>(name)) {
        buttons_.append({button, button->isEnabled()});
        button->setEnabled(false);
      }
    }
  }
  ~OperationButtonsLock() {
    for (const auto& [button, wasEnabled] : buttons_) {
      if (button) button->setEnabled(wasEnabled);
    }
  }

 private:
  QList<QPair<QPointer<QPushButton>, bool>> buttons_;
};

// The run that goes on, if any (cleared also when it ends by an exception).
// When the main window closed during the run, the program quits once the
// run has ended: the quit that closing the last window asks for is refused
// while the run's own windows are still up.
class RunInProgress {
 public:
  explicit RunInProgress(BatchRun& run) {
    current() = &run;
    quitAfterwards() = false;
  }
  ~RunInProgress() {
    current() = nullptr;
    if (quitAfterwards()) {
      quitAfterwards() = false;
      QCoreApplication::quit();
    }
  }
  static BatchRun*& current() {
    static BatchRun* run = nullptr;
    return run;
  }
  static bool& quitAfterwards() {
    static bool quit = false;
    return quit;
  }
};

}  // namespace

void RunOperation(MainWindow& window, trelvik::Operation operation, const RunHooks& hooks) {
  if (RunInProgress::current()) return;  // a second start while a run goes on is ignored
  OperationButtonsLock lock(window);

  QPointer<MainWindow> guarded(&window);
  QString startDir = QString::fromStdString(window.startDir());
  if (startDir.isEmpty()) startDir = QDir::currentPath() + '/';
  GuiOptionSource options{
      [guarded] { return ReadOptions(guarded).transform; },
      [guarded] { return ReadOptions(guarded).backup; },
      [guarded] { return ReadOptions(guarded).preview; },
  };
  GuiBatchFrontend frontend(&window, startDir, std::move(options));
  BatchRun run(operation, frontend);
  RunInProgress running(run);
  frontend.setAbortSink([&run](int state) { run.setAbortState(state); });
  if (hooks.gaugeObserver) frontend.setGaugeObserver(hooks.gaugeObserver);
  if (hooks.reviewHook) frontend.setReviewHook(hooks.reviewHook);
  if (hooks.frontendReady) hooks.frontendReady(frontend);

  FileListEntries entries(window.fileList());
  run.run(entries);
}

void RunOperation(MainWindow& window, trelvik::Operation operation) {
  RunOperation(window, operation, TestRunHooks());
}

void EndRunningOperationAndQuit() {
  BatchRun* run = RunInProgress::current();
  if (!run) return;
  run->setAbortState(kAbortRun);
  RunInProgress::quitAfterwards() = true;
}

RunHooks& TestRunHooks() {
  static RunHooks hooks;
  return hooks;
}

}  // namespace trelvik::gui
