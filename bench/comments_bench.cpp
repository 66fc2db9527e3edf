// Comment removal over a 20 MB page, with its options off and all on, in
// both encodings.

#include <benchmark/benchmark.h>

#include "corpus.h"
#include "noop_host.h"
#include "transform/operations.h"

namespace trelvik::bench {
namespace {

// Runs one configuration: allOn sets both keepSsi and removeDoctype together, so each encoding is
// measured with both options off and with both on.
void BM_Comments(benchmark::State& state, bool allOn, const char* encoding) {
  const std::string& page = BigPage(20, encoding);
  TransformOptions options;
  options.keepSsi = allOn;
  options.removeDoctype = allOn;
  NoopHost host;
  std::string modified;
  for (auto _ : state) {
    // CommentsStep edits the text in place, so the page is copied back into modified outside the
    // clock; otherwise later iterations would time an already stripped page.
    state.PauseTiming();
    modified = page;
    Progress progress(host);
    progress.assumeGauge(6);
    state.ResumeTiming();
    auto outcome = CommentsStep(modified, options, progress, "page.html");
    benchmark::DoNotOptimize(outcome);
    benchmark::DoNotOptimize(modified.data());
  }
  // Throughput counts the original page size once per iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}

BENCHMARK_CAPTURE(BM_Comments, off_cp1252, false, "cp1252")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Comments, on_cp1252, true, "cp1252")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Comments, off_utf8, false, "utf-8")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Comments, on_utf8, true, "utf-8")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trelvik::bench
