#include "batch/early_write.h"

#include <algorithm>
#include <cstring>

#include "batch/text_file.h"

namespace trelvik {

void EarlyWrite::start(const LockedPage& page, std::size_t originalSize) {
  // A small page is done before a hand-over would come: its temporary is
  // made after the step, and only when its text changed.
  if (originalSize < stride() / 4) return;
  started_ = StartReplacement(page, file_) == 0;
}

void EarlyWrite::take(std::string_view soFar) {
  if (failed_ || soFar.size() <= file_.written()) return;
  if (file_.write(soFar.substr(file_.written())) != 0) {
    failed_ = true;
    return;
  }
  tailSize_ = std::min(kTail, soFar.size());
  std::memcpy(tail_.data(), soFar.data() + soFar.size() - tailSize_, tailSize_);
}

bool EarlyWrite::finish(std::string_view text, NewFile& staged, int& error) {
  const std::size_t written = file_.written();
  // A text too short for a hand-over still uses the temporary made for it.
  if (!started_ || failed_ || written > text.size() ||
      text.substr(written - tailSize_, tailSize_) != std::string_view(tail_.data(), tailSize_))
    return false;
  error = file_.write(text.substr(written));
  staged = std::move(file_);
  started_ = false;
  return true;
}

}  // namespace trelvik
