/*
 * Removes comments opened by "<!" from the text in place, with two options: it can keep
 * server-side includes ("<!--#"), and it can either keep DOCTYPE declarations or remove them up to
 * their first ">". An opener with no closer only produces a message, and the scan goes on past it.
 * After each removal the scan restarts where the removed text began, and the gauge is set from
 * that position to a value between 6 and 100.
 */
#include "reference/reference_comments.h"

#include "transform/messages.h"

namespace trelvik::reference {
namespace {

bool DoctypeAt(const std::string& t, std::size_t q) {
  static const char kDoctype[] = "<!DOCTYPE";
  // Fewer than nine characters left cannot hold "<!DOCTYPE". Only the text is uppercased, so
  // "<!doctype" also matches.
  if (t.size() - q < 9) return false;
  for (std::size_t i = 0; i < 9; ++i) {
    char c = t[q + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kDoctype[i]) return false;
  }
  return true;
}

}  // namespace

StepOutcome Comments(std::string& text, const TransformOptions& o, Progress& progress,
                     std::string_view path) {
  std::size_t start = 0;
  for (;;) {
    std::size_t q = text.find("<!", start);
    if (q == std::string::npos) break;
    start = q + 2;
    if (o.keepSsi && text.compare(q, 5, "<!--#") == 0) continue;
    if (!o.removeDoctype && DoctypeAt(text, q)) continue;
    const bool declaration = o.removeDoctype && DoctypeAt(text, q);
    const std::string marker = declaration ? ">" : "-->";
    std::size_t c = text.find(marker, q);
    if (c == std::string::npos) {
      progress.showMessage(declaration ? UnclosedDeclarationMessage(path)
                                       : UnclosedCommentMessage(path));
      continue;
    }
    text.erase(q, c - q + marker.size());
    // Restarting at q catches a comment that begins exactly where the removed one ended. For
    // example, "<!--a--><!--b-->" first becomes "<!--b-->", and the next search finds it at the
    // same q.
    start = q;
    progress.pump();
    // An emptied text counts as complete.
    if (text.empty())
      progress.setGauge(100);
    else
      progress.setGauge(
          6 + static_cast<int>(94.0 * static_cast<double>(q) / static_cast<double>(text.size())));
  }
  return progress.checkPoint() ? StepOutcome::Left : StepOutcome::Done;
}

}  // namespace trelvik::reference
