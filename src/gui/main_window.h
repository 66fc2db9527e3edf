#pragma once
// The main window (object name "TForm1"): drive, directory, file and filter
// lists, the options of the operations with their enabling rules, the four
// operation buttons, and the window's start-up, activation and close steps
// with the settings file HTML.INI in the start directory.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/comctl_check.h"
#include "batch/batch_run.h"
#include "batch/option_table.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace trelvik::gui {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class FilterComboBox;
class MessageBoxes;
class OperationRunner;

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up steps: start directory, settings file, common-controls
  // check, window position, saved options, plug-in start-up. Returns false
  // when the user answered the common-controls question with "&Nein": the
  // program then ends without reading or writing anything further.
  bool FormCreate();

  // The start directory (with a trailing "/") and HTML.INI in it.
  const std::string& startDir() const { return startDir_; }
  const std::string& iniPath() const { return iniPath_; }
  bool firstActivatePending() const { return firstActivatePending_; }
  bool pluginsDisabled() const { return pluginsDisabled_; }

  FileListBox* fileList() const { return fileList_; }
  DirectoryListBox* directoryList() const { return directoryList_; }
  DriveComboBox* driveList() const { return driveList_; }
  // The check boxes and radio buttons by their number (CheckBox7 -> 7).
  QCheckBox* checkBox(int number) const;
  QRadioButton* radioButton(int number) const;
  // The check box of an option row of the option table; nullptr for rows
  // without one.
  QCheckBox* optionBox(OptionTarget target) const;
  // The options as the check boxes and radio buttons stand now.
  OptionState optionState() const;

  // The message boxes of the window and of everything it opens: the
  // start-up question, the shell commands, the About dialog, the plug-in
  // list and the operations' runs. On screen unless other boxes are given
  // (tests answer them); `boxes` must outlive the window.
  void setMessageBoxes(MessageBoxes& boxes) { boxes_ = &boxes; }
  MessageBoxes& messageBoxes() const { return *boxes_; }
  // What the operation buttons start (tests set its hooks).
  OperationRunner& operationRunner() const { return *runner_; }

  // The line under the controls that says what the last run did; it stays
  // until the next run replaces it. The window grows by the line the first
  // time one is shown.
  void showRunSummary(const QString& line);
  QString runSummary() const;

  // Test seams: the version that the common-controls check sees (by default
  // the GUI toolkit's runtime), and a stand-in for the plug-ins' answer to
  // a close request.
  void setComCtlVersion(app::ComCtlVersion version) { comCtlVersion_ = version; }
  void setCloseQueryHook(std::function<bool()> hook) { closeQueryHook_ = std::move(hook); }

 public slots:
  // Option rules: CheckBox1 (the boxes that need it follow it), RadioButton1
  // and RadioButton2 (modes 1 and 2), RadioButton3 (spaces only).
  void applyBlankRemovalRule();
  void switchToLineBreakModes();
  void switchToSpacesOnlyMode();
  // Operation buttons: Button1 (restructuring, or in mode 3 space removal),
  // BitBtn4, BitBtn5, the invisible BitBtn6; and About (BitBtn1), help
  // (BitBtn2, F1).
  void runRestructuring();
  void runCommentRemoval();
  void runUmlautCorrection();
  void runSpaceRemoval();
  void showAbout();
  void showHelp();
  // The file list's popup menu, in its order (Dateiffnen1 ... Aktualisieren1).
  void viewSource();
  void openInBrowser();
  void showFileProperties();
  void selectAllFiles();
  void selectNoFiles();
  void refreshFileList();
  // The directory list's popup menu: Eigenschaften2, Aktualisieren2.
  void showDirectoryProperties();
  void refreshDirectoryList();
  // Runs an operation over the chosen directory and all folders below it,
  // with the file list's filter.
  void runOverDirectoryTree(Operation operation);
  // Puts the backups of the selected files back (after asking) and
  // re-reads the file list.
  void restoreSelectedFromBackup();
  // The first activation notifies the plug-ins once.
  void notifyPluginsOfFirstActivation();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildControls();
  QCheckBox* addOptionBox(QWidget* parent, OptionTarget target, std::string_view text,
                          const QRect& bounds);
  void buildPopupMenus();
  void applyWindowPosition(int winX, int winY);
  bool FormCloseQuery();
  void FormClose();
  // Says once per run that HTML.INI is behind a link the rule refuses.
  void reportUntrustedSettingsLink();

  DirectoryListBox* directoryList_ = nullptr;
  DriveComboBox* driveList_ = nullptr;
  FileListBox* fileList_ = nullptr;
  FilterComboBox* filterList_ = nullptr;
  QMenu* popupMenu1_ = nullptr;
  QMenu* popupMenu2_ = nullptr;
  QLabel* summaryLine_ = nullptr;
  // Every check box of the option table, with its row.
  std::vector<std::pair<const OptionRow*, QCheckBox*>> optionBoxes_;

  std::string startDir_;
  std::string iniPath_;
  bool firstActivatePending_ = true;
  bool pluginsDisabled_ = false;
  bool created_ = false;
  bool closed_ = false;
  bool settingsLinkReported_ = false;
  std::optional<app::ComCtlVersion> comCtlVersion_;
  std::function<bool()> closeQueryHook_;
  MessageBoxes* boxes_;
  std::unique_ptr<OperationRunner> runner_;
};

}  // namespace trelvik::gui
