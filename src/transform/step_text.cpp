/*
 * Runs one replacement pass on a step's text and keeps the known opener starts valid for the text
 * the pass leaves.
 */
#include "transform/step_text.h"

#include "transform/opener_watch.h"

namespace trelvik {

void StepText::replaceAll(std::string_view search, std::string_view replacement, int gaugeTarget,
                          bool continueAfterReplacement, const ReplaceProtection& protection,
                          Progress& progress) {
  // A guarded pass reads and follows the opener starts.
  const bool watching = protection.comments || protection.pre;
  // Starts are searched only for a guarded pass whose known starts may belong to another text.
  if (watching && !startsKnown_) detail::FindOpenerStarts(text_, buffers_.starts);
  buffers_.nextStarts.clear();
  const bool changed = detail::RunGuardedPass(buffers_, text_, search, replacement, gaugeTarget,
                                              continueAfterReplacement, protection, progress);
  if (watching && changed) buffers_.starts.swap(buffers_.nextStarts);
  // An unguarded pass that changed the text drops the starts; one that changed nothing keeps them.
  startsKnown_ = watching || (startsKnown_ && !changed);
}

}  // namespace trelvik
