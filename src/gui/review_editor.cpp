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

#include "batch/text_encoding.h"
#include "gui/editor_text.h"

namespace trelvik::gui {

namespace {

constexpr std::size_t kNpos = std::string::npos;
constexpr int kMargin = 3;  // pixels left of the first cell
// Typing is undone in steps of at most this many bytes.
constexpr std::size_t kTypingStep = 4096;
constexpr std::size_t kFindBlock = std::size_t{1} << 20;

// How many continuation bytes a UTF-8 lead byte announces.
int Utf8Expect(unsigned char b) {
  if (b >= 0xC0 && b < 0xE0) return 1;
  if (b >= 0xE0 && b < 0xF0) return 2;
  if (b >= 0xF0 && b < 0xF8) return 3;
  return 0;
}

// Splits UTF-8 bytes into cells: a lead byte with the continuation bytes it
// announces, or any other single byte (a stray continuation byte included).
struct Utf8Cells {
  int expect = 0;
  bool startsCell(unsigned char b) {
    if ((b & 0xC0) == 0x80 && expect > 0) {
      --expect;
      return false;
    }
    expect = Utf8Expect(b);
    return true;
  }
};

char32_t DecodeUtf8Cell(std::string_view cell) {
  const auto lead = static_cast<unsigned char>(cell[0]);
  const int expect = Utf8Expect(lead);
  if (lead < 0x80) return lead;
  if (expect == 0 || static_cast<int>(cell.size()) != expect + 1) return 0xFFFD;
  char32_t c = lead & (0x3F >> expect);
  for (std::size_t i = 1; i < cell.size(); ++i)
    c = (c << 6) | (static_cast<unsigned char>(cell[i]) & 0x3F);
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[expect] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

// What a cell shows for a character.
char32_t Shown(char32_t c) {
  if (c == '\t') return 0x21E5;     // a tab shows as a tab mark, so that it can be seen
  if (c < 0x20) return 0x2400 + c;  // control pictures: NUL shows as U+2400
  if (c == 0x7F) return 0x2421;
  if (c >= 0x80 && c < 0xA0) return 0xFFFD;
  return c;
}

void AppendCell(QString& out, char32_t c) {
  if (c > 0xFFFF) {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  } else {
    out += QChar(static_cast<char16_t>(c));
  }
}

// Case folding of the letters of code page 1252 (byte by byte).
unsigned char FoldCp1252(unsigned char b) {
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return b + 0x20;
  switch (b) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return b;
  }
}

// Case folding of ASCII and the Latin-1 letters in UTF-8 (C3 80 .. C3 9E).
// `previous` is the byte before `bytes`.
void FoldUtf8(std::string& bytes, unsigned char previous) {
  for (char& ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 'A' && b <= 'Z') {
      ch = static_cast<char>(b + 0x20);
    } else if (previous == 0xC3 && b >= 0x80 && b <= 0x9E && b != 0x97) {
      ch = static_cast<char>(b + 0x20);
    }
    previous = b;
  }
}

}  // namespace

ReviewEditor::ReviewEditor(const QString& objectName, QWidget* parent)
    : QAbstractScrollArea(parent) {
  setObjectName(objectName);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(false);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setStyleHint(QFont::Monospace);
  setFont(fixed);
  const QFontMetricsF metrics(font());
  cellWidth_ = std::max<qreal>(1, metrics.horizontalAdvance(QChar('M')));
  lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.lineSpacing())));
  ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
  updateScrollBars();
}

void ReviewEditor::load(std::string bytes, TextEncoding encoding, EolStyle eol) {
  text_.reset(std::move(bytes));
  marks_.clear();
  encoding_ = encoding;
  eol_ = eol;
  caret_ = anchor_ = goalColumn_ = 0;
  undo_.clear();
  undoIndex_ = 0;
  lastEditTyping_ = false;
  for (CellMark& mark : cellMarks_) mark.valid = false;
  updateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
  emit textChanged();
}

std::string ReviewEditor::bytesToWrite() const { return text_.bytes(); }

void ReviewEditor::setMarks(std::vector<ByteRange> marks) {
  marks_ = std::move(marks);
  viewport()->update();
}

std::string ReviewEditor::takeBytesToWrite() {
  marks_.clear();
  std::string bytes = text_.take();
  caret_ = anchor_ = 0;
  undo_.clear();
  undoIndex_ = 0;
  return bytes;
}

// ---- positions and cells ----

std::size_t ReviewEditor::nextPosition(std::size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  const unsigned char b = text_.at(pos);
  if (b == '\r' && pos + 1 < text_.size() && text_.at(pos + 1) == '\n') return pos + 2;
  if (encoding_ != TextEncoding::Utf8) return pos + 1;
  int expect = Utf8Expect(b);
  std::size_t next = pos + 1;
  while (expect-- > 0 && next < text_.size() && (text_.at(next) & 0xC0) == 0x80) ++next;
  return next;
}

std::size_t ReviewEditor::previousPosition(std::size_t pos) const {
  if (pos == 0) return 0;
  if (pos >= 2 && text_.at(pos - 1) == '\n' && text_.at(pos - 2) == '\r') return pos - 2;
  if (encoding_ != TextEncoding::Utf8) return pos - 1;
  std::size_t lead = pos - 1;
  for (int back = 0; back < 3 && lead > 0 && (text_.at(lead) & 0xC0) == 0x80; ++back) --lead;
  return nextPosition(lead) == pos ? lead : pos - 1;
}

std::size_t ReviewEditor::cellsBetween(std::size_t from, std::size_t to) const {
  if (to <= from) return 0;
  if (encoding_ != TextEncoding::Utf8) return to - from;
  std::size_t cells = 0;
  Utf8Cells scanner;
  text_.forEachChunk(from, to, [&](std::string_view bytes) {
    for (char ch : bytes) cells += scanner.startsCell(static_cast<unsigned char>(ch)) ? 1 : 0;
    return true;
  });
  return cells;
}

std::size_t ReviewEditor::columnOf(std::size_t pos) const {
  pos = std::min(pos, text_.size());
  const std::size_t start = text_.lineStart(text_.lineOf(pos));
  if (encoding_ != TextEncoding::Utf8) return pos - start;
  // Long UTF-8 lines are counted on from where they were counted last.
  for (const CellMark& mark : cellMarks_) {
    if (mark.valid && mark.lineStart == start && mark.pos <= pos) {
      return mark.cells + cellsBetween(mark.pos, pos);
    }
  }
  const std::size_t cells = cellsBetween(start, pos);
  cellMarks_[nextCellMark_] = {start, pos, cells, true};
  nextCellMark_ = 1 - nextCellMark_;
  return cells;
}

std::size_t ReviewEditor::positionAtCell(std::size_t line, std::size_t cell) const {
  const std::size_t start = text_.lineStart(line);
  const std::size_t end = text_.lineEnd(line);
  if (encoding_ != TextEncoding::Utf8) return std::min(start + cell, end);
  std::size_t pos = start;
  std::size_t cells = 0;
  for (const CellMark& mark : cellMarks_) {
    if (mark.valid && mark.lineStart == start && mark.cells <= cell && mark.cells >= cells) {
      pos = mark.pos;
      cells = mark.cells;
    }
  }
  std::size_t found = end;
  Utf8Cells scanner;
  std::size_t at = pos;
  text_.forEachChunk(pos, end, [&](std::string_view bytes) {
    for (char ch : bytes) {
      if (scanner.startsCell(static_cast<unsigned char>(ch))) {
        if (cells == cell) {
          found = at;
          return false;
        }
        ++cells;
      }
      ++at;
    }
    return true;
  });
  if (found == end) cells = std::min(cells, cell);
  if (found - start > 65536) {
    cellMarks_[nextCellMark_] = {start, found, cells, true};
    nextCellMark_ = 1 - nextCellMark_;
  }
  return found;
}

std::size_t ReviewEditor::positionAt(const QPoint& point) const {
  const int row = std::max(0, point.y()) / lineHeight_;
  const std::size_t line =
      std::min(static_cast<std::size_t>(verticalScrollBar()->value() + row), text_.lineCount() - 1);
  const double x = std::max(0.0, (point.x() - kMargin) / cellWidth_ + 0.5);
  const auto cell =
      static_cast<std::size_t>(horizontalScrollBar()->value()) + static_cast<std::size_t>(x);
  return positionAtCell(line, cell);
}

QString ReviewEditor::cellsText(std::size_t from, std::size_t to, std::size_t maxCells) const {
  QString out;
  if (from >= to) return out;
  const std::size_t perCell = encoding_ == TextEncoding::Utf8 ? 4 : 1;
  const std::string bytes = text_.slice(from, std::min(to - from, maxCells * perCell + 4));
  out.reserve(static_cast<qsizetype>(std::min(bytes.size(), maxCells) + 8));
  if (encoding_ != TextEncoding::Utf8) {
    for (std::size_t i = 0; i < bytes.size() && i < maxCells; ++i) {
      AppendCell(out, Shown(Cp1252ToCodePoint(static_cast<unsigned char>(bytes[i]))));
    }
    return out;
  }
  Utf8Cells scanner;
  std::size_t cells = 0;
  std::size_t cellStart = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    const bool boundary =
        i == bytes.size() || scanner.startsCell(static_cast<unsigned char>(bytes[i]));
    if (!boundary || i == 0) continue;
    AppendCell(out,
               Shown(DecodeUtf8Cell(std::string_view(bytes).substr(cellStart, i - cellStart))));
    cellStart = i;
    if (++cells >= maxCells) break;
  }
  return out;
}

// ---- view ----

int ReviewEditor::visibleLines() const { return std::max(1, viewport()->height() / lineHeight_); }

int ReviewEditor::visibleColumns() const {
  return std::max(1, static_cast<int>((viewport()->width() - kMargin) / cellWidth_));
}

void ReviewEditor::updateScrollBars() {
  const auto lines = static_cast<long long>(text_.lineCount());
  verticalScrollBar()->setRange(
      0, static_cast<int>(std::clamp<long long>(lines - visibleLines(), 0, INT32_MAX)));
  verticalScrollBar()->setPageStep(visibleLines());
  verticalScrollBar()->setSingleStep(1);
  const auto longest = static_cast<long long>(text_.longestLine()) + 2;
  horizontalScrollBar()->setRange(
      0, static_cast<int>(std::clamp<long long>(longest - visibleColumns(), 0, INT32_MAX)));
  horizontalScrollBar()->setPageStep(visibleColumns());
  horizontalScrollBar()->setSingleStep(4);
}

void ReviewEditor::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void ReviewEditor::scrollContentsBy(int, int) { viewport()->update(); }

void ReviewEditor::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QPalette& colours = palette();
  painter.fillRect(viewport()->rect(), colours.color(QPalette::Base));
  painter.setFont(font());
  const std::size_t firstLine = static_cast<std::size_t>(verticalScrollBar()->value());
  const auto firstCell = static_cast<std::size_t>(horizontalScrollBar()->value());
  const std::size_t columns = static_cast<std::size_t>(visibleColumns()) + 2;
  const std::size_t selStart = selectionStart();
  const std::size_t selEnd = selectionEnd();
  const int rows = visibleLines() + 1;
  for (int row = 0; row < rows; ++row) {
    const std::size_t line = firstLine + static_cast<std::size_t>(row);
    if (line >= text_.lineCount()) break;
    const int top = row * lineHeight_;
    const std::size_t lineStart = text_.lineStart(line);
    const std::size_t lineEnd = text_.lineEnd(line);
    const std::size_t from = positionAtCell(line, firstCell);
    const QString shown = cellsText(from, lineEnd, columns);
    const std::size_t shownEnd = std::min(lineEnd, from + columns * 4 + 4);
    paintMarks(painter, from, shownEnd, top);
    QRectF selected;
    if (selStart < selEnd && selStart <= lineEnd && selEnd > lineStart) {
      const std::size_t limit = std::min(lineEnd, from + columns * 4 + 4);
      const std::size_t a = std::clamp(selStart, from, limit);
      const std::size_t b = std::clamp(selEnd, from, limit);
      const qreal left = kMargin + static_cast<qreal>(cellsBetween(from, a)) * cellWidth_;
      qreal right = kMargin + static_cast<qreal>(cellsBetween(from, b)) * cellWidth_;
      if (selEnd > lineEnd && line + 1 < text_.lineCount()) right += cellWidth_;  // the line break
      selected = QRectF(left, top, std::max<qreal>(0, right - left), lineHeight_);
      painter.fillRect(selected, colours.color(QPalette::Highlight));
    }
    // Plain characters in one run; others one by one at their cell, so that
    // a glyph from a fallback font cannot shift the cells behind it.
    auto drawRow = [&](const QColor& colour) {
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
      for (qsizetype i = 0; i < shown.size(); ++cell) {
        const qsizetype width = shown[i].isHighSurrogate() && i + 1 < shown.size() ? 2 : 1;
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
  if (hasFocus() && caretShown_) {
    const std::size_t line = text_.lineOf(caret_);
    if (line >= firstLine && line < firstLine + static_cast<std::size_t>(rows)) {
      const auto column = static_cast<qreal>(columnOf(caret_)) - static_cast<qreal>(firstCell);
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
  auto it =
      std::lower_bound(marks_.begin(), marks_.end(), from,
                       [](const ByteRange& mark, std::size_t pos) { return mark.end <= pos; });
  static const QColor kMarkColour(255, 232, 150);  // a light yellow
  for (; it != marks_.end() && it->begin < to; ++it) {
    const std::size_t a = std::max(it->begin, from);
    const std::size_t b = std::min(it->end, to);
    if (b <= a) continue;
    const qreal left = kMargin + static_cast<qreal>(cellsBetween(from, a)) * cellWidth_;
    const qreal width = static_cast<qreal>(cellsBetween(a, b)) * cellWidth_;
    painter.fillRect(QRectF(left, top, width, lineHeight_), kMarkColour);
  }
}

void ReviewEditor::ensureCaretVisible() {
  updateScrollBars();
  const auto line = static_cast<long long>(text_.lineOf(caret_));
  QScrollBar* vertical = verticalScrollBar();
  if (line < vertical->value()) vertical->setValue(static_cast<int>(line));
  if (line >= vertical->value() + visibleLines())
    vertical->setValue(static_cast<int>(line - visibleLines() + 1));
  const auto column = static_cast<long long>(columnOf(caret_));
  QScrollBar* horizontal = horizontalScrollBar();
  const int columns = visibleColumns();
  if (column < horizontal->value()) {
    horizontal->setValue(static_cast<int>(std::max<long long>(0, column - columns / 4)));
  } else if (column >= horizontal->value() + columns - 1) {
    horizontal->setValue(static_cast<int>(column - columns + columns / 4 + 1));
  }
  viewport()->update();
}

void ReviewEditor::moveCaret(std::size_t pos, bool keepAnchor, bool keepGoal) {
  const bool hadSelection = hasSelection();
  caret_ = std::min(pos, text_.size());
  if (!keepAnchor) anchor_ = caret_;
  if (!keepGoal) goalColumn_ = columnOf(caret_);
  lastEditTyping_ = false;
  ensureCaretVisible();
  if (hadSelection || hasSelection()) emit selectionChanged();
}

void ReviewEditor::setSelection(std::size_t start, std::size_t end) {
  anchor_ = std::min(start, text_.size());
  moveCaret(end, true);
}

void ReviewEditor::setCaretPosition(std::size_t pos) { moveCaret(pos, false); }

void ReviewEditor::selectAll() {
  anchor_ = 0;
  caret_ = text_.size();
  lastEditTyping_ = false;
  viewport()->update();
  emit selectionChanged();
}

QString ReviewEditor::selectedText() const {
  return DecodeBytes(text_.slice(selectionStart(), selectionEnd() - selectionStart()), encoding_);
}

QString ReviewEditor::toPlainText() const { return DecodeBytes(text_.bytes(), encoding_); }

// ---- editing ----

std::string ReviewEditor::encodeForInsert(const QString& text) const {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QChar('\r'), QChar('\n'));
  lines.replace(QChar::ParagraphSeparator, QChar('\n'));
  lines.replace(QChar::LineSeparator, QChar('\n'));
  const std::string lineBreak = eol_ == EolStyle::CrLf ? "\r\n" : "\n";
  std::string bytes;
  const QStringList parts = lines.split(QChar('\n'));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0) bytes += lineBreak;
    bytes += EncodeText(parts[i], encoding_);
  }
  return bytes;
}

void ReviewEditor::applyEdit(std::size_t pos, std::size_t length, std::string_view bytes) {
  text_.replace(pos, length, bytes);
  // Marks behind the edit move with the text; a mark the edit touches
  // covers what replaced its part.
  const std::size_t end = pos + length;
  for (ByteRange& mark : marks_) {
    if (mark.end < pos) continue;
    if (mark.begin >= end) {
      mark.begin = mark.begin - length + bytes.size();
      mark.end = mark.end - length + bytes.size();
    } else {
      mark.begin = std::min(mark.begin, pos);
      mark.end = std::max(mark.end, end) - length + bytes.size();
    }
  }
  for (CellMark& mark : cellMarks_) {
    if (mark.pos > pos) mark.valid = false;
  }
  updateScrollBars();
  viewport()->update();
  emit textChanged();
}

void ReviewEditor::replace(std::size_t pos, std::size_t length, std::string_view bytes,
                           bool typing) {
  if (readOnly_ || (length == 0 && bytes.empty())) return;
  undo_.resize(undoIndex_);
  const bool joins = typing && lastEditTyping_ && length == 0 && !undo_.empty() &&
                     undo_.back().pos + undo_.back().inserted.size() == pos &&
                     undo_.back().inserted.size() < kTypingStep;
  if (joins) {
    undo_.back().inserted.append(bytes);
  } else {
    undo_.push_back({pos, text_.slice(pos, length), std::string(bytes)});
    ++undoIndex_;
  }
  lastEditTyping_ = typing;
  applyEdit(pos, length, bytes);
  caret_ = anchor_ = pos + bytes.size();
  goalColumn_ = columnOf(caret_);
  ensureCaretVisible();
  emit selectionChanged();
}

void ReviewEditor::insertPlainText(const QString& text) {
  replace(selectionStart(), selectionEnd() - selectionStart(), encodeForInsert(text), false);
}

void ReviewEditor::removeSelectedText() {
  if (hasSelection()) replace(selectionStart(), selectionEnd() - selectionStart(), {}, false);
}

void ReviewEditor::copy() const {
  if (hasSelection()) QApplication::clipboard()->setText(selectedText());
}

void ReviewEditor::cut() {
  if (readOnly_ || !hasSelection()) return;
  copy();
  removeSelectedText();
}

void ReviewEditor::pastePlainText() {
  if (readOnly_) return;
  const QString text = QApplication::clipboard()->text();
  if (!text.isEmpty()) insertPlainText(text);
}

void ReviewEditor::undo() {
  if (readOnly_ || undoIndex_ == 0) return;
  const Edit& edit = undo_[--undoIndex_];
  applyEdit(edit.pos, edit.inserted.size(), edit.removed);
  lastEditTyping_ = false;
  moveCaret(edit.pos + edit.removed.size(), false);
}

void ReviewEditor::redo() {
  if (readOnly_ || undoIndex_ >= undo_.size()) return;
  const Edit& edit = undo_[undoIndex_++];
  applyEdit(edit.pos, edit.removed.size(), edit.inserted);
  lastEditTyping_ = false;
  moveCaret(edit.pos + edit.inserted.size(), false);
}

// ---- search ----

bool ReviewEditor::isWordByte(std::size_t pos) const {
  if (pos >= text_.size()) return false;
  const unsigned char b = text_.at(pos);
  if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_')
    return true;
  if (encoding_ == TextEncoding::Utf8) return b >= 0x80;
  return FoldCp1252(b) != b || (b >= 0xDF && b != 0xF7) || b == 0x9A || b == 0x9C || b == 0x9E;
}

std::size_t ReviewEditor::nextWordStart(std::size_t pos) const {
  // Over the rest of this word, then over what separates it from the next.
  while (pos < text_.size() && isWordByte(pos)) ++pos;
  while (pos < text_.size() && !isWordByte(pos)) ++pos;
  return pos;
}

std::size_t ReviewEditor::previousWordStart(std::size_t pos) const {
  while (pos > 0 && !isWordByte(pos - 1)) --pos;
  while (pos > 0 && isWordByte(pos - 1)) --pos;
  return pos;
}

std::size_t ReviewEditor::find(const QString& needleText, std::size_t from, bool matchCase,
                               bool wholeWord) const {
  std::string needle = encodeForInsert(needleText);
  if (needle.empty() || needle.size() > text_.size()) return kNpos;
  auto fold = [this, matchCase](std::string& bytes, std::size_t at) {
    if (matchCase) return;
    if (encoding_ == TextEncoding::Utf8) {
      FoldUtf8(bytes, at > 0 ? text_.at(at - 1) : 0);
    } else {
      for (char& ch : bytes) ch = static_cast<char>(FoldCp1252(static_cast<unsigned char>(ch)));
    }
  };
  fold(needle, 0);
  for (std::size_t start = from; start < text_.size(); start += kFindBlock) {
    std::string block = text_.slice(start, kFindBlock + needle.size() - 1);
    fold(block, start);
    for (std::size_t at = block.find(needle); at != kNpos && at < kFindBlock;
         at = block.find(needle, at + 1)) {
      const std::size_t pos = start + at;
      if (!wholeWord || ((pos == 0 || !isWordByte(pos - 1)) && !isWordByte(pos + needle.size()))) {
        return pos;
      }
    }
  }
  return kNpos;
}

// ---- input ----

bool ReviewEditor::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The editor's own keys win over window shortcuts of the same keys.
    auto* key = static_cast<QKeyEvent*>(event);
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
    const bool tabKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tabKey && (key->modifiers() & Qt::ControlModifier) &&
        !(key->modifiers() & Qt::AltModifier)) {
      const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      focusNextPrevChild(!back);
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void ReviewEditor::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Undo) return undo();
  if (event == QKeySequence::Redo) return redo();
  if (event == QKeySequence::Copy) return copy();
  if (event == QKeySequence::Cut) return cut();
  if (event == QKeySequence::Paste) return pastePlainText();
  if (event == QKeySequence::SelectAll) return selectAll();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const std::size_t line = text_.lineOf(caret_);
  auto toLine = [&](long long target) {
    const long long last = static_cast<long long>(text_.lineCount()) - 1;
    const auto clamped = static_cast<std::size_t>(std::clamp<long long>(target, 0, last));
    moveCaret(positionAtCell(clamped, goalColumn_), shift, true);
  };
  switch (event->key()) {
    case Qt::Key_Left:
      if (control) return moveCaret(previousWordStart(caret_), shift);
      if (hasSelection() && !shift) return moveCaret(selectionStart(), false);
      return moveCaret(previousPosition(caret_), shift);
    case Qt::Key_Right:
      if (control) return moveCaret(nextWordStart(caret_), shift);
      if (hasSelection() && !shift) return moveCaret(selectionEnd(), false);
      return moveCaret(nextPosition(caret_), shift);
    case Qt::Key_Up:
      return toLine(static_cast<long long>(line) - 1);
    case Qt::Key_Down:
      return toLine(static_cast<long long>(line) + 1);
    case Qt::Key_PageUp:
      return toLine(static_cast<long long>(line) - visibleLines());
    case Qt::Key_PageDown:
      return toLine(static_cast<long long>(line) + visibleLines());
    case Qt::Key_Home:
      return moveCaret(control ? 0 : text_.lineStart(line), shift);
    case Qt::Key_End:
      return moveCaret(control ? text_.size() : text_.lineEnd(line), shift);
    case Qt::Key_Backspace:
      if (hasSelection()) return removeSelectedText();
      if (caret_ > 0) {
        const std::size_t before = previousPosition(caret_);
        replace(before, caret_ - before, {}, false);
      }
      return;
    case Qt::Key_Delete:
      if (hasSelection()) return removeSelectedText();
      replace(caret_, nextPosition(caret_) - caret_, {}, false);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      replace(selectionStart(), selectionEnd() - selectionStart(),
              encodeForInsert(QStringLiteral("\n")), false);
      return;
    default:
      break;
  }
  const QString typed = event->text();
  const bool command =
      (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier);
  // A tab is never typed (the Tab key moves the focus); pasted tabs stay.
  if (!typed.isEmpty() && !command && typed[0].isPrint()) {
    replace(selectionStart(), selectionEnd() - selectionStart(), encodeForInsert(typed), true);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void ReviewEditor::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) {
    replace(selectionStart(), selectionEnd() - selectionStart(),
            encodeForInsert(event->commitString()), true);
  }
  event->accept();
}

QVariant ReviewEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled) return !readOnly_;
  if (query == Qt::ImCursorRectangle) {
    const auto line = static_cast<long long>(text_.lineOf(caret_)) - verticalScrollBar()->value();
    const auto column = static_cast<qreal>(columnOf(caret_)) - horizontalScrollBar()->value();
    return QRect(static_cast<int>(kMargin + column * cellWidth_),
                 static_cast<int>(line) * lineHeight_, 1, lineHeight_);
  }
  return QAbstractScrollArea::inputMethodQuery(query);
}

void ReviewEditor::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  moveCaret(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void ReviewEditor::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) moveCaret(positionAt(event->position().toPoint()), true);
}

void ReviewEditor::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const std::size_t pos = positionAt(event->position().toPoint());
  const std::size_t line = text_.lineOf(pos);
  std::size_t start = pos;
  std::size_t end = pos;
  while (start > text_.lineStart(line) && isWordByte(start - 1)) --start;
  while (end < text_.lineEnd(line) && isWordByte(end)) ++end;
  setSelection(start, end);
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
