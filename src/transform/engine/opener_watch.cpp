#include "transform/engine/opener_watch.h"

#include <cstring>

#include "transform/simd/byte_find.h"

namespace trelvik::detail {
namespace {

constexpr std::size_t kStartSize = 3;

std::uint32_t FromLittleEndian(std::uint32_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return __builtin_bswap32(v);
#else
  return v;
#endif
}

bool IsOpenerStart(char a, char b, char c) {
  const char bytes[kStartSize] = {a, b, c};
  return IsOpenerStartAt(bytes);
}

char TailByte(std::uint32_t tail, unsigned i) { return static_cast<char>(tail >> (8 * i)); }

// The starts at tail positions 2 and 3 whose bytes end in `next` (those at
// positions 0 and 1 lie wholly in the tail): bit 0 for position 2, bit 1
// for position 3.
unsigned SeamStarts(std::uint32_t tail, std::string_view next) {
  const char b2 = TailByte(tail, 2);
  const char b3 = TailByte(tail, 3);
  if ((b2 != '<' && b3 != '<') || next.empty()) return 0;
  unsigned found = IsOpenerStart(b2, b3, next[0]) ? 1u : 0u;
  if (next.size() >= 2 && IsOpenerStart(b3, next[0], next[1])) found |= 2u;
  return found;
}

}  // namespace

void FindOpenerStarts(std::string_view text, std::vector<std::size_t>& starts) {
  starts.clear();
  if (text.size() < kStartSize) return;
  const std::size_t end = text.size() - (kStartSize - 1);
  for (std::size_t s = FindOpenerStart(text, 0, end, true, true); s < end;
       s = FindOpenerStart(text, s + 1, end, true, true))
    starts.push_back(s);
}

// Records the starts that begin in the tail and end in `bytes`; then the
// tail moves on by `bytes`. Inlined: it runs for every piece of a pass.
[[gnu::always_inline]] inline void OpenerWatch::appendSeam(std::string_view bytes) {
  const unsigned seam = SeamStarts(tail_, bytes);
  if (seam & 1u) record(size_ - 2);
  if (seam & 2u) record(size_ - 1);
  const std::size_t n = bytes.size();
  if (n >= 4) {
    std::memcpy(&tail_, bytes.data() + n - 4, 4);
    tail_ = FromLittleEndian(tail_);
    return;
  }
  for (std::size_t i = 0; i < n; ++i)
    tail_ = (tail_ >> 8) | (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 24);
}

void OpenerWatch::appendBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  appendSeam(bytes);
  for (std::size_t s = 0; s + kStartSize <= bytes.size(); ++s)
    if (IsOpenerStartAt(bytes.data() + s)) record(size_ + s);
  size_ += bytes.size();
}

void OpenerWatch::appendInput(std::size_t from, std::size_t to) {
  if (from >= to) return;
  appendSeam(std::string_view(input_.data() + from, to - from));
  // The input's starts that lie wholly in the piece; one that reaches past
  // its end is found at the next seam.
  const std::size_t count = inputStarts_.size();
  std::size_t k = nextInputStart_;
  while (k < count && inputStarts_[k] < from) ++k;
  for (; k < count && inputStarts_[k] + kStartSize <= to; ++k)
    record(inputStarts_[k] - from + size_);
  nextInputStart_ = k;
  size_ += to - from;
}

bool OpenerWatch::quiet(std::string_view ahead) const {
  if (quietFrom_ > size_) return false;
  if (!resultStarts_.empty() && resultStarts_.back() >= quietFrom_) return false;
  return SeamStarts(tail_, ahead) == 0;
}

}  // namespace trelvik::detail
