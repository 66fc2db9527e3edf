/*
 * Implements PieceText as a piece table. reset() loads the bytes as one piece over original_;
 * replace() splits pieces at both edges of the edit, erases the pieces in between and adds a piece
 * over the append-only added_ buffer. pieceEnds_ holds each piece's running end offset, so
 * pieceAt() finds a position by binary search. It is rebuilt after every change to pieces_. After
 * each edit, lineStarts_ is patched only around the edited range, and at(), slice() and
 * forEachChunk() read by walking the pieces from pieceAt().
 */
#include "gui/piece_text.h"

#include <algorithm>
#include <cstring>

namespace trelvik::gui {

namespace {

// Positions just behind every LF, and behind every CR that no LF follows.
std::vector<std::size_t> FindLineStarts(std::string_view text) {
  // Two passes keep the result sorted. The first collects the starts behind lone CRs; the second
  // walks the LFs and places the lone-CR starts that come before each LF's start ahead of it.
  // Example: "a\rb\nc" gives loneCr {2}, and the LF at 3 gives upTo 4, so the starts are {0, 2,
  // 4}.
  std::vector<std::size_t> starts{0};
  const char* begin = text.data();
  const char* end = begin + text.size();
  std::vector<std::size_t> loneCr;
  for (const char* p = begin; p < end;) {
    const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
    if (!cr) break;
    const char* at = static_cast<const char*>(cr);
    // A CR that is the last byte counts as lone, because no LF can follow it.
    if (at + 1 == end || at[1] != '\n') loneCr.push_back(static_cast<std::size_t>(at - begin) + 1);
    p = at + 1;
  }
  std::size_t next = 0;
  for (const char* p = begin; p < end;) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    const std::size_t upTo =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) + 1 : text.size() + 1;
    while (next < loneCr.size() && loneCr[next] < upTo) starts.push_back(loneCr[next++]);
    if (!lf) break;
    starts.push_back(upTo);
    p = static_cast<const char*>(lf) + 1;
  }
  while (next < loneCr.size()) starts.push_back(loneCr[next++]);
  return starts;
}

}  // namespace

void PieceText::reset(std::string bytes) {
  original_ = std::move(bytes);
  added_.clear();
  pieces_.clear();
  // An empty text has no pieces at all, so pieceAt() returns pieces_.size() for any position and
  // at() answers 0.
  if (!original_.empty()) pieces_.push_back({false, 0, original_.size()});
  size_ = original_.size();
  rebuildPieceEnds();
  lineStarts_ = FindLineStarts(original_);
  longestLine_ = 0;
  for (std::size_t line = 0; line < lineStarts_.size(); ++line) {
    const std::size_t next = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] : size_;
    longestLine_ = std::max(longestLine_, next - lineStarts_[line]);
  }
}

void PieceText::rebuildPieceEnds() {
  pieceEnds_.resize(pieces_.size());
  std::size_t end = 0;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    end += pieces_[i].length;
    pieceEnds_[i] = end;
  }
}

std::string_view PieceText::pieceBytes(const Piece& piece) const {
  const std::string& store = piece.added ? added_ : original_;
  return std::string_view(store).substr(piece.start, piece.length);
}

std::size_t PieceText::pieceAt(std::size_t pos, std::size_t& offset) const {
  // upper_bound finds the first piece ending after pos, so a position on a boundary belongs to the
  // next piece at offset 0. Example: lengths 3 and 4 give ends {3, 7}. Position 3 is index 1,
  // offset 0; position 7 is index 2, past the last piece.
  const auto it = std::upper_bound(pieceEnds_.begin(), pieceEnds_.end(), pos);
  const auto index = static_cast<std::size_t>(it - pieceEnds_.begin());
  offset = pos - (index == 0 ? 0 : pieceEnds_[index - 1]);
  return index;
}

unsigned char PieceText::at(std::size_t pos) const {
  std::size_t offset = 0;
  const std::size_t index = pieceAt(pos, offset);
  // Positions at or past the end read as 0.
  if (index >= pieces_.size()) return 0;
  return static_cast<unsigned char>(pieceBytes(pieces_[index])[offset]);
}

void PieceText::forEachChunk(std::size_t from, std::size_t to,
                             const std::function<bool(std::string_view)>& visit) const {
  to = std::min(to, size_);
  if (from >= to) return;
  std::size_t offset = 0;
  for (std::size_t index = pieceAt(from, offset); index < pieces_.size() && from < to; ++index) {
    std::string_view bytes = pieceBytes(pieces_[index]).substr(offset);
    // Only the last chunk can be longer than what is left of the range; it is cut here.
    bytes = bytes.substr(0, to - from);
    from += bytes.size();
    offset = 0;
    if (!visit(bytes)) return;
  }
}

std::string PieceText::slice(std::size_t pos, std::size_t length) const {
  std::string out;
  if (pos >= size_) return out;
  length = std::min(length, size_ - pos);
  out.reserve(length);
  forEachChunk(pos, pos + length, [&out](std::string_view bytes) {
    out.append(bytes);
    return true;
  });
  return out;
}

std::string PieceText::bytes() const { return slice(0, size_); }

std::string PieceText::take() {
  std::string out;
  // When the text is still exactly the loaded bytes, those are moved out rather than rebuilt from
  // the pieces.
  if (pieces_.size() == 1 && !pieces_[0].added && pieces_[0].length == original_.size()) {
    out = std::move(original_);
  } else {
    out = bytes();
  }
  reset(std::string());
  return out;
}

void PieceText::splitAt(std::size_t pos) {
  // Edges of the text never need a split, and an offset of 0 means pos is already a piece
  // boundary. Example: the piece {false, 0, 10} split at 4 becomes {false, 0, 4} and {false, 4,
  // 6}.
  if (pos == 0 || pos >= size_) return;
  std::size_t offset = 0;
  const std::size_t index = pieceAt(pos, offset);
  if (offset == 0) return;
  Piece& piece = pieces_[index];
  const Piece tail{piece.added, piece.start + offset, piece.length - offset};
  piece.length = offset;
  pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(index) + 1, tail);
  rebuildPieceEnds();
}

void PieceText::replace(std::size_t pos, std::size_t length, std::string_view text) {
  pos = std::min(pos, size_);
  length = std::min(length, size_ - pos);
  if (length == 0 && text.empty()) return;
  splitAt(pos);
  // Splitting never moves text offsets, so pos + length still marks the end of the removed range
  // after the first split. After both splits, the pieces [first, last) cover exactly the removed
  // bytes.
  splitAt(pos + length);
  std::size_t offset = 0;
  const std::size_t first = pieceAt(pos, offset);
  const std::size_t last = length == 0 ? first : pieceAt(pos + length, offset);
  pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                pieces_.begin() + static_cast<std::ptrdiff_t>(last));
  if (!text.empty()) {
    // Typing goes on where the last typed piece ends: extend it.
    Piece* before = first > 0 ? &pieces_[first - 1] : nullptr;
    // The previous piece is extended only when it ends at the end of added_, that is, when it
    // holds the bytes appended last. Typing "a" and then "b" just behind it grows one piece
    // instead of adding two.
    if (before && before->added && before->start + before->length == added_.size()) {
      before->length += text.size();
    } else {
      pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                     Piece{true, added_.size(), text.size()});
    }
    added_.append(text);
  }
  // size_ must be current before updateLineStarts(), which reads it and slices the new text.
  size_ = size_ - length + text.size();
  rebuildPieceEnds();
  updateLineStarts(pos, length, text.size());
}

void PieceText::updateLineStarts(std::size_t pos, std::size_t removed, std::size_t inserted) {
  // Whether a line starts at p depends only on the bytes at p - 1 and p, so
  // only the starts in [pos, pos + removed] can change; those behind move.
  auto from = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), pos);
  auto to = std::upper_bound(from, lineStarts_.end(), pos + removed);
  // Starts behind the removed range keep their distance to its end. The subtraction cannot wrap,
  // because each of them is above pos + removed.
  for (auto it = to; it != lineStarts_.end(); ++it) *it = *it - removed + inserted;
  const std::size_t lo = pos == 0 ? 0 : pos - 1;
  // The bytes from pos - 1 through one byte past the inserted text, cut at the end. The byte
  // before pos decides whether a start lies at pos, and the byte after the insertion decides
  // whether a CR at its end is followed by an LF.
  const std::string around = slice(lo, pos + inserted + 1 - lo);
  auto byteAt = [&](std::size_t p) { return around[p - lo]; };
  std::vector<std::size_t> fresh;
  for (std::size_t p = pos; p <= pos + inserted; ++p) {
    bool starts = p == 0;
    if (!starts) {
      const char before = byteAt(p - 1);
      // Example: inserting "\n" at 5 behind a CR at 4 puts no start at 5, because that CR is no
      // longer lone; the new start is 6.
      starts = before == '\n' || (before == '\r' && (p == size_ || byteAt(p) != '\n'));
    }
    if (starts) fresh.push_back(p);
  }
  from = lineStarts_.erase(from, to);
  lineStarts_.insert(from, fresh.begin(), fresh.end());
  // Only lines that hold inserted bytes can have grown; longestLine_ is never lowered here.
  const std::size_t firstLine = lineOf(pos);
  const std::size_t lastLine = lineOf(pos + inserted);
  for (std::size_t line = firstLine; line <= lastLine; ++line) {
    longestLine_ = std::max(longestLine_, lineEnd(line) - lineStart(line));
  }
}

std::size_t PieceText::lineEnd(std::size_t line) const {
  // The last line has no break, so it runs to the end of the text.
  if (line + 1 >= lineStarts_.size()) return size_;
  const std::size_t next = lineStarts_[line + 1];
  if (at(next - 1) == '\n' && next >= lineStarts_[line] + 2 && at(next - 2) == '\r')
    return next - 2;
  return next - 1;
}

std::size_t PieceText::lineOf(std::size_t pos) const {
  const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos);
  // The last start at or before pos; lineStarts_ begins with 0, so the subtraction stays in range.
  return static_cast<std::size_t>(it - lineStarts_.begin()) - 1;
}

}  // namespace trelvik::gui
