// The conversion to UTF-8 over a 20 MB page: from code page 1252 (every
// byte above 0x7F re-encoded) and from UTF-8 (the bytes kept), with its
// options off and with reference decoding and protected regions.

#include <benchmark/benchmark.h>

#include "corpus.h"
#include "noop_host.h"
#include "transform/operations.h"

namespace trelvik::bench {
namespace {

void BM_Utf8(benchmark::State& state, bool allOn, const char* encoding) {
  const std::string& page = BigPage(20, encoding);
  TransformOptions options;
  options.decodeEntities = allOn;
  options.protectComments = allOn;
  options.protectPre = allOn;
  options.addBom = allOn;
  NoopHost host;
  std::string modified;
  for (auto _ : state) {
    Progress progress(host);
    progress.assumeGauge(6);
    auto outcome = Utf8StepFrom(page, modified, options, progress, "page.html");
    benchmark::DoNotOptimize(outcome);
    benchmark::DoNotOptimize(modified.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}

BENCHMARK_CAPTURE(BM_Utf8, off_cp1252, false, "cp1252")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8, on_cp1252, true, "cp1252")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8, off_utf8, false, "utf-8")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8, on_utf8, true, "utf-8")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trelvik::bench
