#include "cli/commit_batch_size.h"

#include <sys/resource.h>

#include <algorithm>

namespace trelvik::cli {

std::size_t CommitBatchSize(std::size_t workers) {
  constexpr std::size_t kBatch = 256, kSpareDescriptors = 64;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
  }
  std::size_t available =
      limit.rlim_cur > kSpareDescriptors ? limit.rlim_cur - kSpareDescriptors : 0;
  // Each staged page holds its own descriptor and its new file's, its
  // directory's perhaps, in the batch being prepared and those in flight.
  return std::clamp<std::size_t>(available / (3 * (kBatchesInFlight + 1) * workers), 1, kBatch);
}

}  // namespace trelvik::cli
