/*
 * Builds the fixed-size main form: four linked lists (volume, directory, files, filter), three
 * option groups whose check boxes come from the option table's rows, the operation buttons and two
 * context menus. Buttons and menu items hand their runs to the owned OperationRunner, and messages
 * go through the shared boxes_. The constructor only builds the controls. FormCreate must follow
 * to load the settings, maybe ask the common-controls question and start the plug-ins. closeEvent
 * asks the plug-ins, saves once through FormClose and ends any run. optionBoxes_ pairs each table
 * row with its box, and reading the state, the rules and saving all use it.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include "app/settings.h"
#include "gui/about_dialog.h"
#include "gui/backup_restore.h"
#include "gui/comctl_dialog.h"
#include "gui/dialog_placement.h"
#include "gui/directory_list_box.h"
#include "gui/drive_combo_box.h"
#include "gui/file_list_box.h"
#include "gui/filter_combo_box.h"
#include "gui/help_topics.h"
#include "gui/help_window.h"
#include "gui/message_box.h"
#include "gui/operation_runner.h"
#include "gui/plugin_bridge.h"
#include "gui/shell_commands.h"
#include "gui/texts.h"

namespace trelvik::gui {
namespace {

using texts::Q;

// The design position and the client size in pixels; kClientSize also fixes where showRunSummary
// adds its line, below the layout.
constexpr QPoint kDesignPosition(194, 103);
constexpr QSize kClientSize(473, 487);

// Sets the object name, by which findChild finds the control (as main.cpp, checkBox and
// radioButton do), and the absolute geometry in the parent. It returns the widget so it can be
// placed inside the expression that creates it.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& bounds) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(bounds);
  return widget;
}

// A label whose accelerator focuses `buddy`; its size follows its text.
QLabel* BuddyLabel(QWidget* parent, const char* name, std::string_view text, QPoint at,
                   QWidget* buddy) {
  auto* label = new QLabel(Q(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setBuddy(buddy);
  label->adjustSize();
  label->move(at);
  return label;
}

QAction* MenuAction(QMenu* menu, QWidget* list, const char* name, std::string_view text,
                    const QKeySequence& shortcut = QKeySequence()) {
  auto* action = new QAction(Q(text), menu);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    // The shortcut acts while the list has the keyboard focus.
    action->setShortcutContext(Qt::WidgetShortcut);
    // Without this the widget-context shortcut could never fire, since the menu is not the focus
    // widget while it is closed.
    list->addAction(action);
  }
  menu->addAction(action);
  return action;
}

QAction* Separator(QMenu* menu, const char* name) {
  QAction* separator = menu->addSeparator();
  separator->setObjectName(QString::fromLatin1(name));
  return separator;
}

}  // namespace

// The flags give a title bar with system menu, minimize and close but no maximize button, which
// fits the fixed size set below. runner_ is created with this window and owned by it.
MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      boxes_(&ScreenMessageBoxes()),
      runner_(std::make_unique<OperationRunner>(*this)) {
  setObjectName(QStringLiteral("TForm1"));
  EnsureResources();
  setWindowTitle(Q(texts::kProgramTitle));
  setFont(ShellFont());
  setFixedSize(kClientSize);
  setProperty("helpContext", kHelpContextMain);
  move(kDesignPosition);
  buildControls();
  // Must follow buildControls: the menus attach their shortcuts to fileList_ and directoryList_,
  // which it creates.
  buildPopupMenus();
  ApplyFittingFont(this);
  // Sized again after the fitting font is applied, because BuddyLabel sized each label with the
  // earlier font.
  for (QLabel* label : findChildren<QLabel*>()) label->adjustSize();
  // A window-wide shortcut, the same as the Help button: both call showHelp.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &MainWindow::showHelp);
  // The constructed window waits for its first activation.
  firstActivatePending_ = true;
}

// Defined here, where OperationRunner's header is included, so that runner_'s unique_ptr can
// delete it.
MainWindow::~MainWindow() = default;

// A check box of the option table: its name and its state at program start
// come from the option's row.
QCheckBox* MainWindow::addOptionBox(QWidget* parent, OptionTarget target, std::string_view text,
                                    const QRect& bounds) {
  const OptionRow& row = OptionRowFor(target);
  auto* box = new QCheckBox(Q(text), parent);
  // The name comes from the row, in the form CheckBoxN, so checkBox(n) finds the boxes created
  // here.
  box->setObjectName(QString::fromLatin1(row.checkBox.data(), qsizetype(row.checkBox.size())));
  box->setGeometry(bounds);
  box->setChecked(row.defaultValue);
  // A box that needs another starts as that box's rule leaves it.
  box->setEnabled(!row.dependsOn || OptionRowFor(*row.dependsOn).defaultValue);
  // Kept in creation order; optionBox returns the first box of a target.
  optionBoxes_.emplace_back(&row, box);
  return box;
}

void MainWindow::buildControls() {
  // Created in tab order: Qt's focus chain follows creation.
  directoryList_ = Place(new DirectoryListBox(this), "DirectoryListBox1", QRect(8, 24, 241, 97));
  BuddyLabel(this, "Label1", texts::kLabel1, QPoint(8, 8), directoryList_);
  driveList_ = Place(new DriveComboBox(this), "DriveComboBox1", QRect(8, 144, 241, 19));
  BuddyLabel(this, "Label2", texts::kLabel2, QPoint(8, 128), driveList_);
  fileList_ = Place(new FileListBox(this), "FileListBox1", QRect(264, 24, 201, 97));
  BuddyLabel(this, "Label3", texts::kLabel3, QPoint(264, 8), fileList_);
  filterList_ = Place(new FilterComboBox(this), "FilterComboBox1", QRect(264, 144, 201, 21));
  BuddyLabel(this, "Label4", texts::kLabel4, QPoint(264, 128), filterList_);

  auto* group1 =
      Place(new QGroupBox(Q(texts::kGroupBox1), this), "GroupBox1", QRect(8, 176, 241, 273));
  auto* radio1 = Place(new QRadioButton(Q(texts::kRadioButton1), group1), "RadioButton1",
                       QRect(16, 22, 177, 17));
  auto* radio2 = Place(new QRadioButton(Q(texts::kRadioButton2), group1), "RadioButton2",
                       QRect(16, 42, 177, 17));
  auto* radio3 = Place(new QRadioButton(Q(texts::kRadioButton3), group1), "RadioButton3",
                       QRect(16, 62, 177, 17));
  // Checked before the toggled connections below, so no mode rule runs during construction.
  radio1->setChecked(true);
  QCheckBox* box1 =
      addOptionBox(group1, OptionTarget::RemoveBlanks, texts::kCheckBox1, QRect(16, 91, 193, 17));
  addOptionBox(group1, OptionTarget::TagBlanks, texts::kCheckBox2, QRect(32, 115, 201, 17));
  addOptionBox(group1, OptionTarget::AnchorBlanks, texts::kCheckBox4, QRect(32, 139, 201, 17));
  addOptionBox(group1, OptionTarget::PunctAfterTag, texts::kCheckBox7, QRect(32, 163, 205, 17));
  addOptionBox(group1, OptionTarget::PunctBeforeTag, texts::kCheckBox8, QRect(32, 187, 205, 17));
  addOptionBox(group1, OptionTarget::RemoveTabs, texts::kCheckBox11, QRect(16, 211, 201, 17));
  auto* button1 =
      Place(new QPushButton(Q(texts::kButton1), group1), "Button1", QRect(16, 236, 209, 25));
  auto* bitBtn6 =
      Place(new QPushButton(Q(texts::kBitBtn6), group1), "BitBtn6", QRect(224, 24, 13, 13));
  // Hidden and out of the focus chain: the user cannot reach it, but its clicked connection below
  // stays.
  bitBtn6->setVisible(false);
  bitBtn6->setFocusPolicy(Qt::NoFocus);

  auto* group2 =
      Place(new QGroupBox(Q(texts::kGroupBox2), this), "GroupBox2", QRect(264, 176, 201, 100));
  auto* bitBtn4 =
      Place(new QPushButton(Q(texts::kBitBtn4), group2), "BitBtn4", QRect(16, 19, 169, 25));
  addOptionBox(group2, OptionTarget::KeepSsi, texts::kCheckBox5, QRect(16, 51, 121, 17));
  addOptionBox(group2, OptionTarget::RemoveDoctype, texts::kCheckBox6, QRect(16, 75, 121, 17));
  auto* bitBtn5 =
      Place(new QPushButton(Q(texts::kBitBtn5), this), "BitBtn5", QRect(264, 289, 201, 25));

  auto* group3 =
      Place(new QGroupBox(Q(texts::kGroupBox3), this), "GroupBox3", QRect(264, 328, 201, 121));
  addOptionBox(group3, OptionTarget::Preview, texts::kCheckBox3, QRect(8, 19, 89, 17));
  addOptionBox(group3, OptionTarget::Backup, texts::kCheckBox9, QRect(8, 43, 185, 17));
  addOptionBox(group3, OptionTarget::ProtectComments, texts::kCheckBox10, QRect(8, 67, 137, 17));
  addOptionBox(group3, OptionTarget::ProtectPre, texts::kCheckBox12, QRect(8, 91, 145, 17));

  auto* bitBtn3 = Place(
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), Q(texts::kClose), this),
      "BitBtn3", QRect(8, 456, 121, 25));
  auto* button2 =
      Place(new QPushButton(Q(texts::kButton2), this), "Button2", QRect(136, 456, 113, 25));
  button2->setVisible(false);
  auto* addin1 = new QMenu(this);  // filled by the plug-in host
  addin1->setObjectName(QStringLiteral("addin1"));
  auto* bitBtn2 = Place(
      new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), Q(texts::kHelp), this),
      "BitBtn2", QRect(264, 456, 97, 25));
  auto* bitBtn1 = Place(
      new QPushButton(QIcon(QStringLiteral(":/trelvik/about_glyph.png")), Q(texts::kBitBtn1), this),
      "BitBtn1", QRect(368, 456, 97, 25));

  // The lists are linked: volume -> directory -> files; filter -> files.
  connect(driveList_, &DriveComboBox::volumeChosen, directoryList_,
          &DirectoryListBox::setDirectory);
  // Each directory change updates both the volume shown and the file list.
  connect(directoryList_, &DirectoryListBox::directoryChanged, this, [this](const QString& dir) {
    driveList_->showVolumeOf(dir);
    fileList_->setDirectory(dir);
  });
  connect(filterList_, &FilterComboBox::masksChanged, fileList_, &FileListBox::setMasks);
  // The connection carries only later changes, so the file list gets the current masks once here,
  // before its first directory is set.
  fileList_->setMasks(filterList_->masks());
  // Set last, after the connections, so that any directoryChanged it emits reaches the volume and
  // file lists.
  directoryList_->setDirectory(QDir::currentPath());

  // Option rules: a check box's click handler runs whenever its state
  // changes, by a click or from code; a radio button's when it is chosen.
  connect(box1, &QCheckBox::toggled, this, &MainWindow::applyBlankRemovalRule);
  // toggled fires for the button that turns off as well as the one that turns on, so only the
  // newly chosen one runs its handler.
  connect(radio1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) switchToLineBreakModes();
  });
  connect(radio2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) switchToLineBreakModes();
  });
  connect(radio3, &QRadioButton::toggled, this, [this](bool on) {
    if (on) switchToSpacesOnlyMode();
  });

  connect(button1, &QPushButton::clicked, this, &MainWindow::runRestructuring);
  connect(bitBtn6, &QPushButton::clicked, this, &MainWindow::runSpaceRemoval);
  connect(bitBtn4, &QPushButton::clicked, this, &MainWindow::runCommentRemoval);
  connect(bitBtn5, &QPushButton::clicked, this, &MainWindow::runUmlautCorrection);
  // Closing goes through closeEvent, so the close query and the saving apply to this button too.
  connect(bitBtn3, &QPushButton::clicked, this, &QWidget::close);
  connect(bitBtn2, &QPushButton::clicked, this, &MainWindow::showHelp);
  connect(bitBtn1, &QPushButton::clicked, this, &MainWindow::showAbout);
}

void MainWindow::buildPopupMenus() {
  popupMenu1_ = new QMenu(this);
  popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* view = MenuAction(popupMenu1_, fileList_, "Dateiffnen1", texts::kDateiffnen1,
                             QKeySequence(Qt::Key_F2));
  QFont bold = view->font();
  bold.setBold(true);
  view->setFont(bold);
  // The bold font marks the default action, F2's source view.
  popupMenu1_->setDefaultAction(view);
  QAction* browser = MenuAction(popupMenu1_, fileList_, "DateiimWebBrowserffnen1",
                                texts::kDateiimWebBrowserffnen1, QKeySequence(Qt::Key_F3));
  QAction* properties1 =
      MenuAction(popupMenu1_, fileList_, "Eigenschaften1", texts::kEigenschaften);
  Separator(popupMenu1_, "N1");
  QAction* all = MenuAction(popupMenu1_, fileList_, "Allemarkieren1", texts::kAllemarkieren1,
                            QKeySequence(Qt::CTRL | Qt::Key_Plus));
  QAction* none = MenuAction(popupMenu1_, fileList_, "Keinesmarkieren1", texts::kKeinesmarkieren1,
                             QKeySequence(Qt::CTRL | Qt::Key_Minus));
  Separator(popupMenu1_, "N2");
  QAction* refresh1 = MenuAction(popupMenu1_, fileList_, "Aktualisieren1", texts::kAktualisieren,
                                 QKeySequence(Qt::Key_F5));
  connect(view, &QAction::triggered, this, &MainWindow::viewSource);
  connect(browser, &QAction::triggered, this, &MainWindow::openInBrowser);
  connect(properties1, &QAction::triggered, this, &MainWindow::showFileProperties);
  connect(all, &QAction::triggered, this, &MainWindow::selectAllFiles);
  connect(none, &QAction::triggered, this, &MainWindow::selectNoFiles);
  connect(refresh1, &QAction::triggered, this, &MainWindow::refreshFileList);
  // Beyond the design's items, after them: the conversion to UTF-8 of the
  // selected files (as the operation buttons run theirs), and restoring them.
  Separator(popupMenu1_, "N4");
  QAction* utf8 =
      MenuAction(popupMenu1_, fileList_, "NachUTF8umwandeln1", texts::kNachUtf8Umwandeln);
  // The conversion goes through the same runner as the operation buttons, for the selected files.
  connect(utf8, &QAction::triggered, this, [this] { runner_->run(Operation::Utf8); });
  QAction* restore =
      MenuAction(popupMenu1_, fileList_, "AusBackupwiederherstellen1", texts::kRestoreMenu);
  connect(restore, &QAction::triggered, this, &MainWindow::restoreSelectedFromBackup);

  popupMenu2_ = new QMenu(this);
  popupMenu2_->setObjectName(QStringLiteral("PopupMenu2"));
  QAction* properties2 =
      MenuAction(popupMenu2_, directoryList_, "Eigenschaften2", texts::kEigenschaften);
  Separator(popupMenu2_, "N3");
  QAction* refresh2 = MenuAction(popupMenu2_, directoryList_, "Aktualisieren2",
                                 texts::kAktualisieren, QKeySequence(Qt::Key_F5));
  connect(properties2, &QAction::triggered, this, &MainWindow::showDirectoryProperties);
  connect(refresh2, &QAction::triggered, this, &MainWindow::refreshDirectoryList);
  // Beyond the design's items: the operations over the whole tree.
  Separator(popupMenu2_, "N5");
  QMenu* tree = popupMenu2_->addMenu(Q(texts::kTreeMenu));
  tree->setObjectName(QStringLiteral("MitUnterverzeichnissenbearbeiten1"));
  tree->menuAction()->setObjectName(QStringLiteral("MitUnterverzeichnissenbearbeiten1Item"));
  // Each entry gives the action's object name, then its menu text and the operation run over the
  // tree. They have no shortcuts, so they act only from the submenu.
  const std::pair<const char*, std::pair<std::string_view, Operation>> treeItems[] = {
      {"Dateistrukturndern1", {texts::kTreeRestructure, Operation::Restructure}},
      {"Kommentareentfernen1", {texts::kTreeComments, Operation::Comments}},
      {"Umlautekorrigieren1", {texts::kTreeUmlauts, Operation::Umlauts}},
  };
  for (const auto& [name, item] : treeItems) {
    QAction* action = MenuAction(tree, directoryList_, name, item.first);
    connect(action, &QAction::triggered, this,
            [this, operation = item.second] { runOverDirectoryTree(operation); });
  }

  fileList_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fileList_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popupMenu1_->popup(fileList_->viewport()->mapToGlobal(at)); });
  directoryList_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(directoryList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    popupMenu2_->popup(directoryList_->viewport()->mapToGlobal(at));
  });
}

QCheckBox* MainWindow::checkBox(int number) const {
  // Finds a box by the object name CheckBox<number>; findChild returns nullptr when no such box
  // exists.
  return findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(number));
}

QRadioButton* MainWindow::radioButton(int number) const {
  // Finds the radio button named RadioButton<number>, or nullptr.
  return findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(number));
}

QCheckBox* MainWindow::optionBox(OptionTarget target) const {
  // A linear search over optionBoxes_; it returns nullptr when no box was created for the target.
  for (const auto& [row, box] : optionBoxes_)
    if (row->target == target) return box;
  return nullptr;
}

OptionState MainWindow::optionState() const {
  OptionState state;
  // Starts from a default OptionState and writes each box's checked state into the field
  // CheckBoxValue gives for its row.
  for (const auto& [row, box] : optionBoxes_) *CheckBoxValue(state, *row) = box->isChecked();
  // The three buttons share group1 and are auto-exclusive, so at most one of these assignments
  // applies; with none checked the mode keeps its default.
  if (radioButton(2)->isChecked()) state.transform.mode = RestructureMode::Indent;
  if (radioButton(3)->isChecked()) state.transform.mode = RestructureMode::SpacesOnly;
  if (radioButton(1)->isChecked()) state.transform.mode = RestructureMode::RemoveLineBreaks;
  return state;
}

// The second step of start-up, after the constructor. It returns false only when the user answers
// No to the common-controls warning; main then ends without showing the window.
bool MainWindow::FormCreate() {
  startDir_ = app::CurrentStartDir();
  // Without a current directory (it was removed) there is no settings file:
  // the defaults hold and nothing is written anywhere.
  iniPath_ = startDir_.empty() ? std::string() : startDir_ + std::string(app::kSettingsFileName);
  std::vector<app::StoredOption> stored;
  for (const OptionRow* row : StoredOptionRows())
    stored.push_back({row->settingsKey, row->defaultValue ? 1 : 0});
  const app::Settings settings = app::LoadSettings(iniPath_, stored);
  if (settings.untrustedLink) reportUntrustedSettingsLink();

  // The controls come from the GUI toolkit: its runtime version stands for
  // the common-controls library.
  const app::ComCtlVersion version =
      comCtlVersion_ ? *comCtlVersion_ : app::ParseComCtlVersion(qVersion());
  // The question comes only when ComCtlWarningDue says so from the stored flag and the version.
  // Yes goes on; Ignore also writes the silencing into the settings file; No stops the start-up.
  if (app::ComCtlWarningDue(settings.comCtlWarning, version)) {
    switch (AskComCtlWarning(this, *boxes_)) {
      case ComCtlAnswer::Yes:
        break;
      case ComCtlAnswer::Ignore:
        if (app::SilenceComCtlWarning(iniPath_).status == app::OwnFileStatus::UntrustedLink)
          reportUntrustedSettingsLink();
        break;
      case ComCtlAnswer::No:
        return false;
    }
  }

  // A negative coordinate means no saved value, and that axis keeps the design position.
  applyWindowPosition(settings.winX, settings.winY);
  for (std::size_t i = 0; i < StoredOptionRows().size(); ++i)
    optionBox(StoredOptionRows()[i]->target)->setChecked(settings.options[i] != 0);
  pluginsDisabled_ = settings.pluginsDisabled();
  // Set before the plug-ins start: from here on a close runs the close query and saves the state.
  created_ = true;
  PluginsStartup(this, pluginsDisabled_, startDir_, iniPath_, *boxes_);
  return true;
}

// Each axis takes the saved value only if it is not negative. The window moves only if its frame
// overlaps the available area of some screen. Example: a frame about 480 wide saved at x 3000,
// with one screen covering x 0 to 1919, fails 3000 < 1920, so the window stays at (194, 103).
// Saved at x 1800 it overlaps and is moved.
void MainWindow::applyWindowPosition(int winX, int winY) {
  QPoint target = pos();
  if (winX >= 0) target.setX(winX);
  if (winY >= 0) target.setY(winY);
  // A saved position that lies entirely off every screen (a monitor was
  // removed, or the file holds nonsense) would hide the window: keep the
  // design position then.
  // (64-bit sums: a saved edge near the int limit must not wrap.)
  const QSize size = frameGeometry().size();
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableVirtualGeometry();
    if (qint64(target.x()) < qint64(area.left()) + area.width() &&
        qint64(target.x()) + size.width() > area.left() &&
        qint64(target.y()) < qint64(area.top()) + area.height() &&
        qint64(target.y()) + size.height() > area.top()) {
      move(target);
      return;
    }
  }
}

// The boxes whose rows depend on CheckBox1 (the option table's dependsOn):
// enabled while it is checked, unchecked when it is not.
void MainWindow::applyBlankRemovalRule() {
  const bool on = optionBox(OptionTarget::RemoveBlanks)->isChecked();
  for (const auto& [row, dependent] : optionBoxes_) {
    // dependsOn is optional; an empty one never equals RemoveBlanks, so rows without a dependency
    // are skipped.
    if (row->dependsOn != OptionTarget::RemoveBlanks) continue;
    dependent->setEnabled(on);
    // The dependents are unchecked as well as disabled, so a disabled box never adds a checked
    // option to optionState.
    if (!on) dependent->setChecked(false);
  }
}

// Mode 3 forces CheckBox1 on and locks it. setChecked emits toggled only on a real change, so the
// rule is also called directly for a box that was already checked.
void MainWindow::switchToSpacesOnlyMode() {
  checkBox(1)->setChecked(true);
  applyBlankRemovalRule();
  checkBox(1)->setEnabled(false);
}

void MainWindow::switchToLineBreakModes() {
  // A disabled CheckBox1 marks that mode 3 was active; only then are the boxes reset.
  if (checkBox(1)->isEnabled()) return;  // from mode 1 or 2: nothing changes
  // Unchecking CheckBox1 first lets the rule disable the boxes that depend on it, and then
  // CheckBox1 is enabled again for the user.
  checkBox(1)->setChecked(false);
  checkBox(2)->setChecked(false);
  checkBox(4)->setChecked(false);
  applyBlankRemovalRule();
  checkBox(1)->setEnabled(true);
}

// In mode 3 (RadioButton3) the frame hands the run over to space removal.
void MainWindow::runRestructuring() { runner_->run(Operation::Restructure); }

// Each button starts its operation through the runner, which runs it over the selected files.
void MainWindow::runCommentRemoval() { runner_->run(Operation::Comments); }
void MainWindow::runUmlautCorrection() { runner_->run(Operation::Umlauts); }
void MainWindow::runSpaceRemoval() { runner_->run(Operation::Spaces); }

void MainWindow::showAbout() {
  // exec blocks until the dialog closes; while it is up, ShowHelp gives the help window to it.
  AboutDialog dialog(this, *boxes_);
  dialog.exec();
}

void MainWindow::showHelp() { ShowHelp(this, kHelpContextMain); }

void MainWindow::viewSource() {
  // Uses the file list's current file name together with its directory.
  ViewSourceCommand(this, *boxes_, fileList_->fileName(), fileList_->directory());
}

void MainWindow::openInBrowser() { OpenInBrowserCommand(this, *boxes_, fileList_->fileName()); }

void MainWindow::showFileProperties() {
  FilePropertiesCommand(this, *boxes_, fileList_->fileName());
}

void MainWindow::showDirectoryProperties() {
  DirectoryPropertiesCommand(this, *boxes_, directoryList_->directory());
}

void MainWindow::runOverDirectoryTree(Operation operation) {
  // Tree runs take the current directory and the file list's masks, not the selection of files.
  runner_->runOverTree(operation, directoryList_->directory(), fileList_->masks());
}

void MainWindow::restoreSelectedFromBackup() {
  // Collects the full paths of the selected rows in list order. The list is read again only when
  // RestoreFromBackups returns true.
  QStringList paths;
  for (int row = 0; row < fileList_->count(); ++row) {
    if (fileList_->item(row)->isSelected()) paths << fileList_->filePath(row);
  }
  if (RestoreFromBackups(this, *boxes_, paths)) fileList_->refresh();
}

void MainWindow::selectAllFiles() {
  for (int row = 0; row < fileList_->count(); ++row) fileList_->item(row)->setSelected(true);
}

void MainWindow::selectNoFiles() {
  for (int row = 0; row < fileList_->count(); ++row) fileList_->item(row)->setSelected(false);
}

void MainWindow::showRunSummary(const QString& line) {
  // The first call adds a label below the design area and raises the fixed height once, by the
  // line height plus 4. Example: with a 14-pixel font the line is 16 high, 457 wide, and the
  // window becomes 473 by 507. Later calls reuse the label.
  constexpr int kMargin = 8;
  if (!summaryLine_) {
    // Below the window's fixed layout, which stays as it is.
    summaryLine_ = new QLabel(this);
    summaryLine_->setObjectName(QStringLiteral("RunSummaryLine"));
    summaryLine_->setTextFormat(Qt::PlainText);
    const int lineHeight = summaryLine_->fontMetrics().height() + 2;
    summaryLine_->setGeometry(kMargin, kClientSize.height(), kClientSize.width() - 2 * kMargin,
                              lineHeight);
    setFixedSize(kClientSize.width(), kClientSize.height() + lineHeight + 4);
  }
  // The whole line in its tool tip when it is cut to the window's width.
  summaryLine_->setToolTip(line);
  summaryLine_->setText(
      summaryLine_->fontMetrics().elidedText(line, Qt::ElideRight, summaryLine_->width()));
  // The full text also goes to the accessible description, as the visible text may be cut.
  summaryLine_->setAccessibleDescription(line);
  summaryLine_->show();
}

QString MainWindow::runSummary() const {
  // The full text, read from the tool tip because the label itself may show it shortened; empty
  // before the first summary.
  return summaryLine_ ? summaryLine_->toolTip() : QString();
}

void MainWindow::refreshFileList() { fileList_->refresh(); }

void MainWindow::refreshDirectoryList() { directoryList_->refresh(); }

void MainWindow::notifyPluginsOfFirstActivation() {
  // Notifies the plug-ins only once: the flag set by the constructor is cleared after the call.
  if (!firstActivatePending_) return;
  PluginsFirstActivate(this);
  firstActivatePending_ = false;
}

void MainWindow::changeEvent(QEvent* event) {
  // Only gaining activation counts, not losing it; the base handler runs in every case.
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    notifyPluginsOfFirstActivation();
  QWidget::changeEvent(event);
}

bool MainWindow::FormCloseQuery() {
  // A set closeQueryHook_ replaces the plug-in query entirely.
  if (closeQueryHook_) return closeQueryHook_();
  return PluginsCanClose(this);
}

void MainWindow::FormClose() {
  if (!iniPath_.empty()) {
    // Saves x() and y(), the frame position, which move() in applyWindowPosition takes back. With
    // no settings path nothing is saved, but the plug-ins are shut down anyway.
    app::ClosingState state{x(), y(), {}};
    for (const OptionRow* row : StoredOptionRows())
      state.options.emplace_back(row->settingsKey, optionBox(row->target)->isChecked());
    if (app::SaveClosingState(iniPath_, state).status == app::OwnFileStatus::UntrustedLink)
      reportUntrustedSettingsLink();
  }
  PluginsShutdown(this);
}

void MainWindow::reportUntrustedSettingsLink() {
  // Warns once per window, whether loading, silencing or saving met the refused link.
  if (settingsLinkReported_) return;
  settingsLinkReported_ = true;
  boxes_->ask(this, {Q(texts::kErrorTitle),
                     Q(texts::kOwnFileLinkRefused)
                         .arg(Q(texts::kSettingsNotUsed), QString::fromStdString(iniPath_)),
                     QMessageBox::Warning, QMessageBox::Ok});
}

// A refused query ignores the event and leaves the window and any run going. Every accepted close
// ends the run and quits, even before start-up was completed.
void MainWindow::closeEvent(QCloseEvent* event) {
  // Without a completed start-up there is nothing to ask or to save.
  if (created_ && !closed_) {
    if (!FormCloseQuery()) {
      event->ignore();
      return;
    }
    // Set before FormClose, so a later close event neither asks again nor saves a second time.
    closed_ = true;
    FormClose();
  }
  // A run that goes on stops at its next check point (its file stays
  // unwritten), and then the program quits.
  runner_->endRunAndQuit();
  event->accept();
}

}  // namespace trelvik::gui
