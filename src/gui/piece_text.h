#pragma once
// The text of one editor as bytes in the file's own encoding: a piece table
// over the bytes it was loaded with (kept untouched, never copied) and a
// buffer of everything typed since, with an index of where each line starts.
// Lines end at CR LF, LF or a lone CR, as in the file; the line-break bytes
// belong to the line they end.
//
// Edits cost time in the size of the edit, the number of pieces and the
// number of lines behind it, never in the length of a line, so a page that
// is one line of many megabytes edits as fast as a short one.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trelvik::gui {

class PieceText {
 public:
  // Takes the bytes over (no copy); any earlier text and edits are dropped.
  void reset(std::string bytes);

  std::size_t size() const { return size_; }
  // The bytes given to reset(), whatever was edited since.
  std::string_view loadedBytes() const { return original_; }
  bool empty() const { return size_ == 0; }

  // The bytes of [pos, pos + length), cut to the text's end.
  std::string slice(std::size_t pos, std::size_t length) const;
  // Visits the bytes of [from, to) piece by piece, in order; stops when
  // `visit` returns false.
  void forEachChunk(std::size_t from, std::size_t to,
                    const std::function<bool(std::string_view)>& visit) const;
  unsigned char at(std::size_t pos) const;

  // Replaces [pos, pos + length) by `text`.
  void replace(std::size_t pos, std::size_t length, std::string_view text);

  // The whole text. take() hands out the loaded bytes themselves when
  // nothing was changed and leaves the text empty.
  std::string bytes() const;
  std::string take();

  // Lines: 0 .. lineCount() - 1. A text ending in a line break has an empty
  // last line behind it.
  std::size_t lineCount() const { return lineStarts_.size(); }
  std::size_t lineStart(std::size_t line) const { return lineStarts_[line]; }
  // Where the line's text ends, before its line break.
  std::size_t lineEnd(std::size_t line) const;
  std::size_t lineOf(std::size_t pos) const;
  // The length in bytes of the longest line (line break not counted); an
  // upper bound after edits that shortened it.
  std::size_t longestLine() const { return longestLine_; }

 private:
  struct Piece {
    bool added;
    std::size_t start;
    std::size_t length;
  };
  // The index of the piece holding `pos` and the offset of `pos` in it.
  std::size_t pieceAt(std::size_t pos, std::size_t& offset) const;
  std::string_view pieceBytes(const Piece& piece) const;
  void splitAt(std::size_t pos);
  void updateLineStarts(std::size_t pos, std::size_t removed, std::size_t inserted);
  void rebuildPieceEnds();

  std::string original_;
  std::string added_;
  std::vector<Piece> pieces_;
  std::vector<std::size_t> pieceEnds_;  // text offset where each piece ends
  std::vector<std::size_t> lineStarts_{0};
  std::size_t size_ = 0;
  std::size_t longestLine_ = 0;
};

}  // namespace trelvik::gui
