#include "transform/anchor_put_back.h"

#include "transform/byte_find.h"
#include "transform/memory_advice.h"
#include "transform/region_guard.h"

namespace trelvik::detail {
namespace {

// Both cases of an anchor's edge, found by one search each: the letter with
// the '>' behind it, and the '<' with the letter behind it.
constexpr std::string_view kLetterClose = "a>";
constexpr std::string_view kOpenLetter = "<a";

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// "<pre" in any case ends just before `p`.
bool PreBefore(std::string_view text, std::size_t p) {
  return p >= 4 && text[p - 4] == '<' && Lower(text[p - 3]) == 'p' && Lower(text[p - 2]) == 'r' &&
         Lower(text[p - 1]) == 'e';
}

}  // namespace

GroupScan ScanAnchorPutBack(std::string_view text, std::span<const bool> made,
                            const ReplaceProtection& protection, std::string& out) {
  GroupScan scan;
  out.clear();
  ProtectedPositions inside(text, protection.comments, protection.pre);

  std::size_t copied = 0;  // text[copied, ...) is not in `out` yet
  // A blank goes in at `at` (in front of the byte there).
  auto putBlank = [&](std::size_t at) {
    if (!scan.changed) ReserveLarge(out, text.size() + text.size() / 8 + 64);
    out.append(text.data() + copied, at - copied);
    out.push_back(' ');
    copied = at;
    scan.changed = true;
  };
  std::size_t close = FindBytesIgnoreCase(text, 0, kLetterClose);
  std::size_t open = FindBytesIgnoreCase(text, 0, kOpenLetter);
  while (close != kNotFound || open != kNotFound) {
    // The next match of any row, in text order: the blank of "A>" goes in
    // behind it, that of "<A" in front, so at one gap the former comes first.
    if (close != kNotFound && (open == kNotFound || close + 2 <= open)) {
      const std::size_t row = text[close] == 'A' ? 0 : 1;
      if (made[row]) {
        ++scan.found[row];
        if (!inside.contains(close)) putBlank(close + 2);
      }
      close = FindBytesIgnoreCase(text, close + 2, kLetterClose);
    } else {
      const std::size_t row = text[open + 1] == 'A' ? 2 : 3;
      if (made[row]) {
        ++scan.found[row];
        if (!inside.contains(open)) {
          if (protection.pre && PreBefore(text, open)) {
            scan.declined = true;
            return scan;
          }
          putBlank(open);
        }
      }
      open = FindBytesIgnoreCase(text, open + 2, kOpenLetter);
    }
  }
  if (scan.changed) out.append(text.data() + copied, text.size() - copied);
  return scan;
}

}  // namespace trelvik::detail
