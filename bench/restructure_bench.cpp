// Restructuring (modes 1 and 2) over a 20 MB page, with its options off and
// all on, in both encodings.

#include <benchmark/benchmark.h>

#include "corpus.h"
#include "noop_host.h"
#include "transform/byte_source.h"
#include "transform/conversion_pass.h"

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

void BM_RestructureSized(benchmark::State& state, RestructureMode mode, bool allOn,
                         const char* encoding, int megabytes) {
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
    auto status = RunConversionPass(source, modified, options, progress);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(modified.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}

void BM_Restructure(benchmark::State& state, RestructureMode mode, bool allOn,
                    const char* encoding) {
  BM_RestructureSized(state, mode, allOn, encoding, 20);
}

// A page of a quarter of the size, to see that the time grows linearly.
BENCHMARK_CAPTURE(BM_RestructureSized, mode2_on_cp1252_5mb, RestructureMode::Indent, true, "cp1252",
                  5)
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
