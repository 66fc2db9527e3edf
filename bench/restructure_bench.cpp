// Restructuring (modes 1 and 2: conversion pass and tag spacing rules) over a
// 20 MB page, with its options off and all on, in both encodings; and the
// conversion pass alone.

#include <benchmark/benchmark.h>

#include "corpus.h"
#include "noop_host.h"
#include "transform/byte_source.h"
#include "transform/engine/conversion_pass.h"
#include "transform/operations.h"

namespace trelvik::bench {
namespace {

TransformOptions Options(RestructureMode mode, bool allOn) {
  TransformOptions o;
  o.mode = mode;
  o.eol = EolStyle::CrLf;
  o.encoding = TextEncoding::Cp1252;
  if (allOn) {
    o.removeBlanks = o.tagBlanks = o.anchorBlanks = true;
    o.punctAfterTag = o.punctBeforeTag = true;
    o.removeTabs = o.protectComments = o.protectPre = true;
  }
  return o;
}

// The whole step, or with `passOnly` the conversion pass alone.
void RunRestructure(benchmark::State& state, RestructureMode mode, bool allOn, const char* encoding,
                    int megabytes, bool passOnly) {
  const std::string& page = BigPage(megabytes, encoding);
  const TransformOptions options = Options(mode, allOn);
  NoopHost host;
  std::string modified;
  for (auto _ : state) {
    Progress progress(host);
    progress.assumeGauge(6);
    MemorySource source(page);
    modified.clear();
    modified.shrink_to_fit();
    if (passOnly) {
      benchmark::DoNotOptimize(RunConversionPass(source, modified, options, progress));
    } else {
      benchmark::DoNotOptimize(RestructureStep(source, modified, options, progress, "page.html"));
    }
    benchmark::DoNotOptimize(modified.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}

void BM_Restructure(benchmark::State& state, RestructureMode mode, bool allOn,
                    const char* encoding) {
  RunRestructure(state, mode, allOn, encoding, 20, false);
}

// A page of a quarter of the size, to see that the time grows linearly.
void BM_Restructure5MB(benchmark::State& state, RestructureMode mode, bool allOn) {
  RunRestructure(state, mode, allOn, "cp1252", 5, false);
}
BENCHMARK_CAPTURE(BM_Restructure5MB, mode2_on_cp1252, RestructureMode::Indent, true)
    ->Unit(benchmark::kMillisecond);

// The tag spacing rules alone, on the text the conversion pass made of the
// 20 MB page (each run on a fresh copy of it, made outside the clock; the
// copy's pages are touched before the clock starts).
void BM_SpacingRules(benchmark::State& state, RestructureMode mode, bool allOn) {
  const std::string& page = BigPage(20, "cp1252");
  const TransformOptions options = Options(mode, allOn);
  NoopHost host;
  std::string converted;
  {
    Progress progress(host);
    MemorySource source(page);
    RunConversionPass(source, converted, options, progress);
  }
  std::string modified;
  for (auto _ : state) {
    state.PauseTiming();
    modified.clear();
    modified.shrink_to_fit();
    modified.reserve(converted.capacity());
    modified.assign(converted);
    Progress progress(host);
    progress.assumeGauge(78);
    state.ResumeTiming();
    benchmark::DoNotOptimize(RestructureSpacingRules(modified, options, progress));
    benchmark::DoNotOptimize(modified.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}
BENCHMARK_CAPTURE(BM_SpacingRules, mode1_on_cp1252, RestructureMode::RemoveLineBreaks, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpacingRules, mode2_on_cp1252, RestructureMode::Indent, true)
    ->Unit(benchmark::kMillisecond);

void BM_ConversionPass(benchmark::State& state, RestructureMode mode, bool allOn) {
  RunRestructure(state, mode, allOn, "cp1252", 20, true);
}
BENCHMARK_CAPTURE(BM_ConversionPass, mode1_off_cp1252, RestructureMode::RemoveLineBreaks, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConversionPass, mode2_on_cp1252, RestructureMode::Indent, true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Restructure, mode1_off_cp1252, RestructureMode::RemoveLineBreaks, false,
                  "cp1252")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Restructure, mode1_on_cp1252, RestructureMode::RemoveLineBreaks, true,
                  "cp1252")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Restructure, mode2_off_cp1252, RestructureMode::Indent, false, "cp1252")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Restructure, mode2_on_cp1252, RestructureMode::Indent, true, "cp1252")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Restructure, mode1_off_utf8, RestructureMode::RemoveLineBreaks, false, "utf-8")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Restructure, mode1_on_utf8, RestructureMode::RemoveLineBreaks, true, "utf-8")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Restructure, mode2_off_utf8, RestructureMode::Indent, false, "utf-8")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Restructure, mode2_on_utf8, RestructureMode::Indent, true, "utf-8")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trelvik::bench
