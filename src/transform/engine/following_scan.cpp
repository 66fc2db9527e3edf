#include "transform/engine/following_scan.h"

#include <string_view>

namespace trelvik::detail {
namespace {

// The scan wakes up for this much new text at a time (or the end of it): a
// few thousand runs, a fraction of a millisecond of work.
constexpr std::size_t kPiece = std::size_t{256} << 10;

}  // namespace

FollowingTagBlankScan::FollowingTagBlankScan(const char* text, const TagBlankRules& rules,
                                             const ReplaceProtection& protection,
                                             std::size_t sizeHint)
    : text_(text), scanner_(rules, protection, sizeHint), thread_([this] { follow(); }) {}

FollowingTagBlankScan::~FollowingTagBlankScan() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void FollowingTagBlankScan::written(std::size_t size) {
  {
    const std::lock_guard lock(mutex_);
    size_ = size;
    if (size < announced_ + kPiece) return;
    announced_ = size;
  }
  wake_.notify_one();
}

bool FollowingTagBlankScan::finish(std::size_t size, ScannedGroup& result) {
  {
    std::unique_lock lock(mutex_);
    size_ = size;
    complete_ = true;
    wake_.notify_one();
    scanEnded_.wait(lock, [this] { return ended_; });
  }
  thread_.join();
  if (failed_) return false;
  result.scan = scanner_.result();
  result.text = std::move(out_);
  return true;
}

void FollowingTagBlankScan::follow() {
  bool failed = false;
  try {
    std::size_t taken = 0;
    for (;;) {
      std::size_t size = 0;
      bool complete = false;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || complete_ || size_ >= taken + kPiece; });
        if (stop_) break;
        size = size_;
        complete = complete_;
      }
      scanner_.advance(std::string_view(text_, size), complete, out_);
      taken = size;
      if (complete) break;
    }
  } catch (...) {
    // Out of memory for the scan's text: the rows are scanned again later.
    failed = true;
  }
  {
    const std::lock_guard lock(mutex_);
    failed_ = failed;
    ended_ = true;
  }
  scanEnded_.notify_one();
}

}  // namespace trelvik::detail
