#pragma once
// TErgebnis: the review of one file. The original text (RichEdit1) and the
// modified text (RichEdit2) side by side with their sizes; either can be
// edited, searched and previewed in the browser; "Übernehmen" under a text
// chooses it for writing (WriteOriginal or WriteModified), "&Abbrechen" and
// the close box choose nothing (WriteNothing).

#include <QByteArray>
#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

#include "batch/batch_frontend.h"
#include "gui/change_regions.h"
#include "gui/message_box.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTimer;

namespace trelvik::gui {

class ChangeMarker;
class FindDialog;
class ReviewEditor;

// The result of handing a preview file to the browser: `problem` is the
// German reason when it could not be started.
struct PreviewOpenResult {
  bool started = true;
  QString problem;
};
using PreviewOpener = std::function<PreviewOpenResult(const QString& path)>;

// Where the dialog stood and how its editors were split, for the next file
// of the same run.
struct ResultPlacement {
  QByteArray geometry;  // QWidget::saveGeometry()
  int leftWidth = 0;    // RichEdit1's width
};

class ResultDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 5;

  // `startDir` ends with a separator; the preview files go there.
  ResultDialog(QWidget* owner, QString startDir);
  ~ResultDialog() override;

  void setPreviewOpener(PreviewOpener opener) { opener_ = std::move(opener); }
  // The boxes of the search's end and of the preview's failures (on screen
  // unless other boxes are given; `boxes` must outlive the dialog).
  void setMessageBoxes(MessageBoxes& boxes) { boxes_ = &boxes; }

  // StatusBar1: "Aktuelle Datei: " and the path, shortened to fit.
  void setCurrentFile(const QString& path);
  // Loads both texts (bytes of the file's encoding); pass the review with
  // std::move to spare copying large texts.
  void setTexts(FileReview review);

  ResultChoice resultChoice() const { return resultChoice_; }
  // Whether the modified text was taken for this file and for every further
  // file of the run, without a review each (Shift with "Übernehmen" under
  // "Modifizierte Datei", or the button's context menu).
  bool acceptsRest() const { return acceptsRest_; }
  QAction* acceptRestAction() const { return acceptRest_; }

  ResultPlacement placement() const;
  // Before the dialog is shown: size, position and split of an earlier one.
  void restorePlacement(const ResultPlacement& placement);
  // The bytes to write for the left and the right text.
  std::string originalBytes() const;
  std::string modifiedBytes() const;
  // The same, taken out of the dialog once it is closed.
  std::string takeOriginalBytes();
  std::string takeModifiedBytes();

  // The status bar's note on the marked changes (empty while they are
  // looked for).
  QString changesNote() const;

  ReviewEditor* leftEditor() const { return edit1_; }
  ReviewEditor* rightEditor() const { return edit2_; }
  FindDialog* findDialog(int which);
  QMenu* popupMenu(int which) const { return which == 1 ? menu1_ : menu2_; }

  // The buttons' and menus' handlers: BitBtn5 and BitBtn6 ("Übernehmen"
  // under each text), BitBtn1 and BitBtn2 ("Vorschau"), and the find dialog
  // of the original text (FindDialog1).
  void acceptOriginal();
  void acceptModified();
  void previewOriginal();
  void previewModified();
  void findInOriginal();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMenu* buildPopupMenu(ReviewEditor* editor, const QStringList& names);
  void enableMenuItems(QMenu* menu, ReviewEditor* editor);
  void openFind(int which);
  void find(int which);
  void preview(ReviewEditor* editor, const char* fileName);
  void updateSizeLabel(int which);
  void layoutPanels();
  // Looks for the changes between the two texts on the marker's thread;
  // the texts must stay as they are until it ends or is stopped.
  void markChanges(std::string_view original, std::string_view modified);
  // After edits: the texts as they are now, marked again.
  void markChangesAgain();
  void showChanges(ChangeRegions regions);
  // Room for the path in the status bar, beside the note on the changes.
  int statusPathRoom() const;
  void showCurrentFile();
  void centreMiddleButtons();

  QString startDir_;
  QString currentFile_;
  PreviewOpener opener_;
  MessageBoxes* boxes_ = &ScreenMessageBoxes();
  ResultChoice resultChoice_ = ResultChoice::WriteNothing;
  bool acceptsRest_ = false;
  bool shiftOnTake2_ = false;  // Shift was held when BitBtn6 was last pressed
  int lastResultWidth_ = 545;  // LastResultWidth: the width at creation or last resize
  int leftWidth_ = 267;        // RichEdit1's width at that moment

  QWidget* panel1_ = nullptr;
  QSplitter* splitter_ = nullptr;
  ReviewEditor* edit1_ = nullptr;
  ReviewEditor* edit2_ = nullptr;
  QFrame* panel2_ = nullptr;
  QWidget* panel3_ = nullptr;
  QWidget* panel4_ = nullptr;
  QWidget* panel5_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QPushButton* take2_ = nullptr;
  QAction* acceptRest_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QLabel* size1_ = nullptr;
  QLabel* size2_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* changesNote_ = nullptr;
  ChangeMarker* marker_ = nullptr;
  QTimer* remarkTimer_ = nullptr;
  unsigned edits_ = 0;          // edits of either text so far
  std::string markedTexts_[2];  // the texts as the last search after edits saw them
  QMenu* menu1_ = nullptr;
  QMenu* menu2_ = nullptr;
  FindDialog* find1_ = nullptr;
  FindDialog* find2_ = nullptr;
};

// "1234 Byte"
QString SizeLabelText(std::size_t bytes);
// "1 Änderung markiert", "3 Änderungen markiert"
QString ChangesMarkedText(std::size_t count);

}  // namespace trelvik::gui
