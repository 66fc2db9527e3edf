#pragma once
// Progress wraps a StepHost for the hot loops of the operations: it forwards
// gauge values only when they change and lets the front end process events
// at most every few milliseconds of work, so that a check per character or
// per replacement costs almost nothing.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "transform/step_host.h"

namespace trelvik {

class Progress {
 public:
  explicit Progress(StepHost& host) : host_(host), flag_(host.abortFlag()) {}

  // Set the gauge; repeated values are not forwarded.
  void setGauge(int value) {
    if (value != gauge_) {
      gauge_ = value;
      host_.setGauge(value);
    }
  }
  int gauge() const { return gauge_; }
  // Tell Progress what the gauge already shows (when the frame set it).
  void assumeGauge(int value) { gauge_ = value; }

  // Processing of pending events inside a loop: throttled to about every
  // 15 ms of work. Cheap enough to call for every character.
  void pump() {
    if (++calls_ < kCallsBetweenClockReads) return;
    calls_ = 0;
    auto now = std::chrono::steady_clock::now();
    if (now - lastPump_ >= kPumpInterval) {
      lastPump_ = now;
      host_.processEvents();
    }
  }

  // A check point: process pending events now, then test AbortState.
  // Returns true when the file is to be left.
  bool checkPoint() {
    lastPump_ = std::chrono::steady_clock::now();
    host_.processEvents();
    return host_.abortState() != AbortState::GoOn;
  }

  // AbortState without processing events.
  bool abortRequested() { return (flag_ ? flag_->load() : host_.abortState()) != AbortState::GoOn; }

  // Up to `n` steps of a loop that pumps and then reads AbortState, ended
  // by the first read that finds it set. Returns the number of steps made;
  // `stopped` tells whether the last one found AbortState set. With the
  // host's flag, only events can change it between two reads of one
  // thread, so the steps whose pump cannot process events are made at once.
  std::size_t steps(std::size_t n, bool& stopped) {
    stopped = false;
    std::size_t made = 0;
    while (made < n) {
      pump();
      ++made;
      if (abortRequested()) {
        stopped = true;
        return made;
      }
      if (!flag_) continue;
      const std::size_t quiet =
          std::min<std::size_t>(n - made, kCallsBetweenClockReads - 1 - calls_);
      calls_ += static_cast<std::uint32_t>(quiet);
      made += quiet;
    }
    return made;
  }

  void showMessage(const Message& message) { host_.showMessage(message); }

 private:
  static constexpr std::uint32_t kCallsBetweenClockReads = 256;
  static constexpr std::chrono::milliseconds kPumpInterval{15};

  StepHost& host_;
  const std::atomic<AbortState>* flag_;  // the host's flag, read directly when it has one
  int gauge_ = -1;
  std::uint32_t calls_ = 0;
  std::chrono::steady_clock::time_point lastPump_ = std::chrono::steady_clock::now();
};

}  // namespace trelvik
