// Single passes of the guarded replacement over a 20 MB page: a pass that
// finds nothing, a rare rule, a frequent rule and the blank-run collapse,
// without and with comment and PRE protection.

#include <benchmark/benchmark.h>

#include <string>

#include "corpus.h"
#include "noop_host.h"
#include "transform/engine/replace_all.h"
#include "transform/engine/step_text.h"

namespace trelvik::bench {
namespace {

struct PassDefinition {
  const char* search;
  const char* replacement;
  int gaugeTarget;
  bool continueAfterReplacement;
};

constexpr PassDefinition kPasses[] = {
    {"@@", "@", kNoGaugeTarget, true},    // nothing to find
    {"> ,", ">,", kNoGaugeTarget, true},  // rare
    {"> <", "><", kNoGaugeTarget, true},  // frequent
    {"  ", " ", 59, false},               // blank runs collapse
    {"\t", "", 29, false},                // tabs
};

void BM_ReplacePass(benchmark::State& state) {
  const PassDefinition& pass = kPasses[state.range(0)];
  const bool guarded = state.range(1) != 0;
  const std::string& page = BigPage(20, "cp1252");
  const ReplaceProtection protection{guarded, guarded};
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    text = page;
    state.ResumeTiming();
    NoopHost host;
    Progress progress(host);
    progress.setGauge(30);
    StepText(text).replaceAll(pass.search, pass.replacement, pass.gaugeTarget,
                              pass.continueAfterReplacement, protection, progress);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
  state.SetLabel(std::string("'") + pass.search + "'" + (guarded ? ", protected" : ""));
}

BENCHMARK(BM_ReplacePass)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trelvik::bench
