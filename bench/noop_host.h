#pragma once
// A StepHost that shows nothing and never asks to stop: the benchmarks
// measure the operations alone. Like the batch frame's host, it keeps
// AbortState as a flag that the steps read directly.

#include <atomic>

#include "transform/step_host.h"

namespace trelvik::bench {

class NoopHost final : public StepHost {
 public:
  void setGauge(int) override {}
  void processEvents() override {}
  AbortState abortState() const override { return flag_.load(); }
  const std::atomic<AbortState>* abortFlag() const override { return &flag_; }
  void showMessage(const Message&) override {}

 private:
  std::atomic<AbortState> flag_{AbortState::GoOn};
};

}  // namespace trelvik::bench
