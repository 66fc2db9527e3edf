#pragma once
// One editor of the result dialog (RichEdit1 or RichEdit2): shows a file's
// bytes as text without word wrap and lets the user edit it, at any size and
// any line length. The text stays bytes in the file's encoding (a piece
// table over the loaded bytes), so what is not edited is written back as
// the very bytes it was; typed and pasted text is encoded in the file's
// encoding, and Enter inserts the file's line break. Tab moves the focus, as
// in any dialog: a tab is only ever pasted.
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
#include "gui/piece_text.h"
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
  std::size_t sizeInBytes() const { return text_.size(); }
  // Whether the text differs from what was loaded by an edit not undone.
  bool isEdited() const { return undoIndex_ != 0; }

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
  void moveCaretToEnd() { setCaretPosition(text_.size()); }
  QString selectedText() const;
  QString toPlainText() const;
  std::size_t lineCount() const { return text_.lineCount(); }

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
  bool isUndoAvailable() const { return undoIndex_ > 0; }

  // The first match of `needle` at or after `from` (whole words only, case
  // folded for letters of the code page unless `matchCase`), or npos.
  std::size_t find(const QString& needle, std::size_t from, bool matchCase, bool wholeWord) const;
  // The number of bytes `text` takes in this editor's text.
  std::size_t encodedSize(const QString& text) const { return encodeForInsert(text).size(); }

  // Ranges shown with a light background (where the texts differ); they
  // move with edits of the text around them.
  void setMarks(std::vector<ByteRange> marks);
  const std::vector<ByteRange>& marks() const { return marks_; }
  // The bytes the editor was loaded with, unchanged by edits, until the
  // next load() or takeBytesToWrite().
  std::string_view loadedBytes() const { return text_.loadedBytes(); }

  // The cell of `pos` in its line (for tests and the caret).
  std::size_t columnOf(std::size_t pos) const;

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
  struct Edit {
    std::size_t pos;
    std::string removed;
    std::string inserted;
  };
  // Where the cells of a line were last counted up to (UTF-8 only: in code
  // page 1252 a cell is a byte).
  struct CellMark {
    std::size_t lineStart = 0;
    std::size_t pos = 0;
    std::size_t cells = 0;
    bool valid = false;
  };

  void replace(std::size_t pos, std::size_t length, std::string_view bytes, bool typing);
  void applyEdit(std::size_t pos, std::size_t length, std::string_view bytes);
  std::string encodeForInsert(const QString& text) const;
  std::size_t nextPosition(std::size_t pos) const;
  std::size_t previousPosition(std::size_t pos) const;
  std::size_t positionAtCell(std::size_t line, std::size_t cell) const;
  std::size_t positionAt(const QPoint& point) const;
  std::size_t cellsBetween(std::size_t from, std::size_t to) const;
  QString cellsText(std::size_t from, std::size_t to, std::size_t maxCells) const;
  void moveCaret(std::size_t pos, bool keepAnchor, bool keepGoal = false);
  void paintMarks(QPainter& painter, std::size_t from, std::size_t to, int top) const;
  void ensureCaretVisible();
  void updateScrollBars();
  int visibleLines() const;
  int visibleColumns() const;
  bool isWordByte(std::size_t pos) const;
  // Where Ctrl+Right and Ctrl+Left go: the start of the next or of this
  // (or the previous) word.
  std::size_t nextWordStart(std::size_t pos) const;
  std::size_t previousWordStart(std::size_t pos) const;

  PieceText text_;
  std::vector<ByteRange> marks_;
  TextEncoding encoding_ = TextEncoding::Cp1252;
  EolStyle eol_ = EolStyle::Lf;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  std::size_t goalColumn_ = 0;
  bool readOnly_ = false;
  bool caretShown_ = false;
  std::vector<Edit> undo_;
  std::size_t undoIndex_ = 0;  // edits applied; undo_[undoIndex_..] can be redone
  bool lastEditTyping_ = false;
  mutable CellMark cellMarks_[2];
  mutable int nextCellMark_ = 0;
  qreal cellWidth_ = 8;
  int lineHeight_ = 16;
  int ascent_ = 12;
};

}  // namespace trelvik::gui
