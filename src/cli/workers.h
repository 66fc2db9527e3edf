#pragma once
// Runs one worker function on `count` threads (on the calling thread when
// there is one) and returns when all have finished.

#include <cstddef>
#include <thread>
#include <vector>

namespace trelvik::cli {

template <class Work>
void RunOnWorkers(std::size_t count, Work&& work) {
  if (count <= 1) {
    work(std::size_t{0});
    return;
  }
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < count; ++k) threads.emplace_back(work, k);
  for (std::thread& t : threads) t.join();
}

}  // namespace trelvik::cli
