#include "transform/simd/stop_scan.h"

namespace trelvik {
namespace {

constexpr std::size_t kWindow = 64;

}  // namespace

StopScan::StopScan(const detail::StopFilter& filter, const detail::ByteFilters& filters,
                   bool blankPairs)
    : filter_(filter),
      filters_(&filters),
      pairs_(blankPairs && filter.inSet[static_cast<unsigned char>(' ')]) {}

void StopScan::load(const char* p, const char* limit) {
  const auto room = static_cast<std::size_t>(limit - p);
  std::uint64_t blanks = 0;
  if (room >= kWindow) {
    inSet_ = filters_->stopBits(p, filter_, blanks);
    width_ = kWindow;
  } else {
    inSet_ = detail::StopBitsOneByOne(p, room, filter_, blanks);
    width_ = room;
  }
  base_ = p;
  stops_ = inSet_;
  if (!pairs_) return;
  // A blank passes when the byte after it is outside the set; behind the
  // window the next byte decides, and where there is none the blank stops.
  const bool afterInSet = width_ >= room || filter_.inSet[static_cast<unsigned char>(p[width_])];
  std::uint64_t nextInSet = inSet_ >> 1;
  if (afterInSet) nextInSet |= std::uint64_t{1} << (width_ - 1);
  stops_ &= ~(blanks & ~nextInSet);
}

// The window reaches `end`: only the bits below it count, and the last byte
// before it stops whenever it is in the set.
const char* StopScan::lastStop(const char* p, const char* end, std::size_t offset, std::size_t left,
                               std::uint64_t bits) const {
  bits |= (inSet_ >> offset) & (std::uint64_t{1} << (left - 1));
  if (left < kWindow) bits &= (std::uint64_t{1} << left) - 1;
  return bits != 0 ? p + __builtin_ctzll(bits) : end;
}

}  // namespace trelvik
