#pragma once
// Finds, from left to right in a buffer, the bytes of a small set: the stops
// of the conversion pass. Stops come every few bytes in markup (a tag, a line
// break), so a vector search per hop would spend most of its time setting
// up. Instead the set's bytes among 64 bytes at a time are found by one
// vector comparison and kept as bits; each hop is then a shift and a bit
// search.

#include <cstddef>
#include <cstdint>

#include "transform/simd/byte_filters.h"

namespace trelvik {

class StopScan {
 public:
  // With `blankPairs`, a blank of the set followed by a byte outside the
  // set is no stop, except as the last byte before the end of a search
  // (what follows it is not known there).
  StopScan(const detail::StopFilter& filter, const detail::ByteFilters& filters, bool blankPairs);
  StopScan() = default;

  // The buffer's bytes changed: no bits kept from it hold any more.
  void forget() { width_ = 0; }

  // The first stop in [p, end), or end. Every byte in [p, limit) may be
  // read, and end <= limit.
  const char* next(const char* p, const char* end, const char* limit) {
    if (p >= end) return end;
    for (;;) {
      if (p < base_ || p >= base_ + width_) load(p, limit);
      const auto offset = static_cast<std::size_t>(p - base_);
      const auto left = static_cast<std::size_t>(end - p);
      const std::uint64_t bits = stops_ >> offset;
      if (left <= width_ - offset) return lastStop(p, end, offset, left, bits);
      if (bits != 0) return p + __builtin_ctzll(bits);
      p = base_ + width_;
    }
  }

 private:
  void load(const char* p, const char* limit);
  const char* lastStop(const char* p, const char* end, std::size_t offset, std::size_t left,
                       std::uint64_t bits) const;

  detail::StopFilter filter_{};
  const detail::ByteFilters* filters_ = nullptr;
  bool pairs_ = false;
  const char* base_ = nullptr;
  std::size_t width_ = 0;    // bytes of the window at base_, at most 64
  std::uint64_t inSet_ = 0;  // bit i: byte i of the window is in the set
  std::uint64_t stops_ = 0;  // the same, blank pairs applied
};

}  // namespace trelvik
