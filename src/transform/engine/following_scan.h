#pragma once
// The scan of the rows that take blanks at tags, made on a thread of its own
// while the conversion pass is still writing the text, so that the two take
// their time side by side instead of one after the other.
//
// The text must not move while the scan follows it (its room is set aside
// beforehand), and bytes once written never change; the writer tells how
// far the text is written. The scan makes no call to the host: the rule
// table makes the rows' calls from the counts afterwards, in the writer's
// thread, as for a scan made after the pass.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "transform/engine/group_scan.h"
#include "transform/engine/replace_all.h"
#include "transform/engine/tag_blank_scan.h"

namespace trelvik::detail {

class FollowingTagBlankScan {
 public:
  // Starts following the text that will be written at `text`. Throws when
  // no thread can be started.
  FollowingTagBlankScan(const char* text, const TagBlankRules& rules,
                        const ReplaceProtection& protection, std::size_t sizeHint);
  // Ends the scan where it stands, if it still runs.
  ~FollowingTagBlankScan();
  FollowingTagBlankScan(const FollowingTagBlankScan&) = delete;
  FollowingTagBlankScan& operator=(const FollowingTagBlankScan&) = delete;

  // The first `size` bytes of the text are written.
  void written(std::size_t size);

  // The text is complete with `size` bytes: waits for the end of the scan
  // and hands its result over. False when the scan failed (out of memory):
  // the rows are then made as if nothing had been scanned ahead.
  bool finish(std::size_t size, ScannedGroup& result);

 private:
  void follow();

  const char* text_;
  TagBlankScanner scanner_;
  std::string out_;

  std::mutex mutex_;
  std::condition_variable wake_;  // more text, the end of it, or stop
  std::condition_variable scanEnded_;
  std::size_t size_ = 0;       // written so far
  std::size_t announced_ = 0;  // the size at the last wake-up
  bool complete_ = false;
  bool stop_ = false;
  bool ended_ = false;
  bool failed_ = false;

  std::thread thread_;  // last: starts once everything it uses is there
};

}  // namespace trelvik::detail
