#pragma once
// One editor of the result dialog (RichEdit1 or RichEdit2): shows a file's
// bytes as text without word wrap, lets the user edit it, and gives back the
// bytes to write: the very bytes it was given while the text is unedited,
// else the edited text in the file's encoding and line-break style.
//
// Large texts are loaded in slices from the event loop, so that the dialog
// opens at once and stays responsive (the editor is read-only meanwhile).
// A line longer than kMaxShownLine characters is shown in rows of that
// length, since laying out a line of megabytes would freeze the program;
// such a text can be searched, copied and taken over, but not edited.
// Paste inserts plain text only.

#include <QPlainTextEdit>
#include <string>

#include "transform/options.h"

class QTimer;

namespace trelvik::gui {

class ReviewEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  static constexpr int kMaxShownLine = 4000;
  static constexpr std::size_t kSliceBytes = 256 * 1024;

  explicit ReviewEditor(const QString& objectName, QWidget* parent = nullptr);

  // Starts loading `bytes`; the first slice is shown before this returns.
  void load(std::string bytes, TextEncoding encoding, EolStyle eol);
  // Loads the rest at once (tests, and before writing a preview file).
  void finishLoading();
  bool isLoading() const { return loadPos_ < bytes_.size(); }
  // Whether a line had to be shown in rows (the text is then read-only).
  bool isShownInRows() const { return shownInRows_; }

  // The bytes as they would be written now.
  std::string bytesToWrite() const;
  // The same, taking them out of the editor (no copy of a large unedited
  // text); the editor is done with afterwards.
  std::string takeBytesToWrite();
  // Their number, cheaply while the text is unedited.
  std::size_t sizeInBytes() const;
  bool isEdited() const;

  // Paste the clipboard's plain text over the selection (nothing when the
  // clipboard holds no text).
  void pastePlainText();

 signals:
  void loadingFinished();

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void loadSlice();
  QString displayText(const QString& decoded);

  std::string bytes_;
  TextEncoding encoding_ = TextEncoding::Cp1252;
  EolStyle eol_ = EolStyle::Lf;
  std::size_t loadPos_ = 0;
  int column_ = 0;          // characters since the last line break shown
  bool pendingCr_ = false;  // the previous slice ended in CR
  bool shownInRows_ = false;
  QTimer* sliceTimer_ = nullptr;
};

}  // namespace trelvik::gui
