/*
 * Answers one-off requests with fresh objects: each replacement call uses a new GuardedReplacer,
 * and each region test walks the text before p with a new RegionTracker, so nothing carries over
 * between calls.
 */
#include "transform/replace_all.h"

#include <algorithm>

#include "transform/region_tracker.h"

namespace trelvik {
namespace {

bool IsInRegion(detail::RegionKind kind, std::string_view text, std::size_t p) {
  // A position past the end asks about the end of the text, and substr never gets an out-of-range
  // start.
  p = std::min(p, text.size());
  detail::RegionTracker tracker(kind);
  return tracker.inside(text.substr(0, p), text.substr(p));
}

}  // namespace

void ReplaceAllInModified(std::string& text, std::string_view search, std::string_view replacement,
                          int gaugeTarget, bool continueAfterReplacement,
                          const ReplaceProtection& protection, Progress& progress) {
  // A new replacer keeps no buffers or opener starts, so each call allocates anew.
  GuardedReplacer replacer;
  replacer.replaceAll(text, search, replacement, gaugeTarget, continueAfterReplacement, protection,
                      progress);
}

bool IsInComment(std::string_view text, std::size_t p) {
  return IsInRegion(detail::RegionKind::Comment, text, p);
}

bool IsInPreBlock(std::string_view text, std::size_t p) {
  return IsInRegion(detail::RegionKind::Pre, text, p);
}

}  // namespace trelvik
