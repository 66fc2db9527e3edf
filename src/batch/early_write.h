#pragma once
// A page's new text written to its temporary while the step still builds
// it: the step hands over the finished front of its result (ResultTap), and
// the device writes that while the processor builds the rest. After the step
// the rest follows, and the temporary goes on its way as any staged
// replacement (sync, the checks, rename).
//
// The pieces are written on the step's own thread: a writer thread was
// measured slower here (its start, its hand-overs and its end cost more
// than the copies into the page cache that it would take over).
//
// It is only a head start: where the temporary cannot be made before the
// step, or a write fails, nothing is lost, and the text is staged after the
// step the ordinary way, which names the failure.

#include <array>
#include <cstddef>
#include <string_view>

#include "batch/locked_page.h"
#include "batch/new_file.h"
#include "transform/result_tap.h"

namespace trelvik {

class EarlyWrite final : public ResultTap {
 public:
  // Makes the empty temporary beside `page`, unless the page (its text
  // read, `originalSize` bytes) is too small for the step to hand anything
  // over. Without it tap() is null.
  void start(const LockedPage& page, std::size_t originalSize);
  // What the step is given: this, once started, else null.
  ResultTap* tap() { return started_ ? this : nullptr; }

  void take(std::string_view soFar) override;

  // After the step, with the text to write: puts the rest of it in the
  // temporary and hands the temporary to `staged`. Returns false, leaving
  // `staged` alone, when the early bytes cannot be used (no temporary, a
  // write failed, or they are not the front of `text`): the caller stages
  // the text itself then.
  bool finish(std::string_view text, NewFile& staged, int& error);

 private:
  // The last bytes handed over: the front of the final text must end with
  // them, a cheap test that the text written is the text chosen.
  static constexpr std::size_t kTail = 64;

  NewFile file_;
  bool started_ = false;
  bool failed_ = false;
  std::array<char, kTail> tail_{};
  std::size_t tailSize_ = 0;
};

}  // namespace trelvik
