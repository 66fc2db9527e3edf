#pragma once
// A tap that holds a step to the promise of ResultTap: every view it is
// handed begins with the one before and is longer, and the step's result
// begins with the last one. A small stride makes the step hand over after
// nearly every append.

#include <cstddef>
#include <string>
#include <string_view>

#include "transform/result_tap.h"

namespace trelvik::testing {

class PrefixTap final : public ResultTap {
 public:
  explicit PrefixTap(std::size_t stride = 1) : stride_(stride) {}

  void take(std::string_view soFar) override {
    if (soFar.size() <= last_.size() || !soFar.starts_with(last_)) broken_ = true;
    last_.assign(soFar);
    ++calls_;
  }
  std::size_t stride() const override { return stride_; }

  // Whether every hand-over kept the promise and `result` begins with the
  // last one.
  bool keptTo(std::string_view result) const { return !broken_ && result.starts_with(last_); }
  std::size_t calls() const { return calls_; }

 private:
  std::size_t stride_;
  std::string last_;
  bool broken_ = false;
  std::size_t calls_ = 0;
};

}  // namespace trelvik::testing
