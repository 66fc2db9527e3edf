#pragma once
// Finds, from left to right, the places where a blank touches a tag's edge:
// a '>' with a blank behind it, or a blank with a '<' behind it. In markup
// they come every few dozen bytes (the blanks at the ends of lines and of
// the indentation), so a vector search per place would spend most of its
// time setting up. Instead the tags and the blanks among 64 bytes at a time
// are found by one vector comparison and kept as bits; the places are where
// a tag's bit and a blank's bit stand side by side, and each hop is a bit
// search.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "transform/simd/byte_filters.h"

namespace trelvik::detail {

class TagEdges {
 public:
  TagEdges(std::string_view text, const ByteFilters& filters);
  TagEdges(const TagEdges&) = delete;  // the filter points at the object's table
  TagEdges& operator=(const TagEdges&) = delete;

  // The first place in [from, end), or `end`. Reads the byte after each
  // place, so end < text.size().
  std::size_t next(std::size_t from, std::size_t end) {
    for (;;) {
      if (from >= end) return end;
      if (from < base_ || from >= base_ + width_) load(from);
      for (std::uint64_t bits = pairs_ >> (from - base_); bits != 0; bits &= bits - 1) {
        const std::size_t at = from + static_cast<std::size_t>(__builtin_ctzll(bits));
        if (at >= end) return end;
        if (isPlace(at)) return at;
      }
      from = base_ + width_;
    }
  }

 private:
  void load(std::size_t at);
  // The pairs of bits also hold '<' with a blank behind it and a blank
  // with '>' behind it.
  bool isPlace(std::size_t at) const {
    const char a = text_[at];
    const char b = text_[at + 1];
    return (a == '>' && b == ' ') || (a == ' ' && b == '<');
  }

  std::string_view text_;
  const ByteFilters& filters_;
  bool tags_[256] = {};
  StopFilter filter_{};
  std::size_t base_ = 0;
  std::size_t width_ = 0;    // bytes of the window at base_, at most 64
  std::uint64_t pairs_ = 0;  // bit i: a tag and a blank, in either order, at i and i + 1
};

}  // namespace trelvik::detail
