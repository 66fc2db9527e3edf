#pragma once
// One pass of the guarded replacement, in time linear in the text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "transform/engine/replace_all.h"
#include "transform/progress.h"

namespace trelvik::detail {

// The working buffers of the passes, kept from one pass to the next so
// that a step's many passes allocate nothing after the first.
struct PassBuffers {
  std::string second;   // a result that cannot be built in the text's own buffer
  std::string pending;  // replaced bytes that are searched again (no continueAfterReplacement)
  std::string window;   // pending followed by the next input bytes
  // The opener starts of the text as it stands (read by a guarded pass),
  // and of the result of the pass under way.
  std::vector<std::size_t> starts;
  std::vector<std::size_t> nextStarts;
};

// Replaces every unprotected occurrence of `search` in `input` (see
// ReplaceAllInModified); `input` is the content of `text`, or a text the
// pass only reads. A guarded pass reads the opener starts of `input` from
// buffers.starts and leaves those of its result in buffers.nextStarts.
// Returns whether it replaced anything: then `text` holds the result; if
// not, `text` is untouched.
bool RunGuardedPass(PassBuffers& buffers, std::string_view input, std::string& text,
                    std::string_view search, std::string_view replacement, int gaugeTarget,
                    bool continueAfterReplacement, const ReplaceProtection& protection,
                    Progress& progress);

}  // namespace trelvik::detail
