/*
 * Records every gauge value and message a step sends, in order, and switches the reported abort
 * state when a preset gauge value or processEvents call count comes by.
 */
#include "support/recording_host.h"

namespace trelvik::testing {

void RecordingHost::setGauge(int value) {
  gauges.push_back(value);
  if (value == abortGauge_) abortState_ = abortGaugeState_;
}

void RecordingHost::processEvents() {
  ++eventCalls;
  if (eventCalls == abortEvents_) abortState_ = abortEventsState_;
}

void RecordingHost::showMessage(const Message& message) { messages.push_back(message); }

std::vector<int> Distinct(const std::vector<int>& values) {
  std::vector<int> out;
  // Only neighbours merge: {5, 5, 9, 5} gives {5, 9, 5}.
  for (int v : values)
    if (out.empty() || out.back() != v) out.push_back(v);
  return out;
}

}  // namespace trelvik::testing
