#pragma once
// A file-size limit (ulimit -f) on the test's own process while it lives: a
// write past `bytes` fails with EFBIG, the real failure of a file system
// that takes no more, and nothing of the file layer knows it is a test.

#include <sys/resource.h>

#include "batch/file_size_limit.h"

namespace trelvik::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    TreatFileSizeLimitAsError();  // EFBIG instead of SIGXFSZ
    ::getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
};

}  // namespace trelvik::testing
