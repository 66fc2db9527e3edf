#pragma once
// TErgebnis: the review of one file. The original text (RichEdit1) and the
// modified text (RichEdit2) side by side with their sizes; either can be
// edited, searched and previewed in the browser; "Übernehmen" under a text
// chooses it for writing (WriteOriginal or WriteModified), "&Abbrechen" and
// the close box choose nothing (WriteNothing).

#include <QDialog>
#include <functional>
#include <string>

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

  // Handlers of the buttons and menus, named after their controls.
  void BitBtn5Click();  // Übernehmen (original)
  void BitBtn6Click();  // Übernehmen (modified)
  void BitBtn1Click();  // Vorschau (original)
  void BitBtn2Click();  // Vorschau (modified)
  void FindDialog1Find();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QMenu* buildPopupMenu(ReviewEditor* editor, const QStringList& names);
  void enableMenuItems(QMenu* menu, ReviewEditor* editor);
  void openFind(int which);
  void find(int which);
  void preview(ReviewEditor* editor, const char* fileName);
  void updateSizeLabel(int which);
  void layoutPanels();
  void showChanges(ChangeRegions regions);
  void Panel5Resize();

  QString startDir_;
  QString currentFile_;
  PreviewOpener opener_;
  MessageBoxes* boxes_ = &ScreenMessageBoxes();
  ResultChoice resultChoice_ = ResultChoice::WriteNothing;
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
  QPushButton* cancelButton_ = nullptr;
  QLabel* size1_ = nullptr;
  QLabel* size2_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* changesNote_ = nullptr;
  ChangeMarker* marker_ = nullptr;
  QMenu* menu1_ = nullptr;
  QMenu* menu2_ = nullptr;
  FindDialog* find1_ = nullptr;
  FindDialog* find2_ = nullptr;
};

// "1234 Byte"
QString SizeLabelText(std::size_t bytes);

}  // namespace trelvik::gui
