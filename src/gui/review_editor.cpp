/*
 * Implements ReviewEditor, a scroll area that paints a ReviewDocument in fixed-width cells and
 * turns keys, the mouse and input methods into its edits. The vertical scroll bar counts lines and
 * the horizontal one counts cells. Painting, hit testing and caret scrolling therefore all work
 * from lineHeight_ and cellWidth_, which are measured from the font once in the constructor. The
 * byte positions caret_ and anchor_ form the selection, and goalColumn_ is the column that
 * vertical moves aim for. moveCaret places the caret and ends a typing run; replace makes the
 * user's edits through the document and puts the caret behind the new bytes.
 */
#include "gui/review_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace trelvik::gui {

namespace {

constexpr int kMargin = 3;  // pixels left of the first cell

}  // namespace

ReviewEditor::ReviewEditor(const QString& objectName, QWidget* parent)
    : QAbstractScrollArea(parent) {
  setObjectName(objectName);
  // Both scroll bars are always shown, so the viewport size, and with it visibleLines and
  // visibleColumns, does not change as the text grows.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Right clicks then emit customContextMenuRequested instead of opening a built-in menu.
  setContextMenuPolicy(Qt::CustomContextMenu);
  setFocusPolicy(Qt::StrongFocus);
  // Without this attribute, inputMethodEvent would not receive composed text.
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  // paintEvent fills the whole viewport itself.
  viewport()->setAutoFillBackground(false);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setStyleHint(QFont::Monospace);
  setFont(fixed);
  const QFontMetricsF metrics(font());
  // The advance of 'M' is taken as the width of every cell. It is at least one pixel, because
  // positionAt and visibleColumns divide by it.
  cellWidth_ = std::max<qreal>(1, metrics.horizontalAdvance(QChar('M')));
  // Rounded up to whole pixels and at least one, because rows sit at row * lineHeight_ and
  // positionAt and visibleLines divide by it.
  lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.lineSpacing())));
  // The baseline offset within a row that drawText uses.
  ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
  updateScrollBars();
}

void ReviewEditor::load(std::string bytes, TextEncoding encoding, EolStyle eol) {
  document_.load(std::move(bytes), encoding, eol);
  // The caret goes back to the start, because a caret in the old text could lie past the end of
  // the new one.
  caret_ = anchor_ = goalColumn_ = 0;
  updateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
  emit textChanged();
}

std::string ReviewEditor::bytesToWrite() const { return document_.bytes(); }

void ReviewEditor::setMarks(std::vector<ByteRange> marks) {
  document_.setMarks(std::move(marks));
  // Only a repaint is needed; marks do not change the scroll ranges.
  viewport()->update();
}

std::string ReviewEditor::takeBytesToWrite() {
  std::string bytes = document_.take();
  // The document is empty afterwards, so caret and anchor go back to 0 to stay inside it.
  caret_ = anchor_ = 0;
  return bytes;
}

std::size_t ReviewEditor::positionAt(const QPoint& point) const {
  // A point above the viewport counts as the first row. A line past the last is clamped, so a
  // click below the text lands on the last line.
  const int row = std::max(0, point.y()) / lineHeight_;
  const std::size_t line = std::min(static_cast<std::size_t>(verticalScrollBar()->value() + row),
                                    document_.lineCount() - 1);
  // Adding half a cell rounds to the nearest cell border, so a click on a character's right half
  // puts the caret behind it. Example: with cellWidth_ 8 and x 16, (16 - 3) / 8 + 0.5 = 2.125,
  // which gives cell 2.
  const double x = std::max(0.0, (point.x() - kMargin) / cellWidth_ + 0.5);
  const auto cell =
      static_cast<std::size_t>(horizontalScrollBar()->value()) + static_cast<std::size_t>(x);
  // A cell past the line's end gives the line's end.
  return document_.positionAtCell(line, cell);
}

// ---- view ----

int ReviewEditor::visibleLines() const { return std::max(1, viewport()->height() / lineHeight_); }

// Counts only the whole cells that fit right of the margin, and at least one.
int ReviewEditor::visibleColumns() const {
  return std::max(1, static_cast<int>((viewport()->width() - kMargin) / cellWidth_));
}

void ReviewEditor::updateScrollBars() {
  const auto lines = static_cast<long long>(document_.lineCount());
  // The last line can scroll up only until a full page is still filled; the value is clamped to
  // the int range QScrollBar takes.
  verticalScrollBar()->setRange(
      0, static_cast<int>(std::clamp<long long>(lines - visibleLines(), 0, INT32_MAX)));
  verticalScrollBar()->setPageStep(visibleLines());
  verticalScrollBar()->setSingleStep(1);
  // Two spare columns are added beyond the longest line as the document reports it.
  const auto longest = static_cast<long long>(document_.longestLine()) + 2;
  horizontalScrollBar()->setRange(
      0, static_cast<int>(std::clamp<long long>(longest - visibleColumns(), 0, INT32_MAX)));
  horizontalScrollBar()->setPageStep(visibleColumns());
  horizontalScrollBar()->setSingleStep(4);
}

void ReviewEditor::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new size changes how many lines and columns fit, so the ranges are computed again.
  updateScrollBars();
}

// Painting reads the scroll bar values itself, so scrolling only needs a repaint and the viewport
// is never shifted by pixels.
void ReviewEditor::scrollContentsBy(int, int) { viewport()->update(); }

void ReviewEditor::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QPalette& colours = palette();
  painter.fillRect(viewport()->rect(), colours.color(QPalette::Base));
  painter.setFont(font());
  const std::size_t firstLine = static_cast<std::size_t>(verticalScrollBar()->value());
  const auto firstCell = static_cast<std::size_t>(horizontalScrollBar()->value());
  // Two extra columns cover a cell that is partly shown at the right edge.
  const std::size_t columns = static_cast<std::size_t>(visibleColumns()) + 2;
  const std::size_t selStart = selectionStart();
  const std::size_t selEnd = selectionEnd();
  // One extra row covers a line that is partly shown at the bottom.
  const int rows = visibleLines() + 1;
  for (int row = 0; row < rows; ++row) {
    const std::size_t line = firstLine + static_cast<std::size_t>(row);
    if (line >= document_.lineCount()) break;
    const int top = row * lineHeight_;
    const std::size_t lineStart = document_.lineStart(line);
    const std::size_t lineEnd = document_.lineEnd(line);
    // Each row starts at the first visible cell, so horizontal scrolling never shows the hidden
    // start of a long line.
    const std::size_t from = document_.positionAtCell(line, firstCell);
    const QString shown = document_.shownText(from, lineEnd, columns);
    // An upper bound, in bytes, for what the shown cells take: four per cell plus four, as
    // shownText slices for UTF-8. Marks and the selection are not worked out beyond it.
    const std::size_t shownEnd = std::min(lineEnd, from + columns * 4 + 4);
    paintMarks(painter, from, shownEnd, top);
    QRectF selected;
    // The selection touches this line when it starts at or before the line's end and ends after
    // the line's start.
    if (selStart < selEnd && selStart <= lineEnd && selEnd > lineStart) {
      const std::size_t limit = std::min(lineEnd, from + columns * 4 + 4);
      const std::size_t a = std::clamp(selStart, from, limit);
      const std::size_t b = std::clamp(selEnd, from, limit);
      const qreal left = kMargin + static_cast<qreal>(document_.cellsBetween(from, a)) * cellWidth_;
      qreal right = kMargin + static_cast<qreal>(document_.cellsBetween(from, b)) * cellWidth_;
      // A selection that runs on past this line's end into a following line also covers one cell
      // for the line break.
      if (selEnd > lineEnd && line + 1 < document_.lineCount())
        right += cellWidth_;  // the line break
      selected = QRectF(left, top, std::max<qreal>(0, right - left), lineHeight_);
      painter.fillRect(selected, colours.color(QPalette::Highlight));
    }
    // Plain characters in one run; others one by one at their cell, so that
    // a glyph from a fallback font cannot shift the cells behind it.
    auto drawRow = [&](const QColor& colour) {
      // The row is drawn in the given colour. This lambda runs in the text colour and then again,
      // clipped to the selection, in the highlighted colour, so the colour changes exactly at the
      // selection's edge.
      painter.setPen(colour);
      qsizetype runStart = 0;
      std::size_t cell = 0;
      std::size_t runCell = 0;
      auto flush = [&](qsizetype end) {
        if (end > runStart) {
          painter.drawText(
              QPointF(kMargin + static_cast<qreal>(runCell) * cellWidth_, top + ascent_),
              shown.mid(runStart, end - runStart));
        }
      };
      // cell goes up by one for each shown character, matching shownText's one QChar or surrogate
      // pair per cell.
      for (qsizetype i = 0; i < shown.size(); ++cell) {
        // A high surrogate followed by another QChar is taken as one character of two QChars.
        const qsizetype width = shown[i].isHighSurrogate() && i + 1 < shown.size() ? 2 : 1;
        // A character at or above U+0500, or a pair, ends the run and is drawn alone at its cell.
        // Example: "ab", U+2400, "c" draws "ab" at cell 0, the picture at cell 2 and "c" at cell
        // 3.
        if (shown[i].unicode() >= 0x0500 || width == 2) {
          flush(i);
          painter.drawText(QPointF(kMargin + static_cast<qreal>(cell) * cellWidth_, top + ascent_),
                           shown.mid(i, width));
          runStart = i + width;
          runCell = cell + 1;
        }
        i += width;
      }
      flush(shown.size());
    };
    drawRow(colours.color(QPalette::Text));
    if (!selected.isEmpty()) {
      painter.save();
      painter.setClipRect(selected);
      drawRow(colours.color(QPalette::HighlightedText));
      painter.restore();
    }
  }
  // caretShown_ is set on focus in and cleared on focus out, so the caret is drawn only in the
  // focused editor.
  if (hasFocus() && caretShown_) {
    const std::size_t line = document_.lineOf(caret_);
    if (line >= firstLine && line < firstLine + static_cast<std::size_t>(rows)) {
      const auto column =
          static_cast<qreal>(document_.columnOf(caret_)) - static_cast<qreal>(firstCell);
      // A caret left of the first visible cell is not drawn.
      if (column >= 0) {
        const qreal x = kMargin + column * cellWidth_;
        const int top = static_cast<int>(line - firstLine) * lineHeight_;
        painter.fillRect(QRectF(x, top, 1.5, lineHeight_), colours.color(QPalette::Text));
      }
    }
  }
}

void ReviewEditor::paintMarks(QPainter& painter, std::size_t from, std::size_t to, int top) const {
  // The marks are sorted and do not overlap: the first that ends behind
  // `from`, and on while they begin before `to`.
  const std::vector<ByteRange>& marks = document_.marks();
  // The binary search needs the marks' ends to be in order, which holds for sorted ranges that do
  // not overlap.
  auto it =
      std::lower_bound(marks.begin(), marks.end(), from,
                       [](const ByteRange& mark, std::size_t pos) { return mark.end <= pos; });
  static const QColor kMarkColour(255, 232, 150);  // a light yellow
  for (; it != marks.end() && it->begin < to; ++it) {
    const std::size_t a = std::max(it->begin, from);
    const std::size_t b = std::min(it->end, to);
    // An empty overlap, as an empty mark gives, paints nothing.
    if (b <= a) continue;
    // Cells are counted from from, the row's first shown position, which sits at the left margin.
    const qreal left = kMargin + static_cast<qreal>(document_.cellsBetween(from, a)) * cellWidth_;
    const qreal width = static_cast<qreal>(document_.cellsBetween(a, b)) * cellWidth_;
    painter.fillRect(QRectF(left, top, width, lineHeight_), kMarkColour);
  }
}

void ReviewEditor::ensureCaretVisible() {
  // The ranges are updated first, because an edit can change the line count or the longest line,
  // and these limit setValue.
  updateScrollBars();
  const auto line = static_cast<long long>(document_.lineOf(caret_));
  QScrollBar* vertical = verticalScrollBar();
  // Scrolls only as far as needed: a line above the view goes to the top row, and a line below it
  // goes to the bottom row.
  if (line < vertical->value()) vertical->setValue(static_cast<int>(line));
  if (line >= vertical->value() + visibleLines())
    vertical->setValue(static_cast<int>(line - visibleLines() + 1));
  const auto column = static_cast<long long>(document_.columnOf(caret_));
  QScrollBar* horizontal = horizontalScrollBar();
  const int columns = visibleColumns();
  // Horizontally the view jumps by a quarter of its width, so the caret ends up away from the
  // edge. Example: with 80 columns and the caret at column 200, the value becomes 200 - 80 + 20 +
  // 1 = 141, which puts the caret at view column 59.
  if (column < horizontal->value()) {
    horizontal->setValue(static_cast<int>(std::max<long long>(0, column - columns / 4)));
  } else if (column >= horizontal->value() + columns - 1) {
    horizontal->setValue(static_cast<int>(column - columns + columns / 4 + 1));
  }
  viewport()->update();
}

void ReviewEditor::moveCaret(std::size_t pos, bool keepAnchor, bool keepGoal) {
  const bool hadSelection = hasSelection();
  caret_ = std::min(pos, document_.size());
  if (!keepAnchor) anchor_ = caret_;
  // Vertical moves pass keepGoal, so a caret that crosses short lines comes back to its old column
  // on longer ones.
  if (!keepGoal) goalColumn_ = document_.columnOf(caret_);
  // Every move through here ends a typing run, so the next typing starts an undo step of its own.
  document_.endTyping();
  ensureCaretVisible();
  // The signal goes out only when a selection existed before or exists now; a plain caret move
  // without one emits nothing.
  if (hadSelection || hasSelection()) emit selectionChanged();
}

void ReviewEditor::setSelection(std::size_t start, std::size_t end) {
  // The anchor is set first, and moveCaret keeps it and places the caret at end.
  anchor_ = std::min(start, document_.size());
  moveCaret(end, true);
}

void ReviewEditor::setCaretPosition(std::size_t pos) { moveCaret(pos, false); }

void ReviewEditor::selectAll() {
  // Set directly, without ensureCaretVisible, so the view does not scroll to the end of the text.
  anchor_ = 0;
  caret_ = document_.size();
  document_.endTyping();
  viewport()->update();
  emit selectionChanged();
}

QString ReviewEditor::selectedText() const {
  return document_.decode(selectionStart(), selectionEnd());
}

// Decodes the whole text, with line breaks as they are stored.
QString ReviewEditor::toPlainText() const { return document_.decode(0, document_.size()); }

// ---- editing ----

void ReviewEditor::showEdit() {
  // Shared by edits, undo and redo: the ranges are updated, the viewport repainted and textChanged
  // emitted.
  updateScrollBars();
  viewport()->update();
  emit textChanged();
}

void ReviewEditor::replace(std::size_t pos, std::size_t length, std::string_view bytes,
                           bool typing) {
  // A read-only editor ignores edits here. An empty edit does nothing, which leaves the undo
  // history and signals untouched.
  if (readOnly_ || (length == 0 && bytes.empty())) return;
  const std::size_t caret = document_.replace(pos, length, bytes, typing);
  showEdit();
  // Caret and anchor both go behind the new bytes, so no selection remains. This bypasses
  // moveCaret, so the typing run stays open for the next key.
  caret_ = anchor_ = caret;
  goalColumn_ = document_.columnOf(caret_);
  ensureCaretVisible();
  emit selectionChanged();
}

void ReviewEditor::replaceSelection(const QString& text, bool typing) {
  // The selection, which may be empty at the caret, is replaced by the text in the document's
  // encoding and line break.
  replace(selectionStart(), selectionEnd() - selectionStart(), document_.encode(text), typing);
}

void ReviewEditor::insertPlainText(const QString& text) { replaceSelection(text, false); }

void ReviewEditor::removeSelectedText() {
  if (hasSelection()) replace(selectionStart(), selectionEnd() - selectionStart(), {}, false);
}

void ReviewEditor::copy() const {
  // Copying works in a read-only editor too.
  if (hasSelection()) QApplication::clipboard()->setText(selectedText());
}

void ReviewEditor::cut() {
  if (readOnly_ || !hasSelection()) return;
  copy();
  // The text is copied before it is removed, because removing it empties the selection.
  removeSelectedText();
}

void ReviewEditor::pastePlainText() {
  if (readOnly_) return;
  const QString text = QApplication::clipboard()->text();
  if (!text.isEmpty()) insertPlainText(text);
}

void ReviewEditor::undo() {
  // The caret goes behind what the step put back, and the selection is cleared.
  if (readOnly_ || !document_.canUndo()) return;
  const std::size_t caret = document_.undo();
  showEdit();
  moveCaret(caret, false);
}

void ReviewEditor::redo() {
  if (readOnly_ || !document_.canRedo()) return;
  const std::size_t caret = document_.redo();
  showEdit();
  moveCaret(caret, false);
}

// ---- input ----

bool ReviewEditor::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The editor's own keys win over window shortcuts of the same keys.
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override makes Qt deliver these keys as a KeyPress to keyPressEvent.
    if (key == QKeySequence::Undo || key == QKeySequence::Redo || key == QKeySequence::Copy ||
        key == QKeySequence::Cut || key == QKeySequence::Paste || key == QKeySequence::SelectAll ||
        key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace ||
        (!key->text().isEmpty() && key->text()[0].isPrint() &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))) {
      event->accept();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    // Tab and Shift+Tab move to the next control (Qt's own handling); so
    // do Ctrl+Tab and Ctrl+Shift+Tab, the usual way out of an editor.
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Tab arrives as Key_Backtab.
    const bool tabKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tabKey && (key->modifiers() & Qt::ControlModifier) &&
        !(key->modifiers() & Qt::AltModifier)) {
      const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      // true moves the focus to the next control, false to the previous one.
      focusNextPrevChild(!back);
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void ReviewEditor::keyPressEvent(QKeyEvent* event) {
  // Standard key sequences are checked first, so the platform's bindings for undo, copy and the
  // like win over the key switch below.
  if (event == QKeySequence::Undo) return undo();
  if (event == QKeySequence::Redo) return redo();
  if (event == QKeySequence::Copy) return copy();
  if (event == QKeySequence::Cut) return cut();
  if (event == QKeySequence::Paste) return pastePlainText();
  if (event == QKeySequence::SelectAll) return selectAll();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const std::size_t line = document_.lineOf(caret_);
  auto toLine = [&](long long target) {
    const long long last = static_cast<long long>(document_.lineCount()) - 1;
    const auto clamped = static_cast<std::size_t>(std::clamp<long long>(target, 0, last));
    moveCaret(document_.positionAtCell(clamped, goalColumn_), shift, true);
  };
  switch (event->key()) {
    case Qt::Key_Left:
      if (control) return moveCaret(document_.previousWordStart(caret_), shift);
      // Without Shift, an existing selection collapses to its edge instead of moving by one
      // character.
      if (hasSelection() && !shift) return moveCaret(selectionStart(), false);
      return moveCaret(document_.previousPosition(caret_), shift);
    case Qt::Key_Right:
      if (control) return moveCaret(document_.nextWordStart(caret_), shift);
      if (hasSelection() && !shift) return moveCaret(selectionEnd(), false);
      return moveCaret(document_.nextPosition(caret_), shift);
    case Qt::Key_Up:
      return toLine(static_cast<long long>(line) - 1);
    case Qt::Key_Down:
      return toLine(static_cast<long long>(line) + 1);
    case Qt::Key_PageUp:
      return toLine(static_cast<long long>(line) - visibleLines());
    case Qt::Key_PageDown:
      return toLine(static_cast<long long>(line) + visibleLines());
    case Qt::Key_Home:
      // Ctrl+Home and Ctrl+End go to the start and end of the whole text.
      return moveCaret(control ? 0 : document_.lineStart(line), shift);
    case Qt::Key_End:
      return moveCaret(control ? document_.size() : document_.lineEnd(line), shift);
    case Qt::Key_Backspace:
      if (hasSelection()) return removeSelectedText();
      if (caret_ > 0) {
        const std::size_t before = document_.previousPosition(caret_);
        // Backspace removes one whole character, and a CR LF goes as one.
        replace(before, caret_ - before, {}, false);
      }
      return;
    case Qt::Key_Delete:
      if (hasSelection()) return removeSelectedText();
      // At the end of the text nextPosition returns caret_, so the length is zero and replace does
      // nothing.
      replace(caret_, document_.nextPosition(caret_) - caret_, {}, false);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter goes through encode, so it inserts the document's own line break.
      replaceSelection(QStringLiteral("\n"), false);
      return;
    default:
      break;
  }
  const QString typed = event->text();
  // Ctrl without Alt is a command; Ctrl together with Alt, as AltGr is sent on some systems, still
  // types.
  const bool command =
      (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier);
  // A tab is never typed (the Tab key moves the focus); pasted tabs stay.
  if (!typed.isEmpty() && !command && typed[0].isPrint()) {
    // Marked as typing, so it can join the undo step of the keys typed before it.
    replaceSelection(typed, true);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void ReviewEditor::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) {
    // Only committed text is inserted. It counts as typing, so it joins the undo step of what was
    // typed before it.
    replaceSelection(event->commitString(), true);
  }
  event->accept();
}

QVariant ReviewEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Input methods are off while the editor is read-only.
  if (query == Qt::ImEnabled) return !readOnly_;
  // The caret rectangle is placed as paintEvent places the caret, in viewport coordinates, so a
  // candidate window can open next to it.
  if (query == Qt::ImCursorRectangle) {
    const auto line =
        static_cast<long long>(document_.lineOf(caret_)) - verticalScrollBar()->value();
    const auto column =
        static_cast<qreal>(document_.columnOf(caret_)) - horizontalScrollBar()->value();
    return QRect(static_cast<int>(kMargin + column * cellWidth_),
                 static_cast<int>(line) * lineHeight_, 1, lineHeight_);
  }
  return QAbstractScrollArea::inputMethodQuery(query);
}

void ReviewEditor::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  // Shift+click keeps the anchor and extends the selection to the click.
  moveCaret(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void ReviewEditor::mouseMoveEvent(QMouseEvent* event) {
  // Dragging with the left button keeps the anchor set by the press and moves only the caret.
  if (event->buttons() & Qt::LeftButton) moveCaret(positionAt(event->position().toPoint()), true);
}

void ReviewEditor::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The word is limited to the clicked line; where there is none, the selection is empty at the
  // click.
  const ByteRange word = document_.wordAt(positionAt(event->position().toPoint()));
  setSelection(word.begin, word.end);
}

void ReviewEditor::focusInEvent(QFocusEvent* event) {
  caretShown_ = true;
  viewport()->update();
  QAbstractScrollArea::focusInEvent(event);
}

void ReviewEditor::focusOutEvent(QFocusEvent* event) {
  caretShown_ = false;
  viewport()->update();
  QAbstractScrollArea::focusOutEvent(event);
}

}  // namespace trelvik::gui
