#pragma once
// The finished front of a step's result, handed out while the step still
// builds the rest: the caller can write it to its file meanwhile, and the
// device writes while the processor works, instead of one after the other.
//
// A step that takes a tap builds its result front to back and only appends:
// every view it hands over is the front of the result it returns, byte for
// byte. A step that ends without a result (left, abandoned) has handed over
// bytes that the caller throws away.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace trelvik {

class ResultTap {
 public:
  virtual ~ResultTap() = default;
  // `soFar` is the whole result built so far; it only grows from one call
  // to the next. Its bytes stay valid only during the call.
  virtual void take(std::string_view soFar) = 0;
  // How much the result grows between two hand-overs, at least: large
  // enough that each is one efficient write, small enough that the device
  // starts early on a page of a few megabytes.
  virtual std::size_t stride() const { return std::size_t{2} << 20; }
};

// What a step's builder calls after each append: hands the result to the tap
// whenever another stride of it is finished. Without a tap it costs one
// comparison per call.
class TapFeed {
 public:
  explicit TapFeed(ResultTap* tap)
      : tap_(tap),
        stride_(tap ? std::max<std::size_t>(tap->stride(), 1) : 0),
        // The first hand-over comes after a quarter stride: the device
        // starts writing as early as it usefully can.
        next_(tap ? std::max<std::size_t>(stride_ / 4, 1) : kNever) {}

  void grew(std::string_view soFar) {
    if (soFar.size() < next_) return;
    tap_->take(soFar);
    next_ = soFar.size() + stride_;
  }

 private:
  static constexpr std::size_t kNever = ~std::size_t{0};

  ResultTap* tap_;
  std::size_t stride_;
  std::size_t next_;
};

}  // namespace trelvik
