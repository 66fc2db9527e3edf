#include "reference/reference_replace_all.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace trelvik::reference {
namespace {

constexpr std::size_t kNone = std::string::npos;

// Case-insensitive search for `needle` from `from`, the match wholly inside
// [from, end).
std::size_t FindIgnoreCase(const std::string& text, std::string_view needle, std::size_t from,
                           std::size_t end) {
  for (std::size_t s = from; s + needle.size() <= end; ++s) {
    bool same = true;
    for (std::size_t i = 0; i < needle.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(text[s + i])) ==
             std::tolower(static_cast<unsigned char>(needle[i]));
    if (same) return s;
  }
  return kNone;
}

// The nearer of "<PRE>" and "<PRE " from `from` on.
std::size_t FindPreOpener(const std::string& text, std::size_t from) {
  const std::size_t a = FindIgnoreCase(text, "<PRE>", from, text.size());
  const std::size_t b = FindIgnoreCase(text, "<PRE ", from, text.size());
  if (a == kNone) return b;
  if (b == kNone) return a;
  return std::min(a, b);
}

}  // namespace

bool IsInComment(const std::string& text, std::size_t p) {
  // 1. Walk the openers from the start; `last` is the last one before p.
  std::size_t last = kNone;
  std::size_t from = 0;
  for (;;) {
    const std::size_t o = FindIgnoreCase(text, "<!--", from, text.size());
    if (o == kNone || o >= p) break;
    last = o;
    from = o + 4;
  }
  // 2. No opener before p.
  if (last == kNone) return false;
  // 3. A closer wholly between last + 4 and p ends the comment before p.
  return FindIgnoreCase(text, "-->", last + 4, std::max(p, last + 4)) == kNone;
}

bool IsInPreBlock(const std::string& text, std::size_t p) {
  std::size_t last = kNone;
  std::size_t from = 0;
  for (;;) {
    const std::size_t o = FindPreOpener(text, from);
    if (o == kNone || o >= p) break;
    last = o;
    from = o + 4;
  }
  if (last == kNone) return false;
  return FindIgnoreCase(text, "</PRE>", last + 4, std::max(p, last + 4)) == kNone;
}

void ReplaceAllInModified(std::string& text, std::string_view search, std::string_view replacement,
                          int gaugeTarget, bool continueAfterReplacement,
                          const ReplaceProtection& protection, Progress& progress) {
  // 1. The start value of the gauge.
  const int start = std::max(0, progress.gauge());
  // 2. The search starts at 0.
  std::size_t searchStart = 0;
  for (;;) {
    // 3. Search the text as it stands now.
    const std::size_t p = text.find(search, searchStart);
    const bool found = p != std::string::npos;
    // 4. Protected or replaced.
    if (found) {
      // The options are held for the whole step (read once per file).
      bool isProtected = protection.comments && IsInComment(text, p);
      if (!isProtected) isProtected = protection.pre && IsInPreBlock(text, p);
      if (!isProtected) {
        text.replace(p, search.size(), replacement);
        searchStart = continueAfterReplacement ? p + replacement.size() : p;
      } else {
        searchStart = p + search.size();
      }
    }
    // 5. The gauge, with the length of the text after this step.
    if (gaugeTarget != kNoGaugeTarget) {
      double r = 1.0;
      if (found && !text.empty()) r = static_cast<double>(p) / static_cast<double>(text.size());
      progress.setGauge(start + static_cast<int>(std::trunc((gaugeTarget - start) * r)));
    }
    // 6. Pending events.
    progress.pump();
    // 7. Leave on AbortState or when nothing was found.
    if (progress.abortRequested()) return;
    if (!found) return;
  }
}

}  // namespace trelvik::reference
