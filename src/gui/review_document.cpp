/*
 * Works out characters, cells, encoding and edits for ReviewDocument at the byte level. UTF-8 text
 * is cut into cells by the Utf8Cells scanner, and columnOf and positionAtCell share two cached
 * CellMarks: rememberCells fills them in turn, and apply invalidates those lying behind an edit.
 * Edits made by replace, undo and redo all go through apply, which moves the change marks with the
 * piece table. replace records each step in undo_, and drops the redo tail before it does.
 */
#include "gui/review_document.h"

#include <QStringList>
#include <algorithm>

#include "batch/text_encoding.h"
#include "gui/editor_text.h"

namespace trelvik::gui {

namespace {

// Counted cells of a long line are remembered only this far from its start;
// closer to it, counting again costs little.
constexpr std::size_t kCellMarkDistance = 65536;

// How many continuation bytes a UTF-8 lead byte announces.
int Utf8Expect(unsigned char b) {
  // Lead bytes C0..DF announce one continuation byte, E0..EF two, F0..F7 three; ASCII,
  // continuation bytes and F8..FF announce none.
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
    // A continuation byte joins the current cell only while its lead still expects more; otherwise
    // it is a cell of its own. Example: E2 82 AC is one cell, while a lone 82 is one cell too.
    if ((b & 0xC0) == 0x80 && expect > 0) {
      --expect;
      return false;
    }
    // Every byte that starts a cell resets the expectation, so a lead followed too soon by another
    // lead makes a short cell.
    expect = Utf8Expect(b);
    return true;
  }
};

// Decodes one non-empty cell, as Utf8Cells cuts it, into a code point. It gives U+FFFD for a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate, or a value beyond
// U+10FFFF.
char32_t DecodeUtf8Cell(std::string_view cell) {
  const auto lead = static_cast<unsigned char>(cell[0]);
  const int expect = Utf8Expect(lead);
  if (lead < 0x80) return lead;
  if (expect == 0 || static_cast<int>(cell.size()) != expect + 1) return 0xFFFD;
  // Keeps only the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three
  // continuation bytes. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
  char32_t c = lead & (0x3F >> expect);
  for (std::size_t i = 1; i < cell.size(); ++i)
    c = (c << 6) | (static_cast<unsigned char>(cell[i]) & 0x3F);
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // An overlong form falls below the smallest value of its length; for example, C0 80 decodes to
  // 0, which is under 0x80.
  if (c < kSmallest[expect] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

// What a cell shows for a character.
char32_t Shown(char32_t c) {
  if (c == '\t') return 0x21E5;     // a tab shows as a tab mark, so that it can be seen
  if (c < 0x20) return 0x2400 + c;  // control pictures: NUL shows as U+2400
  if (c == 0x7F) return 0x2421;
  // C1 control characters have no picture of their own and show as U+FFFD.
  if (c >= 0x80 && c < 0xA0) return 0xFFFD;
  return c;
}

// Above U+FFFF it appends a surrogate pair, so one cell can take two QChars of the shown string.
void AppendCell(QString& out, char32_t c) {
  if (c > 0xFFFF) {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  } else {
    out += QChar(static_cast<char16_t>(c));
  }
}

}  // namespace

// Cached cell counts belong to the old text, so they are invalidated together with the undo
// history.
void ReviewDocument::load(std::string bytes, TextEncoding encoding, EolStyle eol) {
  text_.reset(std::move(bytes));
  marks_.clear();
  encoding_ = encoding;
  eol_ = eol;
  undo_.clear();
  undoIndex_ = 0;
  lastEditTyping_ = false;
  for (CellMark& mark : cellMarks_) mark.valid = false;
}

// The cell marks counted the text that is taken out, so they are invalidated.
std::string ReviewDocument::take() {
  marks_.clear();
  std::string bytes = text_.take();
  undo_.clear();
  undoIndex_ = 0;
  for (CellMark& mark : cellMarks_) mark.valid = false;
  return bytes;
}

// ---- characters and cells ----

std::size_t ReviewDocument::nextPosition(std::size_t pos) const {
  // At or past the end it stays at the end, so callers can step forward without a bounds check.
  if (pos >= text_.size()) return text_.size();
  const unsigned char b = text_.at(pos);
  // A CR LF is one step in either encoding. It is checked before the encoding, so a caret cannot
  // stop between CR and LF.
  if (b == '\r' && pos + 1 < text_.size() && text_.at(pos + 1) == '\n') return pos + 2;
  if (encoding_ != TextEncoding::Utf8) return pos + 1;
  int expect = Utf8Expect(b);
  std::size_t next = pos + 1;
  while (expect-- > 0 && next < text_.size() && (text_.at(next) & 0xC0) == 0x80) ++next;
  return next;
}

std::size_t ReviewDocument::previousPosition(std::size_t pos) const {
  if (pos == 0) return 0;
  if (pos >= 2 && text_.at(pos - 1) == '\n' && text_.at(pos - 2) == '\r') return pos - 2;
  if (encoding_ != TextEncoding::Utf8) return pos - 1;
  std::size_t lead = pos - 1;
  // Walks back over up to three continuation bytes to a candidate lead. The candidate counts only
  // if stepping forward from it lands on pos. Example: for 41 82 with pos 2, the candidate 0 steps
  // to 1, so 1 is returned and the stray 82 is its own character.
  for (int back = 0; back < 3 && lead > 0 && (text_.at(lead) & 0xC0) == 0x80; ++back) --lead;
  return nextPosition(lead) == pos ? lead : pos - 1;
}

std::size_t ReviewDocument::cellsBetween(std::size_t from, std::size_t to) const {
  if (to <= from) return 0;
  // In code page 1252 every byte is a cell.
  if (encoding_ != TextEncoding::Utf8) return to - from;
  std::size_t cells = 0;
  Utf8Cells scanner;
  // A fresh scanner starts at from, so from must be a cell boundary; counting from inside a
  // character counts its remaining continuation bytes as cells.
  text_.forEachChunk(from, to, [&](std::string_view bytes) {
    for (char ch : bytes) cells += scanner.startsCell(static_cast<unsigned char>(ch)) ? 1 : 0;
    return true;
  });
  return cells;
}

void ReviewDocument::rememberCells(std::size_t lineStart, std::size_t pos,
                                   std::size_t cells) const {
  // The two marks are filled in turn, so a new mark replaces the older one.
  cellMarks_[nextCellMark_] = {lineStart, pos, cells, true};
  nextCellMark_ = 1 - nextCellMark_;
}

std::size_t ReviewDocument::columnOf(std::size_t pos) const {
  pos = std::min(pos, text_.size());
  const std::size_t start = text_.lineStart(text_.lineOf(pos));
  // In code page 1252 the column is the byte distance from the line start.
  if (encoding_ != TextEncoding::Utf8) return pos - start;
  // Long UTF-8 lines are counted on from where they were counted last.
  for (const CellMark& mark : cellMarks_) {
    // The first usable mark is taken, which need not be the nearest one.
    if (mark.valid && mark.lineStart == start && mark.pos <= pos) {
      return mark.cells + cellsBetween(mark.pos, pos);
    }
  }
  // Each count from a line start is remembered, so the next call on the same line, after the caret
  // moves right for example, counts only the new bytes.
  const std::size_t cells = cellsBetween(start, pos);
  rememberCells(start, pos, cells);
  return cells;
}

std::size_t ReviewDocument::positionAtCell(std::size_t line, std::size_t cell) const {
  const std::size_t start = text_.lineStart(line);
  const std::size_t end = text_.lineEnd(line);
  // A cell beyond the line's end is clamped to the end.
  if (encoding_ != TextEncoding::Utf8) return std::min(start + cell, end);
  std::size_t pos = start;
  std::size_t cells = 0;
  // Starts from the mark on this line with the most cells that do not pass the wanted cell, which
  // shortens the scan as much as the marks allow.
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
      // At each cell start, either the wanted cell is found there or the count goes on;
      // continuation bytes only advance the byte position.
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
  // Only far positions are remembered. With kCellMarkDistance at 65536, a position 70000 bytes
  // into a line is remembered, while one 1000 bytes in is not.
  if (found - start > kCellMarkDistance) rememberCells(start, found, cells);
  return found;
}

QString ReviewDocument::shownText(std::size_t from, std::size_t to, std::size_t maxCells) const {
  QString out;
  if (from >= to) return out;
  // A UTF-8 cell takes at most four bytes, so the slice holds maxCells cells. The four spare bytes
  // keep the last wanted cell from being cut off and shown as U+FFFD.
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
  // A cell is decoded when the next one starts or when the slice ends; the boundary at index 0
  // only opens the first cell.
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    const bool boundary =
        i == bytes.size() || scanner.startsCell(static_cast<unsigned char>(bytes[i]));
    if (!boundary || i == 0) continue;
    AppendCell(out,
               Shown(DecodeUtf8Cell(std::string_view(bytes).substr(cellStart, i - cellStart))));
    cellStart = i;
    // Stops after maxCells cells, so the spare bytes of the slice are not shown.
    if (++cells >= maxCells) break;
  }
  return out;
}

// ---- between bytes and characters ----

std::string ReviewDocument::encode(const QString& text) const {
  QString lines = text;
  // CR LF becomes LF before lone CRs do, so it does not turn into two line breaks; every kind of
  // break then becomes the document's own.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QChar('\r'), QChar('\n'));
  lines.replace(QChar::ParagraphSeparator, QChar('\n'));
  lines.replace(QChar::LineSeparator, QChar('\n'));
  const std::string lineBreak = eol_ == EolStyle::CrLf ? "\r\n" : "\n";
  std::string bytes;
  const QStringList parts = lines.split(QChar('\n'));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0) bytes += lineBreak;
    // Each part is encoded on its own, so line breaks never pass through EncodeText.
    bytes += EncodeText(parts[i], encoding_);
  }
  return bytes;
}

QString ReviewDocument::decode(std::size_t from, std::size_t to) const {
  // A reversed range decodes as empty.
  return DecodeBytes(text_.slice(from, to > from ? to - from : 0), encoding_);
}

// ---- editing and undo ----

void ReviewDocument::apply(std::size_t pos, std::size_t length, std::string_view bytes) {
  text_.replace(pos, length, bytes);
  // Marks behind the edit move with the text; a mark the edit touches
  // covers what replaced its part.
  const std::size_t end = pos + length;
  // Example: replacing 2 bytes at 10 with 5 bytes moves a mark [20, 25) to [23, 28), and widens a
  // mark [8, 11) to [8, 15).
  for (ByteRange& mark : marks_) {
    // A mark that ends exactly at pos counts as touched, so it grows over the inserted bytes.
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
    // Counts that reach past pos no longer hold. A mark at or before pos counted only bytes in
    // front of the edit, so it stays valid.
    if (mark.pos > pos) mark.valid = false;
  }
}

std::size_t ReviewDocument::replace(std::size_t pos, std::size_t length, std::string_view bytes,
                                    bool typing) {
  // The range is cut to the text first, so the undo step records only the bytes that were really
  // removed.
  pos = std::min(pos, text_.size());
  length = std::min(length, text_.size() - pos);
  if (length == 0 && bytes.empty()) return pos;
  // A new edit drops every step that could still be redone.
  undo_.resize(undoIndex_);
  // Typing joins the last step only if that step was typing too, this edit removes nothing, it
  // starts where that step's inserted bytes end, and the step holds fewer than kTypingStep bytes.
  // Example: typing a and then b at 5 makes one step that inserts "ab" at 5.
  const bool joins = typing && lastEditTyping_ && length == 0 && !undo_.empty() &&
                     undo_.back().pos + undo_.back().inserted.size() == pos &&
                     undo_.back().inserted.size() < kTypingStep;
  if (joins) {
    // removed stays as it was, so undoing the joined step takes back the whole run at once.
    undo_.back().inserted.append(bytes);
  } else {
    // The bytes about to be removed are saved before apply overwrites them.
    undo_.push_back({pos, text_.slice(pos, length), std::string(bytes)});
    ++undoIndex_;
  }
  lastEditTyping_ = typing;
  apply(pos, length, bytes);
  return pos + bytes.size();
}

std::size_t ReviewDocument::undo() {
  if (undoIndex_ == 0) return kNpos;
  // Undo steps undoIndex_ back and puts the removed bytes in place of the inserted ones; redo does
  // the reverse.
  const Edit& edit = undo_[--undoIndex_];
  apply(edit.pos, edit.inserted.size(), edit.removed);
  // Undo and redo break a typing run, so typing after them starts a new step.
  lastEditTyping_ = false;
  return edit.pos + edit.removed.size();
}

std::size_t ReviewDocument::redo() {
  if (undoIndex_ >= undo_.size()) return kNpos;
  const Edit& edit = undo_[undoIndex_++];
  apply(edit.pos, edit.removed.size(), edit.inserted);
  lastEditTyping_ = false;
  return edit.pos + edit.inserted.size();
}

}  // namespace trelvik::gui
