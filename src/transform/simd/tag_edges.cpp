/*
 * Finds where a blank touches '<' or '>'. load turns a window of up to 64 bytes into masks of tags
 * and blanks. pairs_ marks each position that a tag and a blank share with the next position, in
 * either order. next walks those bits and keeps only the orders that isPlace accepts.
 */
#include "transform/simd/tag_edges.h"

namespace trelvik::detail {
namespace {

constexpr std::size_t kWindow = 64;

}  // namespace

TagEdges::TagEdges(std::string_view text, const ByteFilters& filters)
    : text_(text), filters_(filters) {
  tags_[static_cast<unsigned char>('<')] = tags_[static_cast<unsigned char>('>')] = true;
  filter_.inSet = tags_;
  filter_.bytes = {'<', '>'};
  filter_.count = 2;
}

void TagEdges::load(std::size_t at) {
  const std::size_t room = text_.size() - at;
  std::uint64_t blanks = 0;
  std::uint64_t tags = 0;
  if (room >= kWindow) {
    tags = filters_.stopBits(text_.data() + at, filter_, blanks);
    width_ = kWindow;
  } else {
    tags = StopBitsOneByOne(text_.data() + at, room, filter_, blanks);
    width_ = room;
  }
  base_ = at;
  // The byte behind each one; for the last, the byte behind the window.
  std::uint64_t blankBehind = blanks >> 1;
  std::uint64_t tagBehind = tags >> 1;
  // The byte after the window gives the last position its neighbour. At the end of the text there
  // is none, so the last position is never a pair.
  if (at + width_ < text_.size()) {
    const auto behind = static_cast<unsigned char>(text_[at + width_]);
    const std::uint64_t last = std::uint64_t{1} << (width_ - 1);
    if (behind == ' ') blankBehind |= last;
    if (tags_[behind]) tagBehind |= last;
  }
  // For example, '>' at bit 3 and a blank at bit 4 set bit 3.
  pairs_ = (tags & blankBehind) | (blanks & tagBehind);
}

}  // namespace trelvik::detail
