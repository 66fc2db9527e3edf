#pragma once
// A StepHost that shows nothing and never asks to stop: the benchmarks
// measure the operations alone.

#include "transform/step_host.h"

namespace trelvik::bench {

class NoopHost final : public StepHost {
 public:
  void setGauge(int) override {}
  void processEvents() override {}
  AbortState abortState() const override { return AbortState::GoOn; }
  void showMessage(const Message&) override {}
};

}  // namespace trelvik::bench
