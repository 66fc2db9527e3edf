#pragma once
// Between two region tests of a pass, the bytes that the pass appends to its
// frozen text: input it copies and replacements it inserts. As long as none
// of them, nor the last bytes frozen at the earlier test, nor the seam with
// the bytes ahead, holds the start of an opener ("<!-" or "<pr" in any
// case), no opener has appeared since that test. A position that was outside
// every region then (no region left open, none starting at its end) is still
// outside, and the pass can skip the test.
//
// Starts of openers inside copied input are looked up in an index of the
// input, built lazily by one forward scan; the seams between pieces are
// checked byte by byte.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trelvik::detail {

class OpenerWatch {
 public:
  // The pass's input; the copied pieces are ranges of it.
  explicit OpenerWatch(std::string_view input) : input_(input) {}
  // The input moved (same bytes at the same positions).
  void rebase(std::string_view input) { input_ = input; }

  // A region test was made on `frozen`: watch from its end on.
  void restart(std::string_view frozen);
  // input[from, to) was appended to the frozen text.
  void appendInput(std::size_t from, std::size_t to);
  // Other bytes were appended to the frozen text.
  void appendBytes(std::string_view bytes);

  // No opener can start in the frozen text since the last test, with
  // `ahead` (the bytes from the position on) following it.
  bool quiet(std::string_view ahead) const;

 private:
  void appendSeam(std::string_view bytes);
  std::size_t nextStart(std::size_t from);

  std::string_view input_;
  bool quiet_ = false;
  // The last four bytes of the frozen text, the oldest in the lowest byte;
  // zero bytes stand in front of a shorter text.
  std::uint32_t tail_ = 0;
  std::size_t indexFrom_ = 0;  // input_ holds no opener start in [indexFrom_, indexAt_)
  std::size_t indexAt_ = 0;    // the next opener start at or after indexFrom_, or kNone
  bool indexed_ = false;
};

}  // namespace trelvik::detail
