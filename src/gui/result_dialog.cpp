/*
 * Builds and runs the per-file review window of a batch run: the original text on the left and the
 * modified text on the right, each with a size label and take-over and preview buttons, plus find
 * and edit menus. The caller loads both texts with setTexts, which starts a background change
 * marker. Later edits restart the marking after a pause, and an edit counter drops results that no
 * longer match the texts. Taking a text stores a ResultChoice and accepts; the caller then reads
 * or takes the bytes. The layout is placed by hand from fixed constants, and the splitter keeps
 * the left editor's share of the width across resizes.
 */
#include "gui/result_dialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QInputEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <cmath>

#include "app/launcher.h"
#include "app/own_file_write.h"
#include "app/shell_error_text.h"
#include "gui/batch_dialog_texts.h"
#include "gui/change_marker.h"
#include "gui/dialog_placement.h"
#include "gui/find_dialog.h"
#include "gui/help_window.h"
#include "gui/message_box.h"
#include "gui/path_shortening.h"
#include "gui/review_editor.h"
#include "gui/texts.h"

namespace trelvik::gui {

namespace {

// Fixed pixel sizes of the hand-made layout; the minimum size, the panel positions and the
// centring of the middle buttons are all derived from them.
constexpr int kPanel2Height = 96;
constexpr int kStatusBarHeight = 19;
constexpr int kSidePanelWidth = 222;
constexpr int kGroupBoxWidth = 217;
constexpr int kMiddleButtonWidth = 89;
constexpr int kSplitterWidth = 3;

// Turns the UTF-8 text constants into QStrings.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QLabel* AddLabel(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* label = new QLabel(Text(text), parent);
  label->setObjectName(name);
  label->move(x, y);
  // Sized at once, so the caller can place a neighbour from this label's right edge.
  label->adjustSize();
  return label;
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* caption,
                       QStyle::StandardPixmap picture, const QRect& bounds) {
  auto* button = new QPushButton(parent->style()->standardIcon(picture), Text(caption), parent);
  button->setObjectName(name);
  // No button becomes the default, so Enter in an editor stays a line break; eventFilter handles
  // Enter for a focused button instead.
  button->setAutoDefault(false);
  button->setGeometry(bounds);
  return button;
}

QWidget* AddPanel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  return panel;
}

// Hands the preview file to the desktop's opener (as a rule the browser);
// the window keeps repainting while the opener is watched for a failure.
PreviewOpenResult OpenWithDesktop(const QString& path) {
  app::LaunchOptions options;
  // Processes pending events except user input, so the window repaints while the launcher waits,
  // but no clicks or keys reach the dialog meanwhile.
  options.idle = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  const app::LaunchResult launch = app::OpenWithDefaultApplication(path.toStdString(), options);
  PreviewOpenResult result;
  result.started = launch.started;
  // A failed start carries the shell's error text for its code; a started one leaves problem
  // empty.
  if (!launch.started) result.problem = QString::fromStdString(app::ShellErrorText(launch.code));
  return result;
}

}  // namespace

QString ChangesMarkedText(std::size_t count) {
  // The singular text is used only for exactly one; every other count, zero included, fills the
  // plural text.
  if (count == 1) return Text(batch_texts::kOneChangeMarked);
  return Text(batch_texts::kChangesMarked).arg(static_cast<qulonglong>(count));
}

QString SizeLabelText(std::size_t bytes) {
  return QString::number(static_cast<qulonglong>(bytes)) + Text(batch_texts::kByteSuffix);
}

// opener_ starts as the desktop opener and can be replaced through setPreviewOpener.
ResultDialog::ResultDialog(QWidget* owner, QString startDir)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint),
      startDir_(std::move(startDir)),
      opener_(OpenWithDesktop) {
  setObjectName("TErgebnis");
  setWindowTitle(Text(batch_texts::kResultCaption));
  setSizeGripEnabled(false);
  setFont(ShellFont());

  panel1_ = AddPanel(this, "Panel1");
  splitter_ = new QSplitter(Qt::Horizontal, panel1_);
  splitter_->setObjectName("Splitter1");
  splitter_->setHandleWidth(kSplitterWidth);
  splitter_->setChildrenCollapsible(false);
  edit1_ = new ReviewEditor("RichEdit1", splitter_);
  edit2_ = new ReviewEditor("RichEdit2", splitter_);
  splitter_->addWidget(edit1_);
  splitter_->addWidget(edit2_);
  // Extra width goes to the right editor, although resizeEvent and restorePlacement set both sizes
  // explicitly.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);

  panel2_ = new QFrame(this);
  panel2_->setObjectName("Panel2");
  panel2_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel2_->setLineWidth(1);
  panel3_ = AddPanel(panel2_, "Panel3");
  panel4_ = AddPanel(panel2_, "Panel4");
  panel5_ = AddPanel(panel2_, "Panel5");

  auto* group1 = new QGroupBox(Text(batch_texts::kOriginalGroup), panel3_);
  group1->setObjectName("GroupBox1");
  group1->setGeometry(3, 7, kGroupBoxWidth, 81);
  QLabel* caption1 = AddLabel(group1, "Label3", batch_texts::kFileSize, 8, 20);
  // The value starts at x 72 or 5 pixels right of its caption, whichever is further; a caption
  // ending at 80 puts the value at 85.
  size1_ = AddLabel(group1, "Label5", batch_texts::kSizeUnknown,
                    std::max(72, caption1->geometry().right() + 5), 20);
  auto* take1 = AddButton(group1, "BitBtn5", batch_texts::kTakeOver, QStyle::SP_DialogApplyButton,
                          QRect(8, 44, 97, 25));
  auto* preview1 = AddButton(group1, "BitBtn1", batch_texts::kPreview,
                             QStyle::SP_FileDialogContentsView, QRect(112, 44, 97, 25));

  auto* group2 = new QGroupBox(Text(batch_texts::kModifiedGroup), panel4_);
  group2->setObjectName("GroupBox2");
  group2->setGeometry(1, 7, kGroupBoxWidth, 81);
  QLabel* caption2 = AddLabel(group2, "Label4", batch_texts::kFileSize, 10, 20);
  size2_ = AddLabel(group2, "Label6", batch_texts::kSizeUnknown,
                    std::max(72, caption2->geometry().right() + 5), 20);
  auto* take2 = AddButton(group2, "BitBtn6", batch_texts::kTakeOver, QStyle::SP_DialogApplyButton,
                          QRect(8, 44, 97, 25));
  // Kept so eventFilter can record whether Shift was held on this button.
  take2_ = take2;
  // The rest of the run without a review each: Shift with the button, or
  // the button's context menu (also from the keyboard, with the menu key).
  take2->setToolTip(Text(batch_texts::kTakeOverHint));
  acceptRest_ = new QAction(Text(batch_texts::kTakeOverRest), take2);
  acceptRest_->setObjectName("AcceptRestAction");
  take2->addAction(acceptRest_);
  take2->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The context menu entry sets acceptsRest_ before accepting; acceptModified only ever sets that
  // flag and never clears it.
  connect(acceptRest_, &QAction::triggered, this, [this] {
    acceptsRest_ = true;
    acceptModified();
  });
  auto* preview2 = AddButton(group2, "BitBtn2", batch_texts::kPreview,
                             QStyle::SP_FileDialogContentsView, QRect(112, 44, 97, 25));

  helpButton_ = AddButton(panel5_, "BitBtn8", batch_texts::kHelp, QStyle::SP_DialogHelpButton,
                          QRect(0, 12, kMiddleButtonWidth, 25));
  cancelButton_ = AddButton(panel5_, "BitBtn7", batch_texts::kCancel, QStyle::SP_DialogCancelButton,
                            QRect(0, 63, kMiddleButtonWidth, 25));

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName("StatusBar1");
  statusBar_->setSizeGripEnabled(true);
  changesNote_ = new QLabel(statusBar_);
  changesNote_->setObjectName("ChangesNote");
  statusBar_->addPermanentWidget(changesNote_);
  marker_ = new ChangeMarker(this);
  // Edits are marked again once the typing pauses, in the background.
  constexpr int kRemarkDelayMs = 400;
  remarkTimer_ = new QTimer(this);
  remarkTimer_->setSingleShot(true);
  // Each textChanged restarts this single-shot timer, so marking runs once, 400 ms after the last
  // keystroke.
  remarkTimer_->setInterval(kRemarkDelayMs);
  connect(remarkTimer_, &QTimer::timeout, this, &ResultDialog::markChangesAgain);

  connect(take1, &QPushButton::clicked, this, &ResultDialog::acceptOriginal);
  connect(take2, &QPushButton::clicked, this, &ResultDialog::acceptModified);
  connect(preview1, &QPushButton::clicked, this, &ResultDialog::previewOriginal);
  connect(preview2, &QPushButton::clicked, this, &ResultDialog::previewModified);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpButton_, &QPushButton::clicked, this, [this] { ShowHelp(this, kHelpContext); });
  InstallHelpKey(this, kHelpContext);

  // Enter presses the focused button (see eventFilter).
  for (QPushButton* button : findChildren<QPushButton*>()) button->installEventFilter(this);

  setTabOrder(edit1_, edit2_);
  setTabOrder(edit2_, take1);
  setTabOrder(take1, preview1);
  setTabOrder(preview1, preview2);
  setTabOrder(preview2, take2);
  setTabOrder(take2, helpButton_);
  setTabOrder(helpButton_, cancelButton_);

  // One object name per entry of buildPopupMenu's items table, separators included, in the same
  // order.
  menu1_ = buildPopupMenu(edit1_, {"Suchen", "N2", "Rckgngig1", "N3", "Ausschneiden1", "Kopieren1",
                                   "Einfgen1", "Entfernen1", "N1", "Allesauswhlen1"});
  menu1_->setObjectName("PopupMenu1");
  menu2_ =
      buildPopupMenu(edit2_, {"MenuItem1", "MenuItem2", "MenuItem3", "MenuItem4", "MenuItem5",
                              "MenuItem6", "MenuItem7", "MenuItem8", "MenuItem9", "MenuItem10"});
  menu2_->setObjectName("PopupMenu2");

  // RichEdit1Change / RichEdit2Change: the editors know their size in bytes.
  connect(edit1_, &ReviewEditor::textChanged, this, [this] {
    updateSizeLabel(1);
    // edits_ is compared by the marker's callback, so a search that started before this edit
    // discards its result.
    ++edits_;
    remarkTimer_->start();
  });
  connect(edit2_, &ReviewEditor::textChanged, this, [this] {
    updateSizeLabel(2);
    ++edits_;
    remarkTimer_->start();
  });

  // The minimum size: both group boxes and one and a half middle buttons
  // wide; the button panel and the status bar and half the panel high.
  setMinimumSize(static_cast<int>(std::trunc(2 * kGroupBoxWidth + 1.5 * kMiddleButtonWidth)),
                 static_cast<int>(std::trunc(1.5 * kPanel2Height + kStatusBarHeight)));
  // The minimum set above works out to 567 by 163 pixels: 2 × 217 + 1.5 × 89 = 567.5, truncated,
  // and 1.5 × 96 + 19 = 163.
  resize(545, 391);
  layoutPanels();
  // With the default leftWidth_ of 267, the right editor gets the width less 267 and the 3-pixel
  // handle.
  splitter_->setSizes({leftWidth_, width() - leftWidth_ - kSplitterWidth});
  // Placed over the owner's top-level window, not over the owner widget itself.
  PlaceOverOwner(this, parentWidget() ? parentWidget()->window() : nullptr);
}

// Pairs each entry of the ten-item table with the object name at the same index, so names may have
// at most ten entries; null captions become separators. enableMenuItems addresses the items by
// these indexes.
QMenu* ResultDialog::buildPopupMenu(ReviewEditor* editor, const QStringList& names) {
  auto* menu = new QMenu(this);
  struct Item {
    const char* caption;
    QKeySequence shortcut;
    std::function<void()> run;
  };
  // which tells openFind which find dialog to use; any editor other than edit1_ counts as the
  // right one.
  const int which = editor == edit1_ ? 1 : 2;
  const Item items[] = {
      {batch_texts::kMenuFind, QKeySequence(Qt::CTRL | Qt::Key_F),
       [this, which] { openFind(which); }},
      {nullptr, {}, {}},
      {batch_texts::kMenuUndo, QKeySequence(Qt::CTRL | Qt::Key_Z), [editor] { editor->undo(); }},
      {nullptr, {}, {}},
      {batch_texts::kMenuCut, QKeySequence(Qt::CTRL | Qt::Key_X), [editor] { editor->cut(); }},
      {batch_texts::kMenuCopy, QKeySequence(Qt::CTRL | Qt::Key_C), [editor] { editor->copy(); }},
      {batch_texts::kMenuPaste, QKeySequence(Qt::CTRL | Qt::Key_V),
       [editor] { editor->pastePlainText(); }},
      {batch_texts::kMenuDelete, QKeySequence(Qt::Key_Delete),
       [editor] { editor->removeSelectedText(); }},
      {nullptr, {}, {}},
      {batch_texts::kMenuSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A),
       [editor] { editor->selectAll(); }},
  };
  for (int i = 0; i < names.size(); ++i) {
    QAction* action =
        items[i].caption ? menu->addAction(Text(items[i].caption)) : menu->addSeparator();
    action->setObjectName(names[i]);
    if (!items[i].caption) continue;
    action->setShortcut(items[i].shortcut);
    // The editor handles its standard keys itself (with the same effect);
    // the shortcuts reach these items for the rest (Ctrl+F).
    action->setShortcutContext(Qt::WidgetShortcut);
    // The actions are added to the editor so that their WidgetShortcut shortcuts fire while that
    // editor has focus.
    editor->addAction(action);
    connect(action, &QAction::triggered, this, items[i].run);
  }
  // The enabled state is recomputed each time the menu opens, since selection, undo history and
  // clipboard change in between.
  connect(menu, &QMenu::aboutToShow, this, [this, menu, editor] { enableMenuItems(menu, editor); });
  connect(editor, &QWidget::customContextMenuRequested, this,
          [menu, editor](const QPoint& pos) { menu->popup(editor->viewport()->mapToGlobal(pos)); });
  return menu;
}

void ResultDialog::enableMenuItems(QMenu* menu, ReviewEditor* editor) {
  // PopupMenu1Popup / PopupMenu2Popup.
  const QList<QAction*> actions = menu->actions();
  const bool writable = !editor->isReadOnly();
  const bool selection = editor->hasSelection();
  const QMimeData* clipboard = QApplication::clipboard()->mimeData();
  // Index 2 is Undo, 4 Cut, 5 Copy, 6 Paste and 7 Delete. Find and Select All stay enabled, and
  // Copy needs only a selection, so it also works in a read-only editor.
  actions[2]->setEnabled(writable && editor->isUndoAvailable());
  actions[4]->setEnabled(writable && selection);
  actions[5]->setEnabled(selection);
  actions[6]->setEnabled(writable && clipboard && clipboard->hasText());
  actions[7]->setEnabled(writable && selection);
}

FindDialog* ResultDialog::findDialog(int which) {
  // Created on first use, one per editor, and kept; the reference writes the new pointer back into
  // find1_ or find2_.
  FindDialog*& dialog = which == 1 ? find1_ : find2_;
  if (!dialog) {
    dialog = new FindDialog(which == 1 ? "FindDialog1" : "FindDialog2", this);
    // Find Next searches again in the same editor the dialog belongs to.
    connect(dialog, &FindDialog::findNext, this, [this, which] { find(which); });
  }
  return dialog;
}

void ResultDialog::openFind(int which) {
  FindDialog* dialog = findDialog(which);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void ResultDialog::findInOriginal() { find(1); }

void ResultDialog::find(int which) {
  FindDialog* dialog = findDialog(which);
  ReviewEditor* editor = which == 1 ? edit1_ : edit2_;
  // FindForward returns true on a hit. Otherwise the end-of-search box is parented to the find
  // dialog while it is visible, so it appears over that dialog.
  if (FindForward(editor, dialog->findText(), dialog->findFlags())) return;
  boxes_->ask(dialog->isVisible() ? static_cast<QWidget*>(dialog) : this,
              {Text(batch_texts::kFindEndTitle), Text(batch_texts::kFindEndText),
               QMessageBox::Information, QMessageBox::Ok});
}

void ResultDialog::setCurrentFile(const QString& path) {
  currentFile_ = path;
  showCurrentFile();
}

int ResultDialog::statusPathRoom() const {
  // The bar's margins and size grip, and the note with its spacing.
  constexpr int kBarMargins = 24;
  constexpr int kNoteSpacing = 16;
  // For example, a bar 600 pixels wide with a note measuring 140 leaves 600 − 24 − 156 = 420; a
  // negative room is clamped to 0.
  int room = statusBar_->width() - kBarMargins;
  const QString note = changesNote_->text();
  if (!note.isEmpty()) room -= changesNote_->fontMetrics().horizontalAdvance(note) + kNoteSpacing;
  return std::max(0, room);
}

void ResultDialog::showCurrentFile() {
  // Nothing is shown until a file is set. The tooltip keeps the full path because the shown text
  // may be shortened.
  if (currentFile_.isEmpty()) return;
  const QString text = ShortenPath(Text(batch_texts::kStatusPrefix) + currentFile_,
                                   statusBar_->fontMetrics(), statusPathRoom());
  statusBar_->showMessage(text);
  statusBar_->setToolTip(currentFile_);
}

ResultDialog::~ResultDialog() {
  // The search reads the editors' texts: it ends before they go.
  marker_->stop();
}

void ResultDialog::setTexts(FileReview review) {
  // Stopped before loading, since a running search may still read the bytes that are about to be
  // replaced.
  marker_->stop();
  edit1_->load(std::move(review.original), review.encoding, review.eol);
  // The right text is loaded in the result encoding and the left in the file's own; both use the
  // file's line ending.
  edit2_->load(std::move(review.modified), review.resultEncoding(), review.eol);
  updateSizeLabel(1);
  updateSizeLabel(2);
  // Cleared so the note stays empty while the search for the new texts runs.
  changesNote_->clear();
  showCurrentFile();
  // Loading is no edit: nothing to mark again.
  remarkTimer_->stop();
  // The changes are marked when they are found, without holding up the
  // dialog (the loaded bytes stay as they are while the editors live).
  markChanges(edit1_->loadedBytes(), edit2_->loadedBytes());
}

void ResultDialog::markChanges(std::string_view original, std::string_view modified) {
  // A result is shown only for the texts as they still are: an edit made
  // during the search starts another one once the typing pauses.
  const unsigned edits = edits_;
  // The edit count is captured at the start. If a search starts at 3 and one keystroke makes
  // edits_ 4, the result is dropped, and the timer's next run marks the current texts.
  marker_->start(original, modified, [this, edits](ChangeRegions regions) {
    if (edits == edits_) showChanges(std::move(regions));
  });
}

void ResultDialog::markChangesAgain() {
  marker_->stop();  // it may read the texts of the last search
  // Copies held in members, because the marker only gets views of them; the previous search is
  // stopped before they are overwritten.
  markedTexts_[0] = edit1_->bytesToWrite();
  markedTexts_[1] = edit2_->bytesToWrite();
  markChanges(markedTexts_[0], markedTexts_[1]);
}

void ResultDialog::showChanges(ChangeRegions regions) {
  // The count is taken from the right side's regions; an incomplete search shows the given-up text
  // instead of a count.
  const std::size_t count = regions.modified.size();
  edit1_->setMarks(std::move(regions.original));
  edit2_->setMarks(std::move(regions.modified));
  changesNote_->setText(regions.complete ? ChangesMarkedText(count)
                                         : Text(batch_texts::kMarkingGivenUp));
  showCurrentFile();  // the room beside the note changed
}

QString ResultDialog::changesNote() const { return changesNote_->text(); }

// These copy the bytes; the take variants move them out of the editors.
std::string ResultDialog::originalBytes() const { return edit1_->bytesToWrite(); }
std::string ResultDialog::modifiedBytes() const { return edit2_->bytesToWrite(); }
std::string ResultDialog::takeOriginalBytes() {
  // Remarking and any running search are stopped before the bytes leave the editor, so neither
  // touches that text afterwards.
  remarkTimer_->stop();
  marker_->stop();
  return edit1_->takeBytesToWrite();
}
std::string ResultDialog::takeModifiedBytes() {
  remarkTimer_->stop();
  marker_->stop();
  return edit2_->takeBytesToWrite();
}

void ResultDialog::acceptOriginal() {
  resultChoice_ = ResultChoice::WriteOriginal;
  accept();
}

void ResultDialog::acceptModified() {
  // eventFilter updates shiftOnTake2_ on every mouse release and key event on this button, so
  // Shift with a click, or Shift with Enter or Space, also takes the rest.
  if (shiftOnTake2_) acceptsRest_ = true;
  resultChoice_ = ResultChoice::WriteModified;
  accept();
}

bool ResultDialog::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == take2_ && (type == QEvent::MouseButtonRelease || type == QEvent::KeyPress ||
                            type == QEvent::KeyRelease)) {
    // Mouse release is watched because the click happens on release; key presses and releases
    // cover Space and Enter.
    shiftOnTake2_ = static_cast<QInputEvent*>(event)->modifiers() & Qt::ShiftModifier;
  }
  // The buttons are no default buttons (Enter in an editor is a line
  // break), so Enter on a focused button presses it here, as Space does.
  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* button = qobject_cast<QPushButton*>(watched);
    const Qt::KeyboardModifiers others =
        key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (button && button->isEnabled() && others == Qt::NoModifier &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      button->click();
      // Consumed, so the key press goes no further.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

ResultPlacement ResultDialog::placement() const {
  const QList<int> sizes = splitter_->sizes();
  // If the splitter does not report exactly two sizes, the last stored left width is used.
  return {saveGeometry(), sizes.size() == 2 ? sizes[0] : leftWidth_};
}

void ResultDialog::restorePlacement(const ResultPlacement& placement) {
  if (!placement.geometry.isEmpty()) restoreGeometry(placement.geometry);
  // The split as it was, at this width: the resize on showing keeps it.
  lastResultWidth_ = width();
  // A stored width of 0 is ignored; a larger one is capped at the dialog's width.
  if (placement.leftWidth > 0) leftWidth_ = std::min(placement.leftWidth, width());
  layoutPanels();
  splitter_->setSizes({leftWidth_, std::max(0, width() - leftWidth_ - kSplitterWidth)});
}

void ResultDialog::previewOriginal() { preview(edit1_, batch_texts::kPreviewFile1); }
void ResultDialog::previewModified() { preview(edit2_, batch_texts::kPreviewFile2); }

void ResultDialog::preview(ReviewEditor* editor, const char* fileName) {
  const QString path = startDir_ + Text(fileName);
  // Replaced by a temporary renamed over it, never written through the name:
  // a link or FIFO that someone put there cannot lead the text elsewhere.
  const app::OwnFileResult written =
      app::WriteOwnFile(QFile::encodeName(path).toStdString(), editor->bytesToWrite());
  // A refused link gets its own message, naming the path, instead of the general write failure.
  if (written.status == app::OwnFileStatus::UntrustedLink) {
    boxes_->ask(
        this, {Text(batch_texts::kErrorTitle),
               texts::Q(texts::kOwnFileLinkRefused).arg(texts::Q(texts::kPreviewNotWritten), path),
               QMessageBox::Critical, QMessageBox::Ok});
    return;
  }
  // Any other failure reports the system error text for the result's error number.
  if (!written) {
    boxes_->ask(this,
                {Text(batch_texts::kErrorTitle),
                 Text(batch_texts::kPreviewWriteFailed).arg(path, qt_error_string(written.error)),
                 QMessageBox::Critical, QMessageBox::Ok});
    return;
  }
  const PreviewOpenResult result = opener_(path);
  // The opener's problem text and the path are shown only when the start failed.
  if (result.started) return;
  boxes_->ask(this, {Text(batch_texts::kErrorTitle),
                     Text(batch_texts::kBrowserFailedHead) + result.problem +
                         Text(batch_texts::kBrowserFailedTail) + path,
                     QMessageBox::Critical, QMessageBox::Ok});
}

void ResultDialog::updateSizeLabel(int which) {
  ReviewEditor* editor = which == 1 ? edit1_ : edit2_;
  (which == 1 ? size1_ : size2_)->setText(SizeLabelText(editor->sizeInBytes()));
  (which == 1 ? size1_ : size2_)->adjustSize();
}

void ResultDialog::showEvent(QShowEvent* event) {
  // FormShow: both sizes as the texts are now.
  updateSizeLabel(1);
  updateSizeLabel(2);
  QDialog::showEvent(event);
}

void ResultDialog::resizeEvent(QResizeEvent* event) {
  // FormResize: the left editor keeps its share of the width.
  const QList<int> sizes = splitter_->sizes();
  // If the split is missing or the left side is 0, the stored left width is used.
  const int left = sizes.size() == 2 && sizes[0] > 0 ? sizes[0] : leftWidth_;
  const int width = event->size().width();
  // Keeps the left share: at 545 wide with 267 on the left, a resize to 700 gives trunc(700 × 267
  // / 545) = 342, and the right editor gets 700 − 342 − 3 = 355.
  leftWidth_ = static_cast<int>(std::trunc(width * (static_cast<double>(left) / lastResultWidth_)));
  lastResultWidth_ = width;
  layoutPanels();
  splitter_->setSizes({leftWidth_, std::max(0, width - leftWidth_ - kSplitterWidth)});
  QDialog::resizeEvent(event);
}

void ResultDialog::layoutPanels() {
  const int w = width();
  const int h = height();
  // Placed from the bottom up: the status bar at the foot, the button panel above it, and the
  // editors' panel filling what remains, never below 0 high.
  statusBar_->setGeometry(0, h - kStatusBarHeight, w, kStatusBarHeight);
  panel2_->setGeometry(0, h - kStatusBarHeight - kPanel2Height, w, kPanel2Height);
  panel1_->setGeometry(0, 0, w, std::max(0, h - kStatusBarHeight - kPanel2Height));
  splitter_->setGeometry(0, 0, panel1_->width(), panel1_->height());
  const int inner = kPanel2Height - 2;
  // Both side panels sit inside the frame's 1-pixel border, one at each edge. Panel5 gets the rest
  // between them: at 600 wide that is 600 − 2 − 444 = 154, and centring then puts both middle
  // buttons at x (154 − 89) / 2 = 32.
  panel3_->setGeometry(1, 1, kSidePanelWidth, inner);
  panel4_->setGeometry(w - 1 - kSidePanelWidth, 1, kSidePanelWidth, inner);
  panel5_->setGeometry(1 + kSidePanelWidth, 1, std::max(0, w - 2 - 2 * kSidePanelWidth), inner);
  centreMiddleButtons();
  // The room for the path depends on the width, so the path is shortened again.
  showCurrentFile();
}

void ResultDialog::centreMiddleButtons() {
  // Both buttons centred: left = (panel width - button width) / 2, truncated.
  const int left = (panel5_->width() - kMiddleButtonWidth) / 2;
  // Only x changes; the y positions set at creation, 12 and 63, are kept.
  helpButton_->move(left, helpButton_->y());
  cancelButton_->move(left, cancelButton_->y());
}

}  // namespace trelvik::gui
