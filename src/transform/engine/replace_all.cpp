/*
 * Entry points over the engine: a guarded pass runs through a StepText over the caller's string,
 * and each whole-text region test builds a fresh guard for one kind and asks it once.
 */
#include "transform/engine/replace_all.h"

#include <algorithm>

#include "transform/engine/region_guard.h"
#include "transform/engine/step_text.h"

namespace trelvik {
namespace {

bool IsInRegion(bool comment, std::string_view text, std::size_t p) {
  // A position past the end is asked as the end of the text.
  p = std::min(p, text.size());
  detail::RegionGuard guard(comment, !comment);
  return guard.isProtected(text.substr(0, p), text.substr(p));
}

}  // namespace

void ReplaceAllInModified(std::string& text, std::string_view search, std::string_view replacement,
                          int gaugeTarget, bool continueAfterReplacement,
                          const ReplaceProtection& protection, Progress& progress) {
  StepText step(text);
  step.replaceAll(search, replacement, gaugeTarget, continueAfterReplacement, protection, progress);
}

bool IsInComment(std::string_view text, std::size_t p) { return IsInRegion(true, text, p); }

bool IsInPreBlock(std::string_view text, std::size_t p) { return IsInRegion(false, text, p); }

}  // namespace trelvik
