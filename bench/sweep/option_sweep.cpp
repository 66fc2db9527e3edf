// Every operation with every combination of the options it reads, over one
// page: prints the slowest and the fastest combination of each operation in
// MB/s (best of a few runs per combination). Named operations only, when
// given, with their three slowest combinations.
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

double BestSeconds(const std::string& page, const TransformOptions& options, const Run& run,
                   int runs) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    std::string text = page;
    const auto start = std::chrono::steady_clock::now();
    run(page, text, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

void OnText(std::string& text, const TransformOptions& options,
            StepOutcome (*step)(std::string&, const TransformOptions&, Progress&)) {
  NoopHost host;
  Progress progress(host);
  step(text, options, progress);
}

void Sweep(const Operation& op, const std::string& page, int runs, bool detailed) {
  const std::size_t combinations = std::size_t{1} << op.flags.size();
  double slowest = 1e30, fastest = 0;
  std::string slowestName;
  std::vector<std::pair<double, std::string>> all;
  for (std::size_t bits = 0; bits < combinations; ++bits) {
    TransformOptions options;
    options.mode = op.mode;
    options.encoding = TextEncoding::Cp1252;
    options.eol = EolStyle::CrLf;
    options.keepSsi = false;
    if (op.mode == RestructureMode::SpacesOnly) options.removeBlanks = true;
    std::string name;
    for (std::size_t k = 0; k < op.flags.size(); ++k)
      if (bits & (std::size_t{1} << k)) {
        options.*op.flags[k].member = true;
        name += std::string(name.empty() ? "" : " ") + "--" + op.flags[k].name;
      }
    const double mbs =
        static_cast<double>(page.size()) / 1e6 / BestSeconds(page, options, op.run, runs);
    if (name.empty()) name = "(none)";
    if (mbs < slowest) slowest = mbs, slowestName = name;
    fastest = std::max(fastest, mbs);
    all.emplace_back(mbs, name);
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
  std::printf("Page: %d MB (cp1252), best of %d runs per combination\n", megabytes, runs);
  const std::vector<std::string> named(argv + std::min(argc, 3), argv + argc);
  for (const Operation& op : operations)
    if (named.empty() || std::find(named.begin(), named.end(), op.name) != named.end())
      Sweep(op, page, runs, !named.empty());
}
