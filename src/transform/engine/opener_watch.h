#pragma once
// The places where an opener of a protected region can begin ("<!-" of a
// comment opener, "<pr" of a PRE opener in any case: the opener starts), for
// the guarded passes of the replacement.
//
// A pass builds its result from pieces of its input and the bytes it
// inserts (its replacements, directly or after searching them again). The
// watch follows those pieces in the order they go to the result: it knows the
// opener starts of the input (a sorted list), carries the ones inside each
// copied piece over to the result, and checks the seams between pieces and
// the inserted bytes one by one. The starts of the result are then the list
// for the next pass, so that a step's passes scan the text for openers once.
//
// It also tells when a region test can be skipped: if no opener starts
// anywhere from four bytes before the position of the last test on (nor at
// the seam with the bytes ahead), no opener has appeared since, and a
// position that was outside every region then (no region left open, none
// starting at its end) is still outside.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace trelvik::detail {

// Every opener start in `text`, in order.
void FindOpenerStarts(std::string_view text, std::vector<std::size_t>& starts);

class OpenerWatch {
 public:
  // `inputStarts` are the opener starts of `input`; the starts of the result
  // are appended to `resultStarts`.
  OpenerWatch(std::string_view input, const std::vector<std::size_t>& inputStarts,
              std::vector<std::size_t>& resultStarts)
      : input_(input), inputStarts_(inputStarts), resultStarts_(resultStarts) {}
  // The input moved (same bytes at the same positions).
  void rebase(std::string_view input) { input_ = input; }

  // input[from, to) was appended to the result.
  void appendInput(std::size_t from, std::size_t to);
  // Other bytes were appended to the result.
  void appendBytes(std::string_view bytes);

  // A region test was made at the end of the result so far.
  void restart() { quietFrom_ = size_ >= 4 ? size_ - 4 : 0; }
  // No opener starts in the result from four bytes before the last test on,
  // with `ahead` (the bytes from the position on) following it.
  bool quiet(std::string_view ahead) const;

 private:
  void appendSeam(std::string_view bytes);
  void record(std::size_t start) { resultStarts_.push_back(start); }

  std::string_view input_;
  const std::vector<std::size_t>& inputStarts_;
  std::size_t nextInputStart_ = 0;  // index into inputStarts_
  std::vector<std::size_t>& resultStarts_;
  std::size_t size_ = 0;  // length of the result so far
  // The last four bytes of the result, the oldest in the lowest byte; zero
  // bytes stand in front of a shorter result.
  std::uint32_t tail_ = 0;
  std::size_t quietFrom_ = static_cast<std::size_t>(-1);  // no test made yet
};

}  // namespace trelvik::detail
