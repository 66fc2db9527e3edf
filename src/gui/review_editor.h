#pragma once
// One editor of the result dialog (RichEdit1 or RichEdit2): shows a file's
// bytes as text without word wrap and lets the user edit it, at any size and
// any line length. The text, its undo history, marks, words and search are
// the editor's ReviewDocument; the widget paints it, keeps the caret and the
// selection, and turns keys, the mouse and the clipboard into its edits. What
// is not edited is written back as the very bytes it was; typed and pasted
// text is encoded in the file's encoding, and Enter inserts the file's line
// break. Tab moves the focus, as in any dialog: a tab is only ever pasted.
//
// Every character takes one cell of a fixed-width font, so finding what to
// draw costs nothing in the length of a line: a page that is one line of
// 40 MB scrolls and edits like a short one. A tab shows as a tab mark (⇥)
// in one cell, control characters and NUL as their control pictures, bytes that are no
// valid UTF-8 in a UTF-8 text as U+FFFD (each stays the byte it was).

#include <QAbstractScrollArea>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "gui/change_regions.h"
#include "gui/review_document.h"
#include "transform/options.h"

class QPainter;

namespace trelvik::gui {

class ReviewEditor : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit ReviewEditor(const QString& objectName, QWidget* parent = nullptr);

  // Shows `bytes` (taken over without a copy); undo history is cleared.
  void load(std::string bytes, TextEncoding encoding, EolStyle eol);

  // The bytes as they would be written now.
  std::string bytesToWrite() const;
  // The same, taking them out of the editor (no copy of an unedited text);
  // the editor is empty afterwards.
  std::string takeBytesToWrite();
  std::size_t sizeInBytes() const { return document_.size(); }
  // Whether the text differs from what was loaded by an edit not undone.
  bool isEdited() const { return document_.isEdited(); }

  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }

  // Positions are byte offsets into the text.
  std::size_t caretPosition() const { return caret_; }
  std::size_t selectionStart() const { return std::min(anchor_, caret_); }
  std::size_t selectionEnd() const { return std::max(anchor_, caret_); }
  bool hasSelection() const { return anchor_ != caret_; }
  // Selects [start, end); the caret goes to `end`, which is scrolled into view.
  void setSelection(std::size_t start, std::size_t end);
  void setCaretPosition(std::size_t pos);
  void moveCaretToEnd() { setCaretPosition(document_.size()); }
  QString selectedText() const;
  QString toPlainText() const;
  std::size_t lineCount() const { return document_.lineCount(); }

  // Replace the selection by `text` (the editor's line breaks become the
  // file's), as typing does.
  void insertPlainText(const QString& text);
  void removeSelectedText();
  void selectAll();
  void copy() const;
  void cut();
  // Paste the clipboard's plain text over the selection (nothing when the
  // clipboard holds no text).
  void pastePlainText();
  void undo();
  void redo();
  bool isUndoAvailable() const { return document_.canUndo(); }

  // The first match of `needle` at or after `from` (whole words only, case
  // folded for letters of the code page unless `matchCase`), or npos.
  std::size_t find(const QString& needle, std::size_t from, bool matchCase, bool wholeWord) const {
    return document_.find(needle, from, matchCase, wholeWord);
  }
  // The number of bytes `text` takes in this editor's text.
  std::size_t encodedSize(const QString& text) const { return document_.encode(text).size(); }

  // Ranges shown with a light background (where the texts differ); they
  // move with edits of the text around them.
  void setMarks(std::vector<ByteRange> marks);
  const std::vector<ByteRange>& marks() const { return document_.marks(); }
  // The bytes the editor was loaded with, unchanged by edits, until the
  // next load() or takeBytesToWrite().
  std::string_view loadedBytes() const { return document_.loadedBytes(); }

  // The cell of `pos` in its line (for tests and the caret).
  std::size_t columnOf(std::size_t pos) const { return document_.columnOf(pos); }

  // The text behind the editor, to read; edits go through the editor, which
  // keeps the caret and the view in step with them.
  const ReviewDocument& document() const { return document_; }

 signals:
  void textChanged();
  void selectionChanged();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // Replaces [pos, pos + length) as one step of the undo history and puts
  // the caret behind the new bytes (nothing when read-only).
  void replace(std::size_t pos, std::size_t length, std::string_view bytes, bool typing);
  // Replaces the selection by `text`, as typing (`typing`) or pasting does.
  void replaceSelection(const QString& text, bool typing);
  // Shows the text after an edit, undo or redo and tells about it.
  void showEdit();
  std::size_t positionAt(const QPoint& point) const;
  void moveCaret(std::size_t pos, bool keepAnchor, bool keepGoal = false);
  void paintMarks(QPainter& painter, std::size_t from, std::size_t to, int top) const;
  void ensureCaretVisible();
  void updateScrollBars();
  int visibleLines() const;
  int visibleColumns() const;

  ReviewDocument document_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  std::size_t goalColumn_ = 0;
  bool readOnly_ = false;
  bool caretShown_ = false;
  qreal cellWidth_ = 8;
  int lineHeight_ = 16;
  int ascent_ = 12;
};

}  // namespace trelvik::gui
