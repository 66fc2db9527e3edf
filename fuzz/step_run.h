#pragma once
// Runs one step (fast or literal) over a text with a recording host, for the
// differential fuzz targets.

#include <string>
#include <vector>

#include "support/recording_host.h"
#include "transform/progress.h"
#include "transform/step.h"

namespace trelvik::fuzz {

struct StepRun {
  std::string text;
  StepOutcome outcome = StepOutcome::Done;
  std::vector<int> gauges;  // distinct values, as the gauge shows them
  std::vector<std::string> messages;

  bool operator==(const StepRun&) const = default;
};

// `step(text, progress)` runs with the gauge standing at `startGauge`.
template <typename Step>
StepRun RunStep(const std::string& input, int startGauge, Step step) {
  testing::RecordingHost host;
  Progress progress(host);
  progress.assumeGauge(startGauge);
  StepRun run;
  run.text = input;
  run.outcome = step(run.text, progress);
  run.gauges = testing::Distinct(host.gauges);
  for (const auto& m : host.messages) run.messages.push_back(m.text);
  return run;
}

}  // namespace trelvik::fuzz
