#pragma once
// A step host that does nothing: the benchmarks measure the engine alone.

#include "transform/step_host.h"

namespace trelvik::bench {

class NoOpHost final : public StepHost {
 public:
  void setGauge(int) override {}
  void processEvents() override {}
  int abortState() const override { return kGoOn; }
  void showMessage(const Message&) override {}
};

}  // namespace trelvik::bench
