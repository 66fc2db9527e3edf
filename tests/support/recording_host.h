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
  AbortState abortState() const override { return abortState_; }
  void showMessage(const Message& message) override;

  // Set AbortState to `state` when the gauge first reaches `value`.
  void abortAtGauge(int value, AbortState state) { abortGauge_ = value, abortGaugeState_ = state; }
  // Set AbortState to `state` at the n-th (1-based) call of processEvents.
  void abortAtEvents(long n, AbortState state) { abortEvents_ = n, abortEventsState_ = state; }
  void setAbortState(AbortState state) { abortState_ = state; }

  std::vector<int> gauges;        // every value set, in order
  std::vector<Message> messages;  // every message shown, in order
  long eventCalls = 0;

 private:
  AbortState abortState_ = AbortState::GoOn;
  int abortGauge_ = -1;
  AbortState abortGaugeState_ = AbortState::GoOn;
  long abortEvents_ = -1;
  AbortState abortEventsState_ = AbortState::GoOn;
};

// Removes consecutive repeats: the gauge shows only changes.
std::vector<int> Distinct(const std::vector<int>& values);

}  // namespace trelvik::testing
