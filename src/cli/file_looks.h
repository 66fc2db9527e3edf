#pragma once
// One look (stat) at every file named on the command line before the run,
// made by several threads when there are many files: on a large site the
// looks are a part of the run that would otherwise stay serial.

#include <sys/stat.h>

#include <string>
#include <vector>

namespace trelvik::cli {

struct FileLook {
  bool found = false;  // stat succeeded
  struct stat st {};
};

// The looks at `files` (in their order), made by up to `threads` threads.
std::vector<FileLook> LookAtFiles(const std::vector<std::string>& files, std::size_t threads);

}  // namespace trelvik::cli
