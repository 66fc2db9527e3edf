#pragma once
// Standard error of trelvik-cli, shared by the workers (written through
// WriteStandardError, every write checked): whole messages are
// written one at a time, each on a line of its own, and the progress bar
// (only on a terminal, only when the work takes a while) is drawn in between.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace trelvik::cli {

class Console {
 public:
  // `fileBytes` are the sizes of the files in order (empty: unknown); the bar
  // counts files and bytes.
  Console(std::size_t totalFiles, std::size_t workers, bool showProgress,
          std::vector<std::uint64_t> fileBytes = {});

  // A message: the progress line is cleared first, the text gets its own
  // line. An empty text says nothing.
  void message(std::string_view text);
  // Says once, as a message, why standard output could not be written (see
  // output_streams.h); nothing when it did not fail or ends quietly.
  void reportOutputFailure();

  // The file that `worker` takes next (its index in the run), its progress
  // (gauge 0..100), and its end.
  void fileStarted(std::size_t worker, std::size_t index);
  void gauge(std::size_t worker, int value);
  void fileDone(std::size_t worker);

  // Clears the progress line at the end of the run.
  void finish();

 private:
  void drawLocked(bool force);
  void clearLocked();

  std::mutex mutex_;
  std::size_t total_;
  std::size_t done_ = 0;
  std::vector<int> gauges_;  // per worker, -1 when idle
  std::vector<std::uint64_t> fileBytes_;
  std::vector<std::uint64_t> workerBytes_;  // size of each worker's file
  std::uint64_t totalBytes_ = 0, doneBytes_ = 0;
  bool showProgress_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace trelvik::cli
