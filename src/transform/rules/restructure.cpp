// Restructuring, modes 1 and 2: the conversion pass rebuilds the modified
// text from the file, then the tag spacing rules clean up the blanks around tags.

#include <cstdint>
#include <memory>
#include <new>

#include "transform/engine/conversion_pass.h"
#include "transform/engine/following_scan.h"
#include "transform/memory_advice.h"
#include "transform/messages.h"
#include "transform/operations.h"
#include "transform/rules/spacing.h"

namespace trelvik {
namespace {

// Starts the scan of the first spacing rows on a thread of its own, to follow
// the pass through the text (none when those rows are not made, or when no
// thread can be started: the rows are then scanned after the pass).
std::unique_ptr<detail::FollowingTagBlankScan> StartFollowing(const std::string& modified,
                                                              const TransformOptions& options,
                                                              std::size_t room) {
  const detail::TagBlankRules rows = detail::SpacingRulesFirstScan(options);
  if (!rows.anyMade()) return nullptr;
  try {
    return std::make_unique<detail::FollowingTagBlankScan>(
        modified.data(), rows, ReplaceProtection{options.protectComments, options.protectPre},
        room);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

StepOutcome RestructureStep(ByteSource& file, std::string& modified,
                            const TransformOptions& options, Progress& progress,
                            std::string_view displayPath) {
  modified.clear();
  // Room for the largest result of a large file at once: growing by
  // doubling would hold the old and the new buffer at the same time. Pages
  // are touched only as the text fills them. A small file's text grows as
  // it needs (setting aside megabytes for each would cost more than it
  // saves). Huge pages keep the faults of filling it few.
  //
  // A large file's text is also followed by the scan of the first spacing
  // rows while the pass writes it. The text must not move meanwhile: the
  // pass writes at most the limit of an indented text (it checks before each
  // indentation) and, behind the last indentation, at most one byte per
  // byte of the file, so room for both is room for any text it writes from
  // the file's length as it was opened (a file that grows meanwhile is
  // followed no further, see below).
  constexpr long long kReserveFrom = 1 << 20;
  std::unique_ptr<detail::FollowingTagBlankScan> follower;
  if (file.size() >= kReserveFrom) {
    const auto limit = static_cast<std::size_t>(IndentedOutputLimit(file.size()));
    const std::size_t room = limit + static_cast<std::size_t>(file.size());
    try {
      ReserveLarge(modified, room);
      follower = StartFollowing(modified, options, room);
    } catch (const std::bad_alloc&) {
      // No address space for that much room: the text is not followed.
      ReserveLarge(modified, limit);
    }
  }
  BeforeBlock beforeBlock;
  if (follower) {
    beforeBlock = [&follower, size = static_cast<std::uint64_t>(file.size())](
                      std::size_t written, std::uint64_t takenWithBlock) {
      if (!follower) return;
      // A file that grew since it was opened could make the text outgrow
      // its room: the scan stops following before the pass takes a byte
      // beyond the length the room was set aside for.
      if (takenWithBlock > size) {
        follower.reset();
        return;
      }
      follower->written(written);
    };
  }
  const ConversionPass::Status status = RunConversionPass(
      file, modified, options, progress, CharReader::kDefaultBlockSize, beforeBlock);
  // The caret of the modified text goes to its start here: the front end
  // shows the text from its beginning.
  if (status == ConversionPass::Status::Abandoned) {
    progress.showMessage(TagTooLongMessage(displayPath));
    return StepOutcome::Abandoned;
  }
  if (status == ConversionPass::Status::TooLarge) {
    follower.reset();  // it reads the text that goes now
    modified.clear();
    modified.shrink_to_fit();
    progress.showMessage(
        ResultTooLargeMessage(displayPath, IndentedOutputLimit(file.size()) >> 20));
    return StepOutcome::Abandoned;
  }
  if (status == ConversionPass::Status::Left) return StepOutcome::Left;
  detail::ScannedGroup ahead;
  const bool scannedAhead = follower && follower->finish(modified.size(), ahead);
  return detail::RestructureSpacingRulesAfter(modified, options, progress,
                                              scannedAhead ? &ahead : nullptr);
}

}  // namespace trelvik
