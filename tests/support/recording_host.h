#pragma once
// A StepHost that records every gauge value and message, and can request a
// skip or an abort when a given gauge value or message comes by.

#include <functional>
#include <string>
#include <vector>

#include "transform/progress.h"
#include "transform/step_host.h"

namespace trelvik::testing {

class RecordingHost : public StepHost {
 public:
  void setGauge(int value) override;
  void processEvents() override;
  int abortState() const override { return abortState_; }
  void showMessage(const Message& message) override;

  // Set AbortState to `state` when the gauge first reaches `value`.
  void abortAtGauge(int value, int state) { abortGauge_ = value, abortGaugeState_ = state; }
  // Set AbortState to `state` at the n-th (1-based) call of processEvents.
  void abortAtEvents(long n, int state) { abortEvents_ = n, abortEventsState_ = state; }
  void setAbortState(int state) { abortState_ = state; }

  std::vector<int> gauges;        // every value set, in order
  std::vector<Message> messages;  // every message shown, in order
  long eventCalls = 0;

 private:
  int abortState_ = 0;
  int abortGauge_ = -1, abortGaugeState_ = 0;
  long abortEvents_ = -1;
  int abortEventsState_ = 0;
};

// Removes consecutive repeats: the gauge shows only changes.
std::vector<int> Distinct(const std::vector<int>& values);

}  // namespace trelvik::testing
