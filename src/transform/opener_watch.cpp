#include "transform/opener_watch.h"

#include <algorithm>
#include <cstring>

#include "transform/byte_find.h"

namespace trelvik::detail {
namespace {

// The first three bytes of an opener: "<!-" of "<!--", "<pr" of "<pre>" and
// "<pre " in any case.
constexpr std::size_t kStartSize = 3;

std::uint32_t FromLittleEndian(std::uint32_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return __builtin_bswap32(v);
#else
  return v;
#endif
}

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool IsOpenerStart(char a, char b, char c) {
  return a == '<' && ((b == '!' && c == '-') || (Fold(b) == 'p' && Fold(c) == 'r'));
}

bool IsOpenerStart(const char* p) { return IsOpenerStart(p[0], p[1], p[2]); }

char TailByte(std::uint32_t tail, unsigned i) { return static_cast<char>(tail >> (8 * i)); }

// A start at tail position 2 or 3 whose bytes end in `next` (the starts at
// positions 0 and 1 lie wholly in the tail and have been checked).
bool SeamHoldsStart(std::uint32_t tail, std::string_view next) {
  const char b2 = TailByte(tail, 2);
  const char b3 = TailByte(tail, 3);
  if ((b2 != '<' && b3 != '<') || next.empty()) return false;
  if (IsOpenerStart(b2, b3, next[0])) return true;
  return next.size() >= 2 && IsOpenerStart(b3, next[0], next[1]);
}

}  // namespace

void OpenerWatch::restart(std::string_view frozen) {
  tail_ = 0;
  const std::size_t n = std::min<std::size_t>(frozen.size(), 4);
  for (std::size_t i = 0; i < n; ++i)
    tail_ |= static_cast<std::uint32_t>(static_cast<unsigned char>(frozen[frozen.size() - n + i]))
             << (8 * (4 - n + i));
  // The starts that lie wholly in the tail; the others are checked at the seam.
  quiet_ = !IsOpenerStart(TailByte(tail_, 0), TailByte(tail_, 1), TailByte(tail_, 2)) &&
           !IsOpenerStart(TailByte(tail_, 1), TailByte(tail_, 2), TailByte(tail_, 3));
}

// Starts of openers that begin in the tail and end in `bytes`; then the tail
// moves on by `bytes`.
void OpenerWatch::appendSeam(std::string_view bytes) {
  if (SeamHoldsStart(tail_, bytes)) {
    quiet_ = false;
    return;  // the tail matters again after the next restart, which sets it
  }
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
  if (bytes.empty() || !quiet_) return;
  for (std::size_t s = 0; s + kStartSize <= bytes.size(); ++s)
    if (IsOpenerStart(bytes.data() + s)) quiet_ = false;
  appendSeam(bytes);
}

void OpenerWatch::appendInput(std::size_t from, std::size_t to) {
  if (from >= to || !quiet_) return;
  if (to - from >= kStartSize && nextStart(from) + kStartSize <= to) {
    quiet_ = false;
    return;
  }
  appendSeam(input_.substr(from, to - from));
}

std::size_t OpenerWatch::nextStart(std::size_t from) {
  if (indexed_ && from >= indexFrom_ && from <= indexAt_) return indexAt_;
  indexed_ = true;
  indexFrom_ = from;
  // Every start needs its three bytes; past `end` none fits.
  const std::size_t end = input_.size() >= kStartSize ? input_.size() - (kStartSize - 1) : 0;
  indexAt_ = from < end ? FindOpenerStart(input_, from, end, true, true) : input_.size();
  return indexAt_;
}

bool OpenerWatch::quiet(std::string_view ahead) const {
  return quiet_ && !SeamHoldsStart(tail_, ahead);
}

}  // namespace trelvik::detail
