#pragma once
// The guarded find-and-replace written exactly as its algorithm reads: the
// text is searched afresh from the search start at every step, every region
// test walks the whole text from position 0, one replacement at a time, the
// gauge is set at every step and AbortState is read after every step.
// Quadratic, and only meant for comparing the fast engine against it.

#include <cstddef>
#include <string>
#include <string_view>

#include "transform/engine/replace_all.h"
#include "transform/progress.h"

namespace trelvik::reference {

void ReplaceAllInModified(std::string& text, std::string_view search, std::string_view replacement,
                          int gaugeTarget, bool continueAfterReplacement,
                          const ReplaceProtection& protection, Progress& progress);

bool IsInComment(const std::string& text, std::size_t p);
bool IsInPreBlock(const std::string& text, std::size_t p);

}  // namespace trelvik::reference
