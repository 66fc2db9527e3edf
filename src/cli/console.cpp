#include "cli/console.h"

#include <unistd.h>

#include <string>

#include "cli/output_streams.h"

namespace trelvik::cli {
namespace {

using namespace std::chrono_literals;

// The bar appears only for work that takes longer than this.
constexpr auto kShowAfter = 1s;
constexpr auto kRedrawEvery = 100ms;
constexpr int kBarWidth = 30;

// A failure is kept by WriteStandardError: it stops the run and decides
// the exit status.
void WriteAll(std::string_view text) { (void)WriteStandardError(text); }

}  // namespace

Console::Console(std::size_t totalFiles, std::size_t workers, bool showProgress,
                 std::vector<std::uint64_t> fileBytes)
    : total_(totalFiles),
      gauges_(workers, -1),
      fileBytes_(std::move(fileBytes)),
      workerBytes_(workers, 0),
      showProgress_(showProgress) {
  for (std::uint64_t b : fileBytes_) totalBytes_ += b;
}

void Console::fileStarted(std::size_t worker, std::size_t index) {
  if (!showProgress_) return;
  std::lock_guard lock(mutex_);
  workerBytes_[worker] = index < fileBytes_.size() ? fileBytes_[index] : 0;
}

void Console::message(std::string_view text) {
  if (text.empty()) return;  // nothing to say: not even an empty line
  std::lock_guard lock(mutex_);
  clearLocked();
  std::string line(text);
  line += '\n';
  WriteAll(line);
}

void Console::reportOutputFailure() {
  const std::string line = TakeOutputFailureLine();
  if (!line.empty()) message(line);
}

void Console::gauge(std::size_t worker, int value) {
  if (!showProgress_) return;  // no bar: the workers need not meet here
  std::lock_guard lock(mutex_);
  gauges_[worker] = value;
  drawLocked(false);
}

void Console::fileDone(std::size_t worker) {
  if (!showProgress_) return;
  std::lock_guard lock(mutex_);
  gauges_[worker] = -1;
  ++done_;
  doneBytes_ += workerBytes_[worker];
  workerBytes_[worker] = 0;
  drawLocked(false);
}

void Console::finish() {
  std::lock_guard lock(mutex_);
  clearLocked();
}

void Console::clearLocked() {
  if (!drawn_) return;
  WriteAll("\r\x1b[K");
  drawn_ = false;
}

void Console::drawLocked(bool force) {
  if (!showProgress_ || total_ == 0) return;
  auto now = std::chrono::steady_clock::now();
  if (now - start_ < kShowAfter) return;
  if (!force && drawn_ && now - lastDraw_ < kRedrawEvery) return;
  lastDraw_ = now;
  // Whole files done plus the parts of the files in hand, by bytes where
  // the sizes are known, else by files.
  double units = 0, all = 0;
  if (totalBytes_ > 0) {
    units = static_cast<double>(doneBytes_);
    for (std::size_t w = 0; w < gauges_.size(); ++w)
      if (gauges_[w] >= 0) units += gauges_[w] / 100.0 * static_cast<double>(workerBytes_[w]);
    all = static_cast<double>(totalBytes_);
  } else {
    units = static_cast<double>(done_);
    for (int g : gauges_)
      if (g >= 0) units += g / 100.0;
    all = static_cast<double>(total_);
  }
  int percent = static_cast<int>(100.0 * units / all);
  if (percent > 100) percent = 100;
  int filled = percent * kBarWidth / 100;
  std::string line = "\r[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  line += "] " + std::to_string(percent) + " %  " + std::to_string(done_) + "/" +
          std::to_string(total_) + " Dateien";
  if (totalBytes_ > 0)
    line +=
        ", " + std::to_string(doneBytes_ >> 20) + "/" + std::to_string(totalBytes_ >> 20) + " MB";
  line += "\x1b[K";
  WriteAll(line);
  drawn_ = true;
}

}  // namespace trelvik::cli
