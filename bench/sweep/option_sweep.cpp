// Every operation with every combination of the options it reads, over one
// page: prints the slowest and the fastest combination of each operation in
// MB/s (best of a few runs per combination, spread over the sweep). Named
// operations only, when given, with their three slowest combinations.
//   trelvik_option_sweep [megabytes = 20] [runs = 3] [operation ...]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "corpus.h"
#include "noop_host.h"
#include "transform/byte_source.h"
#include "transform/operations.h"

namespace trelvik::bench {
namespace {

struct Flag {
  const char* name;
  bool TransformOptions::*member;
};

constexpr Flag kRestructureFlags[] = {
    {"blanks", &TransformOptions::removeBlanks},
    {"tag-blanks", &TransformOptions::tagBlanks},
    {"anchor-blanks", &TransformOptions::anchorBlanks},
    {"punct-after-tag", &TransformOptions::punctAfterTag},
    {"punct-before-tag", &TransformOptions::punctBeforeTag},
    {"tabs", &TransformOptions::removeTabs},
    {"protect-comments", &TransformOptions::protectComments},
    {"protect-pre", &TransformOptions::protectPre},
};
constexpr Flag kProtectFlags[] = {
    {"protect-comments", &TransformOptions::protectComments},
    {"protect-pre", &TransformOptions::protectPre},
};
constexpr Flag kCommentFlags[] = {
    {"keep-ssi", &TransformOptions::keepSsi},
    {"remove-doctype", &TransformOptions::removeDoctype},
};

// One run of an operation over `page`; `text` is a fresh copy of it, made
// before the clock starts.
using Run =
    std::function<void(const std::string& page, std::string& text, const TransformOptions&)>;

struct Operation {
  const char* name;
  RestructureMode mode;
  std::vector<Flag> flags;
  Run run;
};

// One run's time; `text` is a fresh copy of the page, made before the clock
// starts.
double Seconds(const std::string& page, const TransformOptions& options, const Run& run) {
  std::string text = page;
  const auto start = std::chrono::steady_clock::now();
  run(page, text, options);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

void OnText(std::string& text, const TransformOptions& options,
            StepOutcome (*step)(std::string&, const TransformOptions&, Progress&)) {
  NoopHost host;
  Progress progress(host);
  step(text, options, progress);
}

void Sweep(const Operation& op, const std::string& page, int runs, bool detailed) {
  const std::size_t combinations = std::size_t{1} << op.flags.size();
  std::vector<TransformOptions> options(combinations);
  std::vector<std::string> names(combinations);
  for (std::size_t bits = 0; bits < combinations; ++bits) {
    TransformOptions& o = options[bits];
    o.mode = op.mode;
    o.encoding = TextEncoding::Cp1252;
    o.eol = EolStyle::CrLf;
    o.keepSsi = false;
    if (op.mode == RestructureMode::SpacesOnly) o.removeBlanks = true;
    for (std::size_t k = 0; k < op.flags.size(); ++k)
      if (bits & (std::size_t{1} << k)) {
        o.*op.flags[k].member = true;
        names[bits] += std::string(names[bits].empty() ? "" : " ") + "--" + op.flags[k].name;
      }
    if (names[bits].empty()) names[bits] = "(none)";
  }
  // The runs of one combination are spread over the sweep (every
  // combination once, then again): a stretch in which the machine is busy
  // with something else then slows one run of several combinations, not
  // every run of one.
  std::vector<double> best(combinations, 1e30);
  for (int round = 0; round < runs; ++round)
    for (std::size_t bits = 0; bits < combinations; ++bits)
      best[bits] = std::min(best[bits], Seconds(page, options[bits], op.run));
  double slowest = 1e30, fastest = 0;
  std::string slowestName;
  std::vector<std::pair<double, std::string>> all;
  for (std::size_t bits = 0; bits < combinations; ++bits) {
    const double mbs = static_cast<double>(page.size()) / 1e6 / best[bits];
    if (mbs < slowest) slowest = mbs, slowestName = names[bits];
    fastest = std::max(fastest, mbs);
    all.emplace_back(mbs, names[bits]);
  }
  std::printf("%-11s %4zu combinations  slowest %7.1f MB/s  fastest %7.1f MB/s  slowest with %s\n",
              op.name, combinations, slowest, fastest, slowestName.c_str());
  if (!detailed) return;
  std::sort(all.begin(), all.end());
  for (std::size_t i = 0; i < all.size() && i < 3; ++i)
    std::printf("    %7.1f MB/s  %s\n", all[i].first, all[i].second.c_str());
}

}  // namespace
}  // namespace trelvik::bench

int main(int argc, char** argv) {
  using namespace trelvik;
  using namespace trelvik::bench;
  const int megabytes = argc > 1 ? std::atoi(argv[1]) : 20;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::string& page = BigPage(megabytes, "cp1252");
  auto restructure = [](const std::string& p, std::string& modified,
                        const TransformOptions& options) {
    NoopHost host;
    Progress progress(host);
    MemorySource source(p);
    modified.clear();
    modified.shrink_to_fit();
    RestructureStep(source, modified, options, progress, "page.html");
  };
  const std::vector<Flag> restructureFlags(std::begin(kRestructureFlags),
                                           std::end(kRestructureFlags));
  const std::vector<Flag> spacesFlags(std::begin(kRestructureFlags) + 1,
                                      std::end(kRestructureFlags));
  const Operation operations[] = {
      {"umlauts", RestructureMode::RemoveLineBreaks,
       std::vector<Flag>(std::begin(kProtectFlags), std::end(kProtectFlags)),
       [](const std::string&, std::string& t, const TransformOptions& o) {
         OnText(t, o, UmlautStep);
       }},
      {"linebreaks", RestructureMode::RemoveLineBreaks, restructureFlags, restructure},
      {"indent", RestructureMode::Indent, restructureFlags, restructure},
      {"spaces", RestructureMode::SpacesOnly, spacesFlags,
       [](const std::string&, std::string& t, const TransformOptions& o) {
         OnText(t, o, SpacesStep);
       }},
      {"comments", RestructureMode::RemoveLineBreaks,
       std::vector<Flag>(std::begin(kCommentFlags), std::end(kCommentFlags)),
       [](const std::string&, std::string& t, const TransformOptions& o) {
         NoopHost host;
         Progress progress(host);
         CommentsStep(t, o, progress, "page.html");
       }},
  };
  std::printf("Page: %d MB (cp1252), best of %d runs per combination, spread over the sweep\n",
              megabytes, runs);
  const std::vector<std::string> named(argv + std::min(argc, 3), argv + argc);
  for (const Operation& op : operations)
    if (named.empty() || std::find(named.begin(), named.end(), op.name) != named.end())
      Sweep(op, page, runs, !named.empty());
}
