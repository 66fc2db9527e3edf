/*
 * Makes the step's text its own, takes a scan's result, and carries the opener starts from one
 * guarded pass to the next.
 */
#include "transform/engine/step_text.h"

#include "transform/engine/opener_watch.h"
#include "transform/memory_advice.h"

namespace trelvik {

void StepText::own() {
  if (!borrowed_) return;
  text_.clear();
  ReserveLarge(text_, borrowed_->size());
  text_.assign(*borrowed_);
  borrowed_.reset();
}

void StepText::takeSpare() {
  text_.swap(buffers_.second);
  borrowed_.reset();
  // The spare holds a new text, so the starts found for the old one no longer apply.
  startsKnown_ = false;
}

void StepText::replaceAll(std::string_view search, std::string_view replacement, int gaugeTarget,
                          bool continueAfterReplacement, const ReplaceProtection& protection,
                          Progress& progress) {
  // A guarded pass reads and follows the opener starts.
  const bool watching = protection.comments || protection.pre;
  if (watching && !startsKnown_) detail::FindOpenerStarts(view(), buffers_.starts);
  buffers_.nextStarts.clear();
  const bool changed =
      detail::RunGuardedPass(buffers_, view(), text_, search, replacement, gaugeTarget,
                             continueAfterReplacement, protection, progress);
  if (changed) borrowed_.reset();
  // After a change, the starts in nextStarts belong to the new text.
  if (watching && changed) buffers_.starts.swap(buffers_.nextStarts);
  // An unguarded pass gathers no starts, so earlier ones stay known only if it changed nothing.
  startsKnown_ = watching || (startsKnown_ && !changed);
}

}  // namespace trelvik
