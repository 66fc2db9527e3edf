#pragma once
// Runs the conversion pass (fast and literal) over a text for the tests.

#include <string>
#include <vector>

#include "reference/reference_conversion.h"
#include "support/recording_host.h"
#include "transform/byte_source.h"
#include "transform/engine/conversion_pass.h"

namespace trelvik::testing {

struct PassRun {
  std::string text;
  ConversionPass::Status status;
  std::vector<int> gauges;  // distinct values, as the gauge shows them
  long messages = 0;
};

// The pass over `input` read in blocks of `blockSize`; `abortAt` (if not -1)
// requests `abortState` when the gauge first shows that value.
inline PassRun RunPass(const std::string& input, const TransformOptions& options,
                       std::size_t blockSize = 10000, int abortAt = -1,
                       AbortState abortState = AbortState::SkipFile) {
  RecordingHost host;
  if (abortAt >= 0) host.abortAtGauge(abortAt, abortState);
  Progress progress(host);
  progress.assumeGauge(6);
  MemorySource source(input);
  PassRun run;
  run.status = RunConversionPass(source, run.text, options, progress, blockSize);
  run.gauges = Distinct(host.gauges);
  run.messages = static_cast<long>(host.messages.size());
  return run;
}

inline ConversionPass::Status StatusOf(reference::PassEnd end) {
  switch (end) {
    case reference::PassEnd::Done:
      return ConversionPass::Status::Done;
    case reference::PassEnd::Left:
      return ConversionPass::Status::Left;
    case reference::PassEnd::Abandoned:
      return ConversionPass::Status::Abandoned;
  }
  return ConversionPass::Status::Running;
}

inline PassRun RunReferencePass(const std::string& input, const TransformOptions& options,
                                int abortAt = -1, AbortState abortState = AbortState::SkipFile) {
  RecordingHost host;
  if (abortAt >= 0) host.abortAtGauge(abortAt, abortState);
  Progress progress(host);
  progress.assumeGauge(6);
  PassRun run;
  run.status = StatusOf(reference::ConversionPass(input, options, run.text, progress));
  run.gauges = Distinct(host.gauges);
  run.messages = static_cast<long>(host.messages.size());
  return run;
}

}  // namespace trelvik::testing
