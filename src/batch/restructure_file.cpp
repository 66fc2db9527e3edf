/*
 * Runs the conversion pass over a file and, only if that pass neither leaves the file nor gives up
 * on it, applies the spacing rules to the converted text. Messages name the file by `displayPath`.
 */
#include "batch/restructure_file.h"

#include "transform/conversion_pass.h"
#include "transform/messages.h"
#include "transform/operations.h"

namespace trelvik {

StepOutcome RestructureFile(ByteSource& file, std::string& modified,
                            const TransformOptions& options, Progress& progress,
                            std::string_view displayPath) {
  // Running and Done both carry on to the spacing rules, while Left and both failure cases return
  // first.
  switch (RunConversionPass(file, modified, options, progress)) {
    case ConversionPass::Status::Left:
      return StepOutcome::Left;
    case ConversionPass::Status::Abandoned:
      progress.showMessage(TagTooLongMessage(displayPath));
      return StepOutcome::Abandoned;
    case ConversionPass::Status::TooLarge:
      progress.showMessage(
          ResultTooLargeMessage(displayPath, IndentedOutputLimit(file.size()) >> 20));
      return StepOutcome::Abandoned;
    case ConversionPass::Status::Running:
    case ConversionPass::Status::Done:
      break;
  }
  return RestructureSpacingRules(modified, options, progress);
}

}  // namespace trelvik
