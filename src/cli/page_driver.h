#pragma once
// The one loop over a run's pages that every command of trelvik-cli uses
// (the run, -n/--check/--diff, restore): standard input is read once when
// "-" is among the pages; the pages are taken in order by the workers; an
// interrupt, or output that can no longer be written, stops the taking of
// new pages, and the pages in work end as their command ends them. What a
// worker does with a page is its command's; the driver knows only indices.
//
//   PageDriver driver(command, workers, console);
//   driver.run([&](std::size_t worker) { return MyWorker(...); });
//
// where MyWorker has `void process(std::size_t index)` and `void finish()`
// (called on the worker's thread after its last page).

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/interrupt.h"

namespace trelvik::cli {

// How many workers a command over `command.files` takes: at most -j, at
// most one per page, at least one.
std::size_t WorkerCount(const Command& command);

class PageDriver {
 public:
  PageDriver(const Command& command, Console& console);

  const Command& command() const { return command_; }
  Console& console() { return console_; }

  // Standard input, when "-" is among the pages; a failure to read it has
  // been said on standard error.
  bool stdinFailed() const { return stdinFailed_; }
  std::string& stdinBytes() { return stdinBytes_; }

  // Runs every page through workers made by `makeWorker(worker)`, each on a
  // thread of its own (on the calling thread when there is one worker).
  template <class MakeWorker>
  void run(std::size_t workers, MakeWorker&& makeWorker) {
    auto work = [&](std::size_t index) {
      auto worker = makeWorker(index);
      for (;;) {
        if (InterruptRequested()) break;
        const std::size_t i = next_.fetch_add(1);
        if (i >= command_.files.size()) break;
        worker.process(i);
      }
      worker.finish();
    };
    if (workers <= 1) {
      work(0);
    } else {
      std::vector<std::thread> threads;
      for (std::size_t k = 0; k < workers; ++k) threads.emplace_back(work, k);
      for (std::thread& t : threads) t.join();
    }
    console_.finish();
  }

 private:
  const Command& command_;
  Console& console_;
  std::atomic<std::size_t> next_{0};
  std::string stdinBytes_;
  bool stdinFailed_ = false;
};

}  // namespace trelvik::cli
