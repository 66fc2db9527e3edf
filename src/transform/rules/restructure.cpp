// Restructuring, modes 1 and 2: the conversion pass rebuilds the modified
// text from the file, then the tag spacing rules clean up the blanks around tags.

#include "transform/engine/conversion_pass.h"
#include "transform/memory_advice.h"
#include "transform/messages.h"
#include "transform/operations.h"

namespace trelvik {

StepOutcome RestructureStep(ByteSource& file, std::string& modified,
                            const TransformOptions& options, Progress& progress,
                            std::string_view displayPath) {
  modified.clear();
  // Room for the largest result of a large file at once: growing by
  // doubling would hold the old and the new buffer at the same time. Pages
  // are touched only as the text fills them. A small file's text grows as
  // it needs (setting aside megabytes for each would cost more than it
  // saves). The spacing rules then work in this one buffer: those that take
  // blanks compact it in place, those that put blanks in use the room
  // behind the text.
  constexpr long long kReserveFrom = 1 << 20;
  if (file.size() >= kReserveFrom)
    ReserveLarge(modified, static_cast<std::size_t>(IndentedOutputLimit(file.size())));
  const ConversionPass::Status status = RunConversionPass(file, modified, options, progress);
  // The caret of the modified text goes to its start here: the front end
  // shows the text from its beginning.
  if (status == ConversionPass::Status::Abandoned) {
    progress.showMessage(TagTooLongMessage(displayPath));
    return StepOutcome::Abandoned;
  }
  if (status == ConversionPass::Status::TooLarge) {
    modified.clear();
    modified.shrink_to_fit();
    progress.showMessage(
        ResultTooLargeMessage(displayPath, IndentedOutputLimit(file.size()) >> 20));
    return StepOutcome::Abandoned;
  }
  if (status == ConversionPass::Status::Left) return StepOutcome::Left;
  return RestructureSpacingRules(modified, options, progress);
}

}  // namespace trelvik
