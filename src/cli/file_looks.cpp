/*
 * Stats every named file by splitting the list into contiguous slices, one per thread, each
 * writing only its own entries of a result vector sized up front.
 */
#include "cli/file_looks.h"

#include <algorithm>
#include <thread>

namespace trelvik::cli {
namespace {

// Below this many files per thread a thread costs more than it saves.
constexpr std::size_t kFilesPerThread = 256;

void Look(const std::vector<std::string>& files, std::vector<FileLook>& looks, std::size_t from,
          std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    looks[i].found = ::stat(files[i].c_str(), &looks[i].st) == 0;
}

}  // namespace

std::vector<FileLook> LookAtFiles(const std::vector<std::string>& files, std::size_t threads) {
  std::vector<FileLook> looks(files.size());
  const std::size_t n = files.size();
  // At least kFilesPerThread files per thread, and between 1 and 64 threads: 1000 files give
  // 1000/256 = 3 threads, while fewer than 512 stay on the calling thread.
  threads = std::clamp<std::size_t>(std::min(threads, n / kFilesPerThread), 1, 64);
  std::vector<std::thread> helpers;
  for (std::size_t k = 1; k < threads; ++k)
    helpers.emplace_back(Look, std::cref(files), std::ref(looks), k * n / threads,
                         (k + 1) * n / threads);
  Look(files, looks, 0, n / threads);
  for (std::thread& t : helpers) t.join();
  return looks;
}

}  // namespace trelvik::cli
