// The scan that makes the rows taking blanks at tags and anchors, alone, on
// the text that the conversion pass made of the 20 MB page (indentation,
// blank rules on), without and with both regions protected.

#include <benchmark/benchmark.h>

#include "corpus.h"
#include "noop_host.h"
#include "transform/byte_source.h"
#include "transform/engine/conversion_pass.h"
#include "transform/engine/tag_blank_scan.h"
#include "transform/rules/shared_rows.h"

namespace trelvik::bench {
namespace {

void BM_TagBlankScan(benchmark::State& state) {
  const std::string& page = BigPage(20, "cp1252");
  TransformOptions options;
  options.mode = RestructureMode::Indent;
  options.eol = EolStyle::CrLf;
  options.encoding = TextEncoding::Cp1252;
  options.removeBlanks = options.tagBlanks = options.anchorBlanks = true;
  NoopHost host;
  std::string converted;
  {
    Progress progress(host);
    MemorySource source(page);
    RunConversionPass(source, converted, options, progress);
  }
  detail::TagBlankRules rules;
  rules.count = 8;
  for (std::size_t i = 0; i < 4; ++i) {
    const detail::TextRow& tag = detail::kTagBlankRows[i];
    const detail::TextRow& anchor = detail::kAnchorBlankRows[i];
    rules.rules[i] = detail::TagBlankRuleOf(tag.search, tag.replacement);
    rules.rules[4 + i] = detail::TagBlankRuleOf(anchor.search, anchor.replacement);
  }
  rules.made.fill(true);
  const bool protect = state.range(0) != 0;
  const ReplaceProtection protection{protect, protect};
  std::string out;
  for (auto _ : state) benchmark::DoNotOptimize(ScanTagBlanks(converted, rules, protection, out));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(converted.size()));
}
BENCHMARK(BM_TagBlankScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trelvik::bench
