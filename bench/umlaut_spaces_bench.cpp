// Umlaut correction and space removal over a 20 MB page, all options off and
// all on, code page 1252 and UTF-8.

#include <benchmark/benchmark.h>

#include <string>

#include "corpus.h"
#include "noop_host.h"
#include "transform/operations.h"

namespace trelvik::bench {
namespace {

// Times UmlautStep and SpacesStep on a generated page, once for each mix of options off or on and
// code page 1252 or UTF-8, plus a smaller page to check that time grows in line with size. RunStep
// copies the page again before each iteration, with timing paused, so every run starts from the
// untouched page. It then reports throughput and a label.
constexpr int kPageMegabytes = 20;

TransformOptions Options(bool allOn, bool utf8) {
  TransformOptions options;
  options.encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Cp1252;
  // The mode stays SpacesOnly whether options are off or on; only the flags below differ.
  options.mode = RestructureMode::SpacesOnly;
  if (allOn) {
    options.removeBlanks = options.tagBlanks = options.anchorBlanks = true;
    options.punctAfterTag = options.punctBeforeTag = options.removeTabs = true;
    options.protectComments = options.protectPre = true;
  }
  return options;
}

template <StepOutcome (*Step)(std::string&, const TransformOptions&, Progress&)>
void RunStep(benchmark::State& state) {
  const bool allOn = state.range(0) != 0;
  const bool utf8 = state.range(1) != 0;
  // A third argument of 0 falls back to kPageMegabytes; for example, {1, 0, 5} gives 5 MB.
  const int megabytes = state.range(2) != 0 ? static_cast<int>(state.range(2)) : kPageMegabytes;
  const std::string& page = BigPage(megabytes, utf8 ? "utf-8" : "cp1252");
  const TransformOptions options = Options(allOn, utf8);
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    // The step changes `text` in place, so without this copy later iterations would run on text
    // that is already transformed.
    text = page;
    state.ResumeTiming();
    NoopHost host;
    Progress progress(host);
    progress.setGauge(6);
    benchmark::DoNotOptimize(Step(text, options, progress));
  }
  // Throughput counts the input page's size, not the output's, so the results of both steps can be
  // compared.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
  state.SetLabel(std::string(allOn ? "all options on" : "options off") +
                 (utf8 ? ", utf-8" : ", cp1252") + ", " + std::to_string(megabytes) + " MB");
}

void BM_UmlautStep(benchmark::State& state) { RunStep<UmlautStep>(state); }
void BM_SpacesStep(benchmark::State& state) { RunStep<SpacesStep>(state); }

BENCHMARK(BM_UmlautStep)->ArgsProduct({{0, 1}, {0, 1}, {20}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpacesStep)->ArgsProduct({{0, 1}, {0, 1}, {20}})->Unit(benchmark::kMillisecond);

// Time linear in the size: the same page content at a quarter of the size.
BENCHMARK(BM_SpacesStep)->Args({1, 0, 5})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UmlautStep)->Args({1, 0, 5})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trelvik::bench
