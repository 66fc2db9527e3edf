#pragma once
// The text behind one editor of the result dialog, without any widget: the
// bytes in the file's encoding (a piece table over the loaded bytes), the
// undo history, the change marks that move with edits, positions and lines,
// the cells the characters take, words and the search. The editor widget
// (ReviewEditor) paints it and turns keys and the mouse into its edits.
//
// Positions are byte offsets into the text. Every character takes one cell:
// in code page 1252 a byte, in UTF-8 a lead byte with the continuation bytes
// it announces (any other byte, a stray continuation byte included, is a
// cell of its own). A CR LF is one position step, as one character.

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gui/change_regions.h"
#include "gui/piece_text.h"
#include "transform/options.h"

namespace trelvik::gui {

class ReviewDocument {
 public:
  static constexpr std::size_t kNpos = std::string::npos;
  // Typing is undone in steps of at most this many bytes.
  static constexpr std::size_t kTypingStep = 4096;
  // The search folds and scans the text in blocks of this size.
  static constexpr std::size_t kFindBlock = std::size_t{1} << 20;

  // Takes `bytes` over (no copy); undo history and marks are dropped.
  void load(std::string bytes, TextEncoding encoding, EolStyle eol);

  TextEncoding encoding() const { return encoding_; }
  EolStyle eol() const { return eol_; }

  std::size_t size() const { return text_.size(); }
  // The bytes as they would be written now.
  std::string bytes() const { return text_.bytes(); }
  // The same, taken out (no copy of an unedited text); the document is
  // empty afterwards, without undo history or marks.
  std::string take();
  // The bytes given to load(), unchanged by edits, until the next load()
  // or take().
  std::string_view loadedBytes() const { return text_.loadedBytes(); }
  std::string slice(std::size_t pos, std::size_t length) const { return text_.slice(pos, length); }
  unsigned char byteAt(std::size_t pos) const { return text_.at(pos); }

  // ---- lines (as PieceText counts them) ----
  std::size_t lineCount() const { return text_.lineCount(); }
  std::size_t lineStart(std::size_t line) const { return text_.lineStart(line); }
  std::size_t lineEnd(std::size_t line) const { return text_.lineEnd(line); }
  std::size_t lineOf(std::size_t pos) const { return text_.lineOf(pos); }
  std::size_t longestLine() const { return text_.longestLine(); }

  // ---- characters and cells ----
  // The position of the next or previous character (a CR LF is one).
  std::size_t nextPosition(std::size_t pos) const;
  std::size_t previousPosition(std::size_t pos) const;
  // The cells that [from, to) takes.
  std::size_t cellsBetween(std::size_t from, std::size_t to) const;
  // The cell of `pos` in its line.
  std::size_t columnOf(std::size_t pos) const;
  // Where `cell` of `line` starts; the line's end when the line is shorter.
  std::size_t positionAtCell(std::size_t line, std::size_t cell) const;
  // What the cells of [from, to) show, at most `maxCells` of them: a tab as
  // a tab mark, control characters as their control pictures, a byte that
  // is no valid UTF-8 in a UTF-8 text as U+FFFD.
  QString shownText(std::size_t from, std::size_t to, std::size_t maxCells) const;

  // ---- between bytes and characters ----
  // `text` as bytes of this text: in its encoding, with its line break for
  // every kind of line break.
  std::string encode(const QString& text) const;
  // The characters of [from, to) (line breaks as they are).
  QString decode(std::size_t from, std::size_t to) const;

  // ---- editing and undo ----
  // Replaces [pos, pos + length) by `bytes` as one step of the undo
  // history, and returns where the caret goes (behind the new bytes). Typed
  // bytes that go on where the last typing ended join its step, up to
  // kTypingStep bytes. A range beyond the text is cut to its end; an edit
  // that then neither removes nor inserts does nothing.
  std::size_t replace(std::size_t pos, std::size_t length, std::string_view bytes, bool typing);
  // Typing after this starts a step of its own (the caret moved).
  void endTyping() { lastEditTyping_ = false; }
  bool canUndo() const { return undoIndex_ > 0; }
  bool canRedo() const { return undoIndex_ < undo_.size(); }
  // Whether the text differs from what was loaded by an edit not undone.
  bool isEdited() const { return undoIndex_ != 0; }
  // Take back or do again one step; return where the caret goes (behind
  // what the step put back). Nothing and npos when there is no step.
  std::size_t undo();
  std::size_t redo();

  // ---- change marks ----
  // Sorted ranges that do not overlap; they move with edits of the text
  // around them, and a mark that an edit touches covers what replaced its
  // part.
  void setMarks(std::vector<ByteRange> marks) { marks_ = std::move(marks); }
  const std::vector<ByteRange>& marks() const { return marks_; }

  // ---- words and search ----
  // Letters, digits and '_' of the encoding; in UTF-8 every byte of a
  // character beyond ASCII.
  bool isWordByte(std::size_t pos) const;
  // Where Ctrl+Right and Ctrl+Left go: the start of the next or of this
  // (or the previous) word.
  std::size_t nextWordStart(std::size_t pos) const;
  std::size_t previousWordStart(std::size_t pos) const;
  // The word around `pos` within its line (empty at `pos` when there is none).
  ByteRange wordAt(std::size_t pos) const;
  // The first match of `needle` at or after `from`, or npos. Whole words
  // only when `wholeWord`; letters of the encoding match in either case
  // unless `matchCase` (ASCII and Latin-1 letters in UTF-8).
  std::size_t find(const QString& needle, std::size_t from, bool matchCase, bool wholeWord) const;
  // The last match that ends at or before `before`, by the same rules.
  std::size_t findBackward(const QString& needle, std::size_t before, bool matchCase,
                           bool wholeWord) const;

 private:
  struct Edit {
    std::size_t pos;
    std::string removed;
    std::string inserted;
  };
  // Where the cells of a line were last counted up to (UTF-8 only: in code
  // page 1252 a cell is a byte), so that a long line is counted on from
  // there and not from its start.
  struct CellMark {
    std::size_t lineStart = 0;
    std::size_t pos = 0;
    std::size_t cells = 0;
    bool valid = false;
  };

  void apply(std::size_t pos, std::size_t length, std::string_view bytes);
  void rememberCells(std::size_t lineStart, std::size_t pos, std::size_t cells) const;
  // Case-folds `bytes`, which stand at `at` in the text, unless `matchCase`.
  void fold(std::string& bytes, std::size_t at, bool matchCase) const;
  bool isWholeWord(std::size_t pos, std::size_t length) const;

  PieceText text_;
  std::vector<ByteRange> marks_;
  TextEncoding encoding_ = TextEncoding::Cp1252;
  EolStyle eol_ = EolStyle::Lf;
  std::vector<Edit> undo_;
  std::size_t undoIndex_ = 0;  // edits applied; undo_[undoIndex_..] can be redone
  bool lastEditTyping_ = false;
  mutable CellMark cellMarks_[2];
  mutable int nextCellMark_ = 0;
};

}  // namespace trelvik::gui
